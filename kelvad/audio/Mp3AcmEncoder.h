#pragma once
// The MP3 encoder of the ripping thread.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/audio/AudioSink.h"
#include "kelvad/audio/Mp3Acm.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

// Writes an MP3 file of constant bit rate through the audio compression layer: the PCM goes
// through a quarter-second source buffer into the conversion stream of the catalogue entry
// that matches rate, channels and bit rate exactly; the frames go to the file as they come;
// Close flushes the codec, closes the file and writes the tags as the framework-writer
// encoders do. vbr must be false, quality is unused.
//
// Failures go to the run report and the result, never to a window: a conversion error (its
// code in the text) or a write error fails Write or Close and removes the file; a tagging
// error fails Close and keeps the file. Close acts once (later calls answer its result);
// Abort releases everything without finishing. One
// thread at a time.
class CMP3ACMEncoder : public IAudioSink {
public:
    CMP3ACMEncoder() = default;
    ~CMP3ACMEncoder() override;
    CMP3ACMEncoder(const CMP3ACMEncoder&) = delete;
    CMP3ACMEncoder& operator=(const CMP3ACMEncoder&) = delete;

    bool Open(const std::u16string& path, int sampleRate, int channels, bool vbr, double quality,
              int bitRate, const CTagMap* tagMap) override;
    bool Write(const void* samples, int frames) override;
    bool Close() override;
    void Abort() override;

    std::uint64_t GetBytesWritten() const { return m_bytesWritten; }

private:
    // One conversion of up to a source buffer; false when it failed (reported).
    bool ConvertStep(const std::uint8_t* data, std::uint32_t length, std::uint32_t flags,
                     std::uint32_t& used, std::uint32_t& produced);
    void RemoveFile();
    bool WriteTags();

    int m_sampleRate = 0;
    int m_channels = 0;
    std::uint64_t m_bytesWritten = 0;
    CAcmMp3Stream m_stream;
    bool m_streamOpen = false;
    std::vector<std::uint8_t> m_source;
    std::vector<std::uint8_t> m_destination;
    vanto::P<vanto::IOutStream> m_file;
    std::u16string m_path;
    const CTagMap* m_tagMap = nullptr;
    bool m_closed = false;
    bool m_closeResult = false;
};
