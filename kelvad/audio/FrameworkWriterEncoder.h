#pragma once
// The encoders that write through one of the media framework's audio writers.

#include <string>

#include "kelvad/audio/AudioSink.h"
#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

// What the framework-writer encoders share: Open makes a new audio context and the writer of
// the encoder's format (2 bytes per sample) for the file's URI and opens it; Write hands each
// block to the writer as an audio chunk; Close closes the writer and writes the tag map into
// the finished file through the tag factory.
//
// Failures, each reported to the run report: a writer that did not open fails Open; a block
// the writer refuses fails Write and removes the file; a writer that cannot finish its file
// fails Close and removes the file; a tagging error fails Close and keeps the (untagged)
// file; a file without a tag object is kept untagged with the log line "Could not open file
// tag: " and the URI. Close acts once: later calls (the destructor's) answer the first result.
class CFrameworkWriterEncoder : public IAudioSink {
public:
    ~CFrameworkWriterEncoder() override;

    bool Open(const std::u16string& path, int sampleRate, int channels, bool wma, double quality,
              int bitRate, const CTagMap* tagMap) override;
    bool Write(const void* samples, int frames) override;
    bool Close() override;
    void Abort() override { Close(); }

    // The writer while the encoder is open (tests look at its settings).
    vanto::P<kuv2::common::IAudioFormat> GetWriter() const { return m_writer; }

protected:
    // The encoder's class name for the run report.
    virtual const char16_t* ClassName() const = 0;
    // A new writer of the encoder's format for the file.
    virtual vanto::P<kuv2::common::IAudioFormat> CreateWriter(
        const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
        int sampleRate, int channels) = 0;
    // Sets what the format takes of quality and bit rate before the writer opens.
    virtual void ConfigureWriter(kuv2::common::IAudioFormat&, double /*quality*/, int /*bitRate*/) {
    }

private:
    void ReportFailure(const std::u16string& what);
    // Closes the writer (errors ignored), drops it and deletes the file.
    void DiscardFile();
    void WriteTags();

    vanto::P<vanto::IURI> m_fileUri;
    const CTagMap* m_tagMap = nullptr;
    vanto::P<kuv2::common::IKUVContext> m_context;
    vanto::P<kuv2::common::IAudioFormat> m_writer;
    bool m_failed = false;
    bool m_closed = false;
    bool m_closeResult = false;
};
