#pragma once
// A file of the log folder, open for writing.

#include <cstddef>
#include <string>

// An open, writable file (created or truncated). Owns its descriptor and closes it when
// destroyed. Write raises std::system_error when the system refuses the bytes. One thread at a
// time.
class CLogFile {
public:
    // Opens the path for writing, creating or truncating it; IsOpen tells whether it worked.
    explicit CLogFile(const std::string& path);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }
    // Writes all bytes (retrying short writes).
    void Write(const void* data, std::size_t size);
    void Close();

private:
    std::string m_path;
    int m_fd = -1;
};
