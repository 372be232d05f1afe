#pragma once
// The stream of one part file: a magic ("ZUBBACKUP" for backup parts, "ZUBSECURE" for an
// encrypted disc's archive file), then the bytes of the archive part the inner stream delivers. Its
// length is known when the inner stream's is; it starts again when the inner stream does; its
// progress is the inner stream's. One thread at a time, as the inner stream.

#include <cstdint>
#include <string_view>

#include "vorx/FilesystemModifier.h"

class CPartFileStream final
    : public vorx::CInterface_Impl<vorx::IWeakReadStream, vorx::kIdWeakReadStream> {
public:
    static constexpr std::string_view kMagic = "ZUBBACKUP";

    // Keeps a reference on the inner stream; the magic's bytes must outlive the stream.
    explicit CPartFileStream(vorx::IWeakReadStream* inner, std::string_view magic = kMagic);

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    std::uint32_t ReadSome(void* buffer, std::uint32_t size) override { return Read(buffer, size); }
    bool IsEndOfStream() override;
    bool HasError() override { return m_inner->HasError(); }
    std::uint64_t GetPosition() override { return m_position; }
    bool Seek(std::uint64_t) override { return false; }
    bool Skip(std::uint64_t) override { return false; }
    std::int64_t GetLength() override;
    bool CanRestart(std::int32_t flags) override { return m_inner->CanRestart(flags); }
    bool Restart(std::uint64_t position, std::int32_t flags) override;
    double GetProgress() override { return m_inner->GetProgress(); }

    vorx::IWeakReadStream& inner() const { return *m_inner; }

private:
    ~CPartFileStream() override = default;

    const vorx::Ref<vorx::IWeakReadStream> m_inner;
    const std::string_view m_magic;
    std::uint64_t m_position = 0;
};
