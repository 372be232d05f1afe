/*
 * Builds a chain of sound streams from a file to a sized stream for the writer. Each added stage
 * is handed the one before it as its source, and CSizedSoundStream closes the chain. Its create()
 * reads the whole chain once to learn the byte count and rewinds it, so opening a track takes a
 * full pass over its sound before the writer gets a byte. A stage that cannot be set up is
 * reported, and the caller gets null.
 */
#include "vorx/engine/TrackSound.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kelvad/engine/audio/EqualizerData.h"
#include "kelvad/engine/audio/EqualizerFilterSoundStream.h"
#include "vorx/EngineDefaults.h"
#include "vorx/engine/DecodedSoundStream.h"
#include "vorx/engine/NormalizeSoundStream.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SkipByReading.h"
#include "vorx/video/VideoProbe.h"

namespace vorx::engine {
namespace {

// Reads the stream to its end; the count, or -1 when it fails.
int64_t countBytes(ISoundStream* stream) {
    std::vector<uint8_t> buffer(1 << 16);
    int64_t total = 0;
    // Stops at IsEnd() or at a read of 0 bytes, so a source that gives nothing without reporting
    // its end cannot hold the loop forever.
    while (!stream->IsEnd()) {
        const uint32_t n = stream->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (stream->HasFailed()) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

// The first plug-in with exactly this name wins; a manager without a plug-in registry gives none.
Ref<IFilter> registeredFilter(IManager* manager, const char* name) {
    const Ref<IPluginRegistry> registry = query<IPluginRegistry>(manager, kIdPluginRegistry);
    if (!registry) {
        return {};
    }
    for (int32_t i = 0; i < registry->GetFilterPluginCount(); ++i) {
        const auto plugin = Ref<IInterface>::adopt(registry->GetFilterPlugin(i));
        if (Ref<IFilter> filter = query<IFilter>(plugin.get(), kIdFilter)) {
            if (filter->GetName() && std::strcmp(filter->GetName(), name) == 0) {
                return filter;
            }
        }
    }
    return {};
}

bool isCDAudio(const SoundFormatRecord& f) {
    return f.channels == 2 && f.bytesPerSample == 2 && f.sampleRate == 44100;
}

}  // namespace

IReadStream* openTrackSound(IManager* manager, CAudioTrack_Impl& track) {
    const std::u16string name = utf16Of(track.path());
    const std::optional<video::SVideoFacts> facts = video::probeVideoFile(track.path());
    if (!facts || facts->audioChannels <= 0 || facts->audioSampleRate <= 0) {
        reportMessage(manager, kMessageFileError, u"The file holds no sound: " + name);
        return nullptr;
    }
    // The decoder is asked for the file's own channels and rate with 2 bytes per sample, which
    // leaves a change of rate or channels to the filter below.
    const SoundFormatRecord own{facts->audioChannels, 2, facts->audioSampleRate};
    std::optional<CDecodedAudio> audio = CDecodedAudio::open(track.path(), own);
    auto stream =
        Ref<ISoundStream>::adopt(audio ? CDecodedSoundStream::create(std::move(*audio)) : nullptr);
    if (!stream) {
        reportMessage(manager, kMessageFileError, u"The file could not be decoded: " + name);
        return nullptr;
    }
    if (!isCDAudio(own)) {
        const Ref<IFilter> convert = registeredFilter(manager, kConvertToCDAudioFilter);
        if (!convert) {
            reportMessage(manager, kMessageFailure,
                          u"No filter turns the sound into CD audio: " + name);
            return nullptr;
        }
        stream = Ref<ISoundStream>::adopt(convert->CreateStream(stream.get()));
        if (!stream) {
            reportMessage(manager, kMessageFailure, u"The sound could not be converted: " + name);
            return nullptr;
        }
    }
    const std::vector<Ref<IAudioFilter>> filters = track.filters();
    // The outer loop runs over the kinds, so filters added as equalizer, normaliser, equalizer are
    // applied as normaliser, equalizer, equalizer.
    for (const char* kind : {kNormalizeFilterKind, kEqualizerFilterKind}) {
        for (const Ref<IAudioFilter>& filter : filters) {
            if (std::strcmp(filter->GetKind(), kind) != 0) {
                continue;
            }
            if (kind == kNormalizeFilterKind) {
                // The new stage is built while the variable still holds the previous one; the
                // assignment then drops that reference, so each stage has to keep its source alive
                // itself.
                stream = Ref<ISoundStream>::adopt(
                    new CNormalizeSoundStream(stream.get(), filter->GetParameter()));
            } else {
                const auto settings = vanto::newObject<CEqualizerData>(
                    static_cast<int32_t>(filter->GetParameter()), vanto::String(""));
                stream = Ref<ISoundStream>::adopt(
                    new CEqualizerFilterSoundStream(stream.get(), settings.get()));
            }
        }
    }
    CSizedSoundStream* sized = CSizedSoundStream::create(stream.get());
    if (!sized) {
        reportMessage(manager, kMessageFileError, u"The sound could not be read: " + name);
    }
    return sized;
}

CSizedSoundStream* CSizedSoundStream::create(ISoundStream* source) {
    if (!source->Rewind()) {
        return nullptr;
    }
    const int64_t size = countBytes(source);
    if (size < 0 || !source->Rewind()) {
        return nullptr;
    }
    return new CSizedSoundStream(source, static_cast<uint64_t>(size));
}

bool CSizedSoundStream::QueryInterface(int32_t id, void** out) {
    return queryConstFormatSoundStream(this, id, out);
}

uint32_t CSizedSoundStream::Read(void* buffer, uint32_t length) {
    auto* out = static_cast<uint8_t*>(buffer);
    // The inner min keeps the subtraction from wrapping below zero. With a size of 1000 and a
    // position of 900, a request for 400 bytes gives 100.
    const auto wanted =
        static_cast<uint32_t>(std::min<uint64_t>(length, m_size - std::min(m_position, m_size)));
    uint32_t done = 0;
    while (done < wanted && !m_failed) {
        const uint32_t n = m_source->Read(out + done, wanted - done);
        if (m_source->HasFailed()) {
            m_failed = true;
            break;
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    // A source that ends early without failing is filled up with zero bytes, which are silence in
    // CD audio: 60 of 100 bytes read leaves 40 zeros. A failed source is not padded, so the caller
    // sees a short count.
    if (done < wanted && !m_failed) {
        std::memset(out + done, 0, wanted - done);
        done = wanted;
    }
    m_position += done;
    return done;
}

bool CSizedSoundStream::Skip(uint32_t length) {
    // Going through Read() keeps m_position right; a skip beyond the size uses up the rest and
    // returns false.
    return SkipByReading(*this, length);
}

bool CSizedSoundStream::Rewind() {
    if (!m_source->Rewind()) {
        m_failed = true;
        return false;
    }
    m_position = 0;
    // The failure flag is cleared only here, once the source has gone back to its start.
    m_failed = false;
    return true;
}

}  // namespace vorx::engine
