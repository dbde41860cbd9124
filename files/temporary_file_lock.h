#pragma once

// The lock on a temporary file that write_temporary_beside wrote, which
// tells remove_left_over_temporaries that the file is in use: its writer
// keeps it until the file has its final name (or is removed), so that no
// program takes the file for a left-over meanwhile. Let go of when released
// or destroyed.
class TemporaryFileLock {
public:
    TemporaryFileLock() = default;
    // Takes over the open descriptor through which the lock is held.
    explicit TemporaryFileLock(int descriptor) : m_descriptor(descriptor) {}
    TemporaryFileLock(TemporaryFileLock&& other) noexcept;
    TemporaryFileLock& operator=(TemporaryFileLock&& other) noexcept;
    TemporaryFileLock(const TemporaryFileLock&) = delete;
    TemporaryFileLock& operator=(const TemporaryFileLock&) = delete;
    ~TemporaryFileLock() { release(); }

    // Lets go of the lock, if one is held; errno stays as it was.
    void release();
    // Whether a lock is held.
    bool held() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};
