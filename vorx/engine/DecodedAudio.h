#pragma once
// Audio files decoded for the engine through the media framework's in-process plug-ins: the
// file of an engine URL, its source in a chosen sample layout, and the exact byte length of
// that decoded sound.

#include <cstdint>
#include <optional>
#include <string>

#include "kuv2/Source.h"
#include "vorx/Interface.h"
#include "vorx/SoundStream.h"

namespace vorx::engine {

// The local path of an engine URL object: a text (interface 10) or a locator (31) holding a
// "file://" locator or an absolute path. None for anything else.
std::optional<std::string> audioPathOf(IInterface* url);

// The decoded sound of one file in one sample layout, opened through an in-process plug-in
// handler (the FFmpeg and MPEG audio plug-ins are put into the name table on first use).
// Raises nothing: a file no plug-in decodes gives no source.
class CDecodedAudio {
public:
    static std::optional<CDecodedAudio> open(const std::string& path,
                                             const SoundFormatRecord& format);

    kuv2::common::IAudioSource& source() const { return *m_source; }
    const std::string& path() const { return m_path; }
    const SoundFormatRecord& format() const { return m_format; }
    int32_t frameBytes() const { return m_format.channels * m_format.bytesPerSample; }

    // The bytes the whole file decodes to. Where the source states its exact frame count,
    // that; otherwise a first pass over a second source counts them, and the count is kept
    // for the file (path, size, modification time) and layout for later streams. -1 when the
    // file cannot be read to its end.
    int64_t byteLength() const;

private:
    CDecodedAudio(std::string path, const SoundFormatRecord& format,
                  vanto::P<kuv2::common::IAudioSource> source)
        : m_path(std::move(path)), m_format(format), m_source(std::move(source)) {}

    std::string m_path;
    SoundFormatRecord m_format;
    vanto::P<kuv2::common::IAudioSource> m_source;
};

}  // namespace vorx::engine
