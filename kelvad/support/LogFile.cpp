/*
 * Wraps a POSIX descriptor, where -1 means not open. A failed open is not raised by the
 * constructor but shows up in IsOpen, and a Write then raises EBADF, as it does after Close.
 */
#include "kelvad/support/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

CLogFile::CLogFile(const std::string& path) : m_path(path) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

CLogFile::~CLogFile() {
    Close();
}

void CLogFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        throw std::system_error(EBADF, std::generic_category(), m_path);
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), m_path);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void CLogFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second Close, such as the destructor's, do nothing.
        m_fd = -1;
    }
}
