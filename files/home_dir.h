#pragma once

#include <string>

// The directory of the per-user files ("engines.cfg", "tournaments/*.trn"),
// derived from the working directory rather than the environment: below
// "/home/<user>" it is "/home/<user>/.torvanechess/", elsewhere (/home
// itself included) the working directory. It is named in full, so that
// every message about its files names them in full.
class HomeDir {
public:
    // Derives the path from the current working directory and creates the
    // directory and its "tournaments/" subdirectory when missing. Throws
    // std::runtime_error with a sentence for the user when the working
    // directory cannot be found or a directory cannot be made: the folder's
    // full name, the system's reason and where the program keeps its files
    // ("The folder /usr/games/tournaments/ cannot be made: permission
    // denied. …").
    HomeDir();

    // The per-user directory, ending in "/".
    std::string get() const { return m_path; }
    // The directory of the tournament files, ending in "/"; nothing is checked.
    std::string tournaments() const { return m_path + "tournaments/"; }

    // The per-user directory for an absolute working directory, ending in
    // "/": the whole second component names the user, blanks included.
    static std::string directory_for(const std::string& working_directory);

private:
    std::string m_path;
};
