#pragma once
// A local file as the engine's weak read stream: its length known from the start, read again
// from any position (the engine reads it where the image wants it, and never spools it). A
// file that cannot be opened is a stream with its error flag set and the length 0. One thread
// at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "vorx/FilesystemModifier.h"
#include "zubarc/FileStreams.h"

class CFileWeakReadStream final
    : public vorx::CInterface_Impl<vorx::IWeakReadStream, vorx::kIdWeakReadStream> {
public:
    // path: UTF-8.
    explicit CFileWeakReadStream(std::string path);

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    std::uint32_t ReadSome(void* buffer, std::uint32_t size) override { return Read(buffer, size); }
    bool IsEndOfStream() override { return m_error || m_position >= m_length; }
    bool HasError() override { return m_error; }
    std::uint64_t GetPosition() override { return m_position; }
    bool Seek(std::uint64_t position) override { return Restart(position, 0); }
    bool Skip(std::uint64_t count) override { return Restart(m_position + count, 0); }
    std::int64_t GetLength() override { return static_cast<std::int64_t>(m_length); }
    bool CanRestart(std::int32_t) override { return !m_error; }
    bool Restart(std::uint64_t position, std::int32_t flags) override;
    double GetProgress() override;

private:
    ~CFileWeakReadStream() override = default;

    const std::string m_path;
    std::unique_ptr<zubarc::CWin32FileStream> m_file;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
    bool m_error = false;
};
