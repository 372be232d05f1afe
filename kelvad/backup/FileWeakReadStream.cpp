#include "kelvad/backup/FileWeakReadStream.h"

#include <algorithm>
#include <limits>

#include "zubarc/Error.h"

CFileWeakReadStream::CFileWeakReadStream(std::string path) : m_path(std::move(path)) {
    try {
        m_file = std::make_unique<zubarc::CWin32FileStream>();
        m_file->open(m_path);
        m_length = static_cast<std::uint64_t>(std::max<std::int64_t>(0, m_file->getSize()));
    } catch (const zubarc::CError&) {
        m_file.reset();
        m_error = true;
    }
}

std::uint32_t CFileWeakReadStream::Read(void* buffer, std::uint32_t size) {
    if (m_error || !m_file) {
        return 0;
    }
    const auto count = static_cast<std::int32_t>(
        std::min<std::uint32_t>(size, std::numeric_limits<std::int32_t>::max()));
    try {
        const std::int32_t got = m_file->read(buffer, count);
        if (got <= 0) {
            return 0;
        }
        m_position += static_cast<std::uint64_t>(got);
        return static_cast<std::uint32_t>(got);
    } catch (const zubarc::CError&) {
        m_error = true;
        return 0;
    }
}

bool CFileWeakReadStream::Restart(std::uint64_t position, std::int32_t) {
    if (m_error || !m_file || position > m_length) {
        return false;
    }
    try {
        m_file->seek(static_cast<std::int64_t>(position));
        m_position = position;
        return true;
    } catch (const zubarc::CError&) {
        m_error = true;
        return false;
    }
}

double CFileWeakReadStream::GetProgress() {
    return m_length == 0 ? 1.0 : static_cast<double>(m_position) / static_cast<double>(m_length);
}
