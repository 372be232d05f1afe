/*
 * Encodes a whole track into an MP3 file and then answers reads from that file. Init runs the
 * steps in order: PrepareCachedFile may settle the call at once, for instance with a file made
 * earlier; otherwise a format is chosen, CEncoder opens codec and file, and the inherited
 * RunConversion pushes PCM blocks through the encoder. The finished file is tagged and only then
 * opened as the inner stream. When a step before that fails or is cancelled, the entry is removed
 * from the temporary-file container, so a later call does not find a broken file under the key.
 */
#include "kelvad/audio/CDAudioToMP3StreamConverterEx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "filetag/ID3Tag.h"
#include "kelvad/audio/Mp3Acm.h"
#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/audio/TagMapWriter.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TempFileContainer.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamFactory.h"

namespace {

// The encoder reports under this name too, since it lives only within one Init call.
constexpr const char16_t* kInit = u"CCDAudioToMP3StreamConverterEx::Init";

vanto::P<vanto::IURI> uriOfPath(const std::u16string& path) {
    return vanto::uriOfNativePath(
        vanto::String(path.c_str(), static_cast<std::int32_t>(path.size())));
}

std::u16string numberText(int value) {
    return vanto::String::fromInt(value).toStdU16String();
}

}  // namespace

// PCM into CBR frames through the compression layer, the frames straight into the file.
class CCDAudioToMP3StreamConverterEx::CEncoder final : public IFileEncoder {
public:
    // The owner is held by reference; the encoder is a local of the owner's Init and cannot
    // outlive it.
    explicit CEncoder(const CCDAudioToMP3StreamConverterEx& owner) : m_owner(owner) {}
    // Each early return of Init closes codec and file through this; after a successful Finish
    // nothing is left to close.
    ~CEncoder() override { Abort(); }

    // A CDAudioConverterResult.
    std::int32_t Open(int sampleRate, int channels, const SMpegLayer3WaveFormat& format) {
        // m_open is set only after success, so Close does not touch a stream that was refused.
        if (m_stream.Open(sampleRate, channels, format) != 0) {
            m_owner.ReportError(kInit, u"the codec refused the format");
            return kConverterStreamOpenFailed;
        }
        m_open = true;
        m_channels = channels;
        // A quarter second of 16-bit PCM, the most that one Step hands to the codec: 48000 bytes
        // at 48000 Hz stereo.
        m_source.resize(static_cast<std::size_t>(sampleRate * channels * 2 / 4));
        m_destination.resize(m_stream.DestinationSize(static_cast<std::uint32_t>(m_source.size())) +
                             16000);
        return kConverterReady;
    }

    // False when the file cannot be created (reported).
    bool CreateFile(const std::u16string& path) {
        m_path = path;
        try {
            m_file = vanto::getStreamManager()->createOutStream(*uriOfPath(path), vanto::kShareRead,
                                                                vanto::kCreateAnew, false);
            return true;
        } catch (const vanto::CException& error) {
            m_owner.ReportError(
                kInit, u"the file could not be created: " + error.getMessage().toStdU16String());
            return false;
        }
    }

    // frames counts samples per channel: 44100 stereo frames are 176400 bytes. Step takes at most
    // one source buffer of them, and the loop goes on from what the codec used.
    bool Write(const std::int16_t* samples, std::uint32_t frames) override {
        const auto* data = reinterpret_cast<const std::uint8_t*>(samples);
        std::uint32_t remaining = frames * static_cast<std::uint32_t>(m_channels) * 2;
        while (remaining > 0) {
            std::uint32_t used = 0;
            std::uint32_t produced = 0;
            if (!Step(data, remaining, kAcmConvertBlockAlign, used, produced)) {
                return false;
            }
            // A codec that neither takes nor gives anything would keep the loop running forever.
            if (used == 0 && produced == 0) {
                break;
            }
            data += used;
            remaining -= used;
        }
        return true;
    }

    // The codec is drained before the file is closed, because Step writes the last frames into it.
    // After a false the file may still be open, and Abort drops it.
    bool Finish() override {
        while (true) {
            std::uint32_t used = 0;
            std::uint32_t produced = 0;
            if (!Step(nullptr, 0, kAcmConvertEnd, used, produced)) {
                return false;
            }
            if (produced == 0) {
                break;
            }
        }
        try {
            // Closing here, and not in a destructor, lets an error that shows up only on closing
            // be reported and fail the run.
            m_file->close();
            m_file = nullptr;
        } catch (const vanto::CException& error) {
            m_owner.ReportError(
                kInit, u"the file could not be finished: " + error.getMessage().toStdU16String());
            return false;
        }
        Close();
        return true;
    }

    // Can run repeatedly, as Init and the destructor both call it; the null file and the m_open
    // flag make later calls do nothing.
    void Abort() override {
        if (m_file) {
            try {
                m_file->close();
            } catch (...) {
                // The file is dropped by the caller.
            }
            m_file = nullptr;
        }
        Close();
    }

private:
    bool Step(const std::uint8_t* data, std::uint32_t length, std::uint32_t flags,
              std::uint32_t& used, std::uint32_t& produced) {
        const std::uint32_t n =
            std::min<std::uint32_t>(length, static_cast<std::uint32_t>(m_source.size()));
        // Finish passes null with length 0, and memcpy must not be given a null pointer even for 0
        // bytes.
        if (n > 0) {
            std::memcpy(m_source.data(), data, n);
        }
        const int result = m_stream.Convert(m_source.data(), n, m_destination.data(),
                                            static_cast<std::uint32_t>(m_destination.size()), flags,
                                            used, produced);
        if (result != 0) {
            m_owner.ReportError(kInit, u"conversion failed with the code " + numberText(result));
            return false;
        }
        // The codec may take PCM without giving a frame yet, so an empty result is normal and
        // writes nothing.
        if (produced > 0) {
            try {
                m_file->write(m_destination.data(), static_cast<std::int32_t>(produced));
            } catch (const vanto::CException& error) {
                m_owner.ReportError(kInit, u"the file could not be written: " +
                                               error.getMessage().toStdU16String());
                return false;
            }
        }
        return true;
    }

    void Close() {
        if (m_open) {
            m_stream.Close();
            m_open = false;
        }
    }

    const CCDAudioToMP3StreamConverterEx& m_owner;
    CAcmMp3Stream m_stream;
    bool m_open = false;
    int m_channels = 2;
    std::vector<std::uint8_t> m_source;
    std::vector<std::uint8_t> m_destination;
    // Set from CreateFile until Finish or Abort; Step needs it as soon as the codec produces
    // bytes.
    vanto::P<vanto::IOutStream> m_file;
    std::u16string m_path;
};

std::int32_t CCDAudioToMP3StreamConverterEx::Init(std::int32_t conversionMode,
                                                  std::int32_t sampleRate, std::int32_t channels,
                                                  bool vbr, double quality, std::int32_t bitRate,
                                                  double normalizeLevel, const CTagMap* tagMap,
                                                  vorx::IInterface*,
                                                  vorx::IProgressHandler* progress) {
    // Refused before PrepareCachedFile runs, so the stored parameters and a file already being
    // served stay as they were.
    if (vbr) {
        return kConverterVbrRequested;
    }
    SPrepared prepared;
    // A value means that Init is finished, whether well or badly; none means that prepared now
    // holds the key, the path and a run with its gain and progress share.
    if (const std::optional<std::int32_t> done =
            PrepareCachedFile("mp3ex", conversionMode, sampleRate, channels, quality, bitRate,
                              normalizeLevel, progress, prepared)) {
        return *done;
    }
    CTempFileContainer* const files = m_services.tempFiles.get();
    const std::u16string& key = prepared.key;
    const std::u16string& path = prepared.path;
    SRun& run = prepared.run;
    // An exact match is tried first. Failing that, the format is chosen by bit rate alone and may
    // bring another rate and channel count, so the code below uses the members, not the
    // parameters. The key was made before this change and does not follow it.
    int index = findMP3Format(m_sampleRate, m_channels, m_bitRate);
    if (index < 0) {
        index = chooseMP3Format(m_bitRate);
        if (index >= 0) {
            m_sampleRate = static_cast<std::int32_t>(getMP3Format(index)->format.nSamplesPerSec);
            m_channels = getMP3Format(index)->format.nChannels;
        }
    }
    if (index < 0) {
        files->RemoveTempFile(key);
        return kConverterNoCodecFormat;
    }
    // The codec is opened before the file is created, so a refused format leaves no file behind.
    CEncoder encoder(*this);
    if (const std::int32_t opened =
            encoder.Open(m_sampleRate, m_channels, getMP3Format(index)->format);
        opened != kConverterReady) {
        files->RemoveTempFile(key);
        return opened;
    }
    if (!encoder.CreateFile(path)) {
        files->RemoveTempFile(key);
        return kConverterOutputFailed;
    }
    if (!m_source->Rewind()) {
        // The file is closed before its entry is removed, so the removal does not meet a file that
        // is still open.
        encoder.Abort();
        files->RemoveTempFile(key);
        return kConverterSourceResetFailed;
    }
    // The run borrows the encoder, which is declared in this same call and outlasts RunConversion.
    run.encoder = &encoder;
    run.sampleRate = m_sampleRate;
    run.channels = m_channels;
    const RunResult result = RunConversion(run);
    // Only this case is reported here: the encoder has already reported a failed write, and a
    // cancelled run is no error.
    if (result == RunResult::SourceFailed) {
        ReportError(kInit, u"the source failed while being read");
    }
    if (result != RunResult::Done) {
        files->RemoveTempFile(key);
        return result == RunResult::Cancelled ? kConverterCancelled : kConverterConversionFailed;
    }
    // The loop reports only every 20th block and may stop short of the full value, so completion
    // is announced separately.
    if (progress) {
        progress->OnProgress(1.0);
    }
    // Tagging changes the file, so it has to come before ServeFile; the inner stream then opens
    // the file in its final form.
    TagFile(path, tagMap);
    if (!ServeFile(path)) {
        ReportError(kInit, u"the converted file could not be opened");
        files->RemoveTempFile(key);
        return kConverterConversionFailed;
    }
    return kConverterReady;
}

// A missing tag map leaves the file untagged. A tag that cannot be written is reported but does
// not fail Init, which goes on to serve the file.
void CCDAudioToMP3StreamConverterEx::TagFile(const std::u16string& path,
                                             const CTagMap* tagMap) const {
    if (!tagMap) {
        return;
    }
    try {
        const auto tag = vanto::newObject<filetag::id3tag::CID3Tag>(*uriOfPath(path));
        if (!tag->isOpen()) {
            tag->open();
        }
        writeTagMapToFileTag(*tagMap, *tag);
        tag->save();
    } catch (const vanto::CException& error) {
        ReportError(kInit, u"the tag could not be written: " + error.getMessage().toStdU16String());
    }
}

// The identity is part of the cache key together with the parameters and the duration, so it has
// to tell different tracks apart; otherwise one could be served the file of another.
vorx::Ref<ICDAudioStreamConverter> CreateMP3StreamConverterEx(const SConverterServices& services,
                                                              vorx::IReadStream* source,
                                                              const std::u16string& identity,
                                                              std::uint32_t lengthMs) {
    return vorx::Ref<ICDAudioStreamConverter>::adopt(
        new CCDAudioToMP3StreamConverterEx(services, source, identity, lengthMs));
}
