/*
 * Encodes a whole source track into a WMA file of the temporary-file container and then serves
 * that file as the converter's output. Both Init methods take the same path: look for a file under
 * the key, set up the writer, run the conversion through a small encoder adapter, tag the result
 * and serve it. Tagging comes after the conversion has finished and before the file is served.
 * When a step other than tagging fails, the file is removed from the container, so that a later
 * Init with the same key cannot pick up a partial result.
 */
#include "kelvad/audio/CDAudioToWMAStreamConverter.h"

#include "filetag/WMATag.h"
#include "kelvad/audio/TagMapWriter.h"
#include "kelvad/audio/WmaStreamWriter.h"
#include "kelvad/support/TempFileContainer.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vorx/Populate.h"

namespace {

constexpr const char16_t* kPlainInit = u"CCDAudioToWMAStreamConverter::Init";
constexpr const char16_t* kExInit = u"CCDAudioToWMAStreamConverterEx::Init";

// The conversion run's view of the WMA writer.
class CWmaFileEncoder final : public CCDAudioStreamConverterBase::IFileEncoder {
public:
    // Keeps only a reference, so the writer must outlive the encoder. Both Init methods declare
    // the writer first, which makes it the last of the two to be destroyed.
    explicit CWmaFileEncoder(CWmaStreamWriter& writer) : m_writer(writer) {}
    bool Write(const std::int16_t* samples, std::uint32_t frames) override {
        return m_writer.WriteBlock(samples, frames);
    }
    bool Finish() override { return m_writer.EndWriting(); }
    void Abort() override { m_writer.Abort(); }

private:
    CWmaStreamWriter& m_writer;
};

// Tags the finished file; false with the reason when the tag could not be written.
template <class Apply>
bool tagWmaFile(const std::u16string& path, Apply apply, std::u16string& error) {
    // Turns an exception of the framework into false plus its message, so that a tag problem never
    // leaves Init as an exception of that kind. The callers only report it.
    try {
        const auto tag = vanto::newObject<filetag::wmatag::CWMATag>(*vanto::uriOfNativePath(
            vanto::String(path.c_str(), static_cast<std::int32_t>(path.size()))));
        if (!tag->isOpen()) {
            tag->open();
        }
        // The callback only fills the tag; nothing is stored until save, so an exception in the
        // callback skips the save.
        apply(*tag);
        tag->save();
        return true;
    } catch (const vanto::CException& exception) {
        error = exception.getMessage().toStdU16String();
    }
    return false;
}

std::int32_t codeOf(CCDAudioStreamConverterBase::RunResult result) {
    switch (result) {
        case CCDAudioStreamConverterBase::RunResult::Done:
            return kConverterReady;
        case CCDAudioStreamConverterBase::RunResult::Cancelled:
            return kConverterCancelled;
        case CCDAudioStreamConverterBase::RunResult::SourceFailed:
            return kConverterSourceFailed;
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumeration.
        case CCDAudioStreamConverterBase::RunResult::WriteFailed:
            break;
    }
    return kConverterWriteFailed;
}

}  // namespace

// Conversion mode, variable bit rate, quality, normalisation level and the progress handler are
// ignored here. Cancelling works only through the feedback object.
std::int32_t CCDAudioToWMAStreamConverter::Init(std::int32_t, std::int32_t sampleRate,
                                                std::int32_t channels, bool, double,
                                                std::int32_t bitRate, double, const CTagMap* tagMap,
                                                vorx::IInterface* feedback,
                                                vorx::IProgressHandler*) {
    const auto populateFeedback =
        vorx::query<vorx::IPopulateDirectoryFeedback>(feedback, vorx::kIdPopulateDirectoryFeedback);
    // Cleared before the first possible return, so that a failing Init does not leave the result
    // of an earlier one in place.
    m_inner = nullptr;
    m_bitRate = bitRate;
    m_sampleRate = sampleRate;
    m_channels = channels;
    CTempFileContainer* files = m_services.tempFiles.get();
    if (!files) {
        return kConverterNoCacheFile;
    }
    // The constants fill the key arguments this converter does not vary. The tag map is not
    // passed, so a reused file keeps the attributes it was first written with.
    const std::u16string key =
        MakeCacheKey(m_identity, "wma", sampleRate, channels, 0.0, bitRate, -1.0, 0);
    // A file that is found but cannot be served is dropped from the container, and the code goes
    // on to encode it again.
    if (files->HasTempFile(key)) {
        if (ServeFile(files->FindTempFile(key))) {
            return kConverterReady;
        }
        files->RemoveTempFile(key);
    }
    const std::u16string path = files->GetTempFile(key);
    if (path.empty()) {
        return kConverterNoCacheFile;
    }
    CWmaStreamWriter writer;
    if (!writer.SetUp(path, sampleRate, channels, bitRate)) {
        ReportError(kPlainInit, writer.GetError());
        // The container already knows the key by now, so it has to forget it on every failing way
        // out.
        files->RemoveTempFile(key);
        return kConverterConversionFailed;
    }
    CWmaFileEncoder encoder(writer);
    SRun run;
    run.encoder = &encoder;
    run.sampleRate = sampleRate;
    run.channels = channels;
    if (populateFeedback) {
        // Capturing the local by reference is valid because the run ends before this method
        // returns.
        run.cancelled = [&populateFeedback] { return populateFeedback->IsCancelled(); };
    }
    // Starts the source from its beginning, since an earlier reader or Init may have moved it.
    m_source->Rewind();
    const RunResult result = RunConversion(run);
    std::int32_t code = codeOf(result);
    if (result == RunResult::SourceFailed) {
        ReportError(kPlainInit, u"the source failed while being read");
    } else if (result == RunResult::WriteFailed) {
        ReportError(kPlainInit, writer.GetError());
    }
    if (code == kConverterReady) {
        std::u16string error;
        // A failed tag is reported but leaves the code at ready: the sound is complete, so the
        // file is still served.
        if (tagMap &&
            !tagWmaFile(
                path, [tagMap](filetag::IFileTag& tag) { writeWmaAttributes(*tagMap, tag); },
                error)) {
            ReportError(kPlainInit, u"the attributes could not be written: " + error);
        }
        if (!ServeFile(path)) {
            ReportError(kPlainInit, u"the converted file could not be opened");
            code = kConverterConversionFailed;
        }
    }
    // One clean-up for a cancelled run, a failed source, a failed write and a file that could not
    // be opened.
    if (code != kConverterReady) {
        files->RemoveTempFile(key);
    }
    return code;
}

// The variable bit rate flag and the feedback object are ignored here. The progress handler goes
// into the preparation, and the run comes back from there.
std::int32_t CCDAudioToWMAStreamConverterEx::Init(std::int32_t conversionMode,
                                                  std::int32_t sampleRate, std::int32_t channels,
                                                  bool, double quality, std::int32_t bitRate,
                                                  double normalizeLevel, const CTagMap* tagMap,
                                                  vorx::IInterface*,
                                                  vorx::IProgressHandler* progress) {
    SPrepared prepared;
    // A returned value ends Init with that code. Without one, prepared holds the key, the path and
    // a partly filled run for the encoding below.
    if (const std::optional<std::int32_t> done =
            PrepareCachedFile("wmaex", conversionMode, sampleRate, channels, quality, bitRate,
                              normalizeLevel, progress, prepared)) {
        return *done;
    }
    CTempFileContainer* const files = m_services.tempFiles.get();
    const std::u16string& key = prepared.key;
    const std::u16string& path = prepared.path;
    // A reference, not a fresh run: whatever the preparation stored in it must survive, so only
    // the encoder, rate and channels are set here.
    SRun& run = prepared.run;
    CWmaStreamWriter writer;
    if (!writer.SetUp(path, sampleRate, channels, bitRate)) {
        ReportError(kExInit, writer.GetError());
        files->RemoveTempFile(key);
        return kConverterConversionFailed;
    }
    CWmaFileEncoder encoder(writer);
    run.encoder = &encoder;
    run.sampleRate = sampleRate;
    run.channels = channels;
    m_source->Rewind();
    const RunResult result = RunConversion(run);
    if (result == RunResult::SourceFailed) {
        ReportError(kExInit, u"the source failed while being read");
    } else if (result == RunResult::WriteFailed) {
        ReportError(kExInit, writer.GetError());
    }
    // Removes the file for a cancelled run too, although no error is reported in that case.
    if (result != RunResult::Done) {
        files->RemoveTempFile(key);
        return codeOf(result);
    }
    std::u16string error;
    if (tagMap &&
        !tagWmaFile(
            path, [tagMap](filetag::IFileTag& tag) { writeTagMapToFileTag(*tagMap, tag); },
            error)) {
        ReportError(kExInit, u"the tag could not be written: " + error);
    }
    if (!ServeFile(path)) {
        ReportError(kExInit, u"the converted file could not be opened");
        files->RemoveTempFile(key);
        return kConverterConversionFailed;
    }
    // Full progress is reported only once the file has been tagged and opened, so a handler that
    // sees 1.0 here can rely on Init returning ready.
    if (progress) {
        progress->OnProgress(1.0);
    }
    return kConverterReady;
}

vorx::Ref<ICDAudioStreamConverter> CreateWMAStreamConverter(const SConverterServices& services,
                                                            vorx::IReadStream* source,
                                                            const std::u16string& identity) {
    return vorx::Ref<ICDAudioStreamConverter>::adopt(
        new CCDAudioToWMAStreamConverter(services, source, identity));
}

// The track length goes to the base class; the plain converter passes 0 there.
vorx::Ref<ICDAudioStreamConverter> CreateWMAStreamConverterEx(const SConverterServices& services,
                                                              vorx::IReadStream* source,
                                                              const std::u16string& identity,
                                                              std::uint32_t lengthMs) {
    return vorx::Ref<ICDAudioStreamConverter>::adopt(
        new CCDAudioToWMAStreamConverterEx(services, source, identity, lengthMs));
}
