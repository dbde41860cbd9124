#pragma once

#include <string>

#include <sys/stat.h>

// One of a tournament's files (its ".trn" file, the event's PGN file)
// opened as a plain file, or refused. The open never waits (O_NONBLOCK), so
// a named pipe or a device in the file's place cannot hold the program, and
// what is judged is what was opened (fstat on the descriptor), not an
// earlier look at the path, which another program may change before the
// open. The path is opened without following a symbolic link first; only
// once that open has found a link there is it followed, and then only to a
// file that exists: nothing is ever created where a link points. A file
// made for appending is created only where nothing was.
class PlainFile {
public:
    enum class Use { read, append, append_existing };

    // Opens path for reading, for appending (created, empty, when nothing is
    // there), or for appending to what is there only.
    PlainFile(const std::string& path, Use use);
    // Closes the file unless it was released.
    ~PlainFile();
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    bool is_open() const { return m_descriptor >= 0; }
    // The descriptor; -1 when the file was not opened or was released.
    int descriptor() const { return m_descriptor; }
    // Hands the descriptor over to the caller, who closes it.
    int release();
    // The status of what was opened (its length: st_size).
    const struct stat& status() const { return m_status; }
    // Whether the open made the file.
    bool created() const { return m_created; }
    // Removes the file that the open made, while it is still the empty
    // file made (not one put in its place since), and closes it.
    void remove_created();
    // Why the file was not opened, as the end of a sentence: what the path
    // holds instead of a plain file, in the sentence not_a_file ("it is a
    // named pipe (FIFO), not a file"; "it is a link to a missing file
    // (\"x.pgn\"), not a file"), or the system's reason ("permission
    // denied"; "no such file or directory" when nothing is there to read).
    // "" when it was opened.
    std::string fault() const;
    // The system's error of an open that failed (ENOENT when nothing is
    // there, a link to a missing file included); 0 when the file was opened
    // or something else than a plain file was.
    int error() const { return m_error; }
    // What the path holds instead of a plain file, in words ("a folder");
    // "" when it was opened or nothing is there.
    const std::string& kind() const { return m_kind; }

private:
    // Opens path as use wants it, a link left unfollowed unless follow.
    int open_path(const std::string& path, Use use, bool follow);
    // Tells why the open of path failed with error.
    void refuse(const std::string& path, int error);

    std::string m_path;
    int m_descriptor = -1;
    struct stat m_status {};
    bool m_created = false;
    int m_error = 0;
    std::string m_kind;
};
