#include "kelvad/backup/PartFileStream.h"

#include <algorithm>
#include <cstring>

CPartFileStream::CPartFileStream(vorx::IWeakReadStream* inner)
    : m_inner(vorx::Ref<vorx::IWeakReadStream>::share(inner)) {}

std::uint32_t CPartFileStream::Read(void* buffer, std::uint32_t size) {
    auto* const bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t count = 0;
    if (m_position < kMagic.size()) {
        const auto magic =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(size, kMagic.size() - m_position));
        std::memcpy(bytes, kMagic.data() + m_position, magic);
        count = magic;
    }
    if (count < size && m_position + count >= kMagic.size()) {
        count += m_inner->Read(bytes + count, size - count);
    }
    m_position += count;
    return count;
}

bool CPartFileStream::IsEndOfStream() {
    return m_inner->HasError() || (m_position >= kMagic.size() && m_inner->IsEndOfStream());
}

std::int64_t CPartFileStream::GetLength() {
    const std::int64_t inner = m_inner->GetLength();
    return inner < 0 ? -1 : inner + static_cast<std::int64_t>(kMagic.size());
}
