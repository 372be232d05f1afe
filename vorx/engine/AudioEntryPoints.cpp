/*
 * Gives callers that go by exported name decoded streams of audio files, facts about a file, the
 * list of decodable formats and the track filters. The stream functions and the facts query share
 * one path: the url becomes a file path, a decoder opens it, and a failure of either step answers
 * null. installAudioEntryPoints registers the five functions, so it has to run before they can be
 * found by name.
 */
#include "vorx/engine/AudioEntryPoints.h"

#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioFilters.h"
#include "vorx/engine/DecodedSoundStream.h"
#include "vorx/engine/FileFormatTable.h"

namespace vorx::engine {
namespace {

// The facts of a decoded file, taken when it was opened. Immutable; interlocked count.
class CMediaSourceInfo final
    : public CThreadSafeInterface_Impl<IMediaSourceInfo, kIdMediaSourceInfo> {
public:
    CMediaSourceInfo(int32_t rate, int32_t channels, double seconds)
        : m_rate(rate), m_channels(channels), m_seconds(seconds) {}
    int32_t GetSampleRate() override { return m_rate; }
    int32_t GetChannelCount() override { return m_channels; }
    double GetPlayingTime() override { return m_seconds; }

private:
    ~CMediaSourceInfo() override = default;
    const int32_t m_rate;
    const int32_t m_channels;
    const double m_seconds;
};

// The formats FFmpeg's and the MPEG audio plug-in decode, by name with their extensions.
const std::vector<FileFormatRow>& decodingFormats() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<FileFormatRow> formats = {
        {"fileformat.audio.wav", "WAV", {".wav"}},
        {"fileformat.audio.mp3", "MP3", {".mp3", ".mp2", ".mp1"}},
        {"fileformat.audio.flac", "FLAC", {".flac"}},
        {"fileformat.audio.ogg", "Ogg Vorbis", {".ogg", ".oga"}},
        {"fileformat.audio.opus", "Opus", {".opus"}},
        {"fileformat.audio.wma", "Windows Media Audio", {".wma"}},
        {"fileformat.audio.aac", "AAC", {".m4a", ".aac", ".mp4"}},
        {"fileformat.audio.aiff", "AIFF", {".aif", ".aiff"}},
        {"fileformat.audio.ape", "Monkey's Audio", {".ape"}},
        {"fileformat.audio.wavpack", "WavPack", {".wv"}},
    };
    return formats;
}

// The opened decoder is moved into the stream, so nothing here has to close it afterwards.
CDecodedSoundStream* openStream(IInterface* url, const SoundFormatRecord& format) {
    const std::optional<std::string> path = audioPathOf(url);
    if (!path) {
        return nullptr;
    }
    std::optional<CDecodedAudio> audio = CDecodedAudio::open(*path, format);
    return audio ? CDecodedSoundStream::create(std::move(*audio)) : nullptr;
}

}  // namespace

// Uses the default format record; the second argument has no effect.
IReadStream* createCDAudioStream(IInterface* url, int32_t) {
    return openStream(url, SoundFormatRecord{});
}

ISoundStream* createConstFormatSoundStream(IInterface* url, const SoundFormatRecord* format,
                                           int32_t, int32_t) {
    // A null format falls back to the same default record that createCDAudioStream uses. The last
    // two arguments are ignored.
    return openStream(url, format ? *format : SoundFormatRecord{});
}

IInterface* getMediaSourceInfo(IInterface* url, int32_t) {
    const std::optional<std::string> path = audioPathOf(url);
    if (!path) {
        return nullptr;
    }
    const std::optional<CDecodedAudio> audio = CDecodedAudio::open(*path, SoundFormatRecord{});
    if (!audio) {
        return nullptr;
    }
    double seconds = 0.0;
    // Asking for the duration can throw. Catching it here keeps the exception inside the exported
    // function, and the whole query fails rather than answering a time of 0.
    try {
        seconds = audio->source().getDuration();
    } catch (const vanto::CException&) {
        return nullptr;
    }
    // Only plain numbers are copied, so the info object does not depend on the decoder, which is
    // destroyed on return.
    return new CMediaSourceInfo(audio->format().sampleRate, audio->format().channels, seconds);
}

IEnum* enumAudioDecodingFormats() {
    return enumFileFormatRows(decodingFormats());
}

IInterface* createTrackFilter(const char* kind, int32_t id) {
    // A std::string must not be built from a null pointer, so null becomes an empty name.
    const std::string name = kind ? kind : "";
    // Name and id must both match: the normalize name with the equalizer's id falls through to
    // null.
    if (name == kNormalizeFilterKind && id == kIdNormalizeFilter) {
        return createNormalizeFilter(89.0);
    }
    if (name == kEqualizerFilterKind && id == kIdEqualizerFilter) {
        return createEqualizerFilter(0);
    }
    return nullptr;
}

void installAudioEntryPoints() {
    // The cast drops the function's signature, so a caller must cast back to the exact type before
    // calling. The compiler will not notice when a changed parameter list no longer agrees with
    // its callers.
    setExportedName("VORX_Audio_EnumSupportedAudioDecodingFileFormats",
                    reinterpret_cast<EntryPoint>(&enumAudioDecodingFormats));
    setExportedName("VORX_Audio_CreateCDAudioStream",
                    reinterpret_cast<EntryPoint>(&createCDAudioStream));
    setExportedName("VORX_Audio_CreateConstFormatSoundStream",
                    reinterpret_cast<EntryPoint>(&createConstFormatSoundStream));
    setExportedName("VORX_Audio_GetMediaSourceInfo",
                    reinterpret_cast<EntryPoint>(&getMediaSourceInfo));
    setExportedName("VORX_Audio_CreateTrackFilter",
                    reinterpret_cast<EntryPoint>(&createTrackFilter));
}

}  // namespace vorx::engine
