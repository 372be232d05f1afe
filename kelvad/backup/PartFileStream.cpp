#include "kelvad/backup/PartFileStream.h"

#include <algorithm>
#include <cstring>

CPartFileStream::CPartFileStream(vorx::IWeakReadStream* inner, std::string_view magic)
    : m_inner(vorx::Ref<vorx::IWeakReadStream>::share(inner)), m_magic(magic) {}

std::uint32_t CPartFileStream::Read(void* buffer, std::uint32_t size) {
    auto* const bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t count = 0;
    if (m_position < m_magic.size()) {
        const auto magic =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(size, m_magic.size() - m_position));
        std::memcpy(bytes, m_magic.data() + m_position, magic);
        count = magic;
    }
    if (count < size && m_position + count >= m_magic.size()) {
        count += m_inner->Read(bytes + count, size - count);
    }
    m_position += count;
    return count;
}

bool CPartFileStream::IsEndOfStream() {
    return m_inner->HasError() || (m_position >= m_magic.size() && m_inner->IsEndOfStream());
}

std::int64_t CPartFileStream::GetLength() {
    const std::int64_t inner = m_inner->GetLength();
    return inner < 0 ? -1 : inner + static_cast<std::int64_t>(m_magic.size());
}

bool CPartFileStream::Restart(std::uint64_t position, std::int32_t flags) {
    // Inside the magic the inner stream stands at its start.
    const std::uint64_t magic = m_magic.size();
    if (!m_inner->Restart(position > magic ? position - magic : 0, flags)) {
        return false;
    }
    m_position = position;
    return true;
}
