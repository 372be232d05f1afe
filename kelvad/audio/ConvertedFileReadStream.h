#pragma once
// The engine read stream over a finished conversion file: what the cached converters serve
// once their file is written.

#include <cstdint>
#include <string>

#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

// Reads a local file from its start through the framework's stream manager. One Read fills the
// buffer as far as the file goes (it returns fewer bytes only at the end or after a failure).
// Rewind opens the file again. A file that cannot be opened or read marks the stream failed;
// nothing is raised. Answers ids 0, 12 and 163. One thread at a time.
class CConvertedFileReadStream final
    : public vorx::CThreadSafeInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    // Null when the file cannot be opened.
    static vorx::Ref<vorx::IReadStream> open(const std::u16string& path);

    bool QueryInterface(std::int32_t id, void** out) override;
    std::uint32_t Read(void* buffer, std::uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override { return m_failed; }
    std::uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, std::uint32_t length) override;
    bool Skip(std::uint32_t length) override;
    std::uint64_t GetSize() override { return m_size; }
    bool Rewind() override;

private:
    explicit CConvertedFileReadStream(std::u16string path) : m_path(std::move(path)) {}
    ~CConvertedFileReadStream() override = default;
    bool OpenFile();

    const std::u16string m_path;
    vanto::P<vanto::IInStream> m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};
