/*
 * Opens sound files as decoded sources in a requested sample layout and works out how many bytes
 * they yield. audioPathOf turns a host's object into the path that CDecodedAudio::open expects.
 * byteLength first asks the open source for its frame count and otherwise decodes the whole file
 * through a second source. Those counted totals go into one cache shared by the whole process, so
 * an unchanged file is decoded for counting once per layout, unless threads miss together.
 */
#include "vorx/engine/DecodedAudio.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <tuple>

#include "kuv2/AudioChunk.h"
#include "kuv2/AudioDelivery.h"
#include "kuv2/Context.h"
#include "kuv2/PluginHandler.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vorx/Populate.h"
#include "vorx/Text.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/Locators.h"

namespace vorx::engine {
namespace {

// Counted lengths of files whose container states none, by file and layout. A file that
// changes (size or modification time) is counted again.
struct LengthKey {
    std::string path;
    int64_t size;
    int64_t modified;
    // The layout belongs to the key because it changes the total: one second at 44100 Hz with 2
    // bytes per sample is 176400 bytes in stereo and 88200 in mono.
    int32_t channels;
    int32_t bytesPerSample;
    int32_t sampleRate;
    // Ties references, so comparing copies no path. A new field must be added here too, or keys
    // that differ only in it would share one entry.
    auto tied() const {
        return std::tie(path, size, modified, channels, bytesPerSample, sampleRate);
    }
    bool operator<(const LengthKey& other) const { return tied() < other.tied(); }
};

struct LengthCache {
    std::mutex lock;
    std::map<LengthKey, int64_t> lengths;
};

LengthCache& lengthCache() {
    // Built on first use, which C++ makes safe across threads. Access to the map inside still
    // needs the lock.
    static LengthCache cache;
    return cache;
}

std::optional<LengthKey> keyOf(const std::string& path, const SoundFormatRecord& format) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) {
        return std::nullopt;
    }
    // The seconds are widened to 64 bits before the multiplication. 1 second and 5 nanoseconds
    // become 1000000005, so two changes within one second can still be told apart.
    const int64_t modified =
        static_cast<int64_t>(facts.st_mtim.tv_sec) * 1000000000 + facts.st_mtim.tv_nsec;
    return LengthKey{
        path, facts.st_size, modified, format.channels, format.bytesPerSample, format.sampleRate};
}

vanto::P<kuv2::common::IAudioSource> openSource(const std::string& path,
                                                const SoundFormatRecord& format) {
    // The plugins are installed once per process, and threads arriving meanwhile wait for it. The
    // context below is new on each call and has to be given both plugins again.
    static std::once_flag installed;
    std::call_once(installed, [] {
        kuv2::ffmpeg::install();
        kuv2::decmpa::install();
    });
    try {
        const vanto::P<kuv2::common::IKUVContext> context = kuv2::audio::createAudioContext();
        context->addPlugin(vanto::String("kuv2_ffmpeg"));
        context->addPlugin(vanto::String("kuv2_decmpa"));
        const vanto::P<kuv2::common::IPluginHandler> handler =
            kuv2::common::createPluginHandler(context, false);
        const vanto::P<vanto::IURI> uri =
            vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path));
        vanto::P<kuv2::common::IAudioSource> source = handler->openAudioSource(
            uri, format.sampleRate, format.channels, format.bytesPerSample, true);
        if (source && !source->isOpened()) {
            source->open();
        }
        // A source that is still not open counts as a failure, so callers need to test only for an
        // empty pointer.
        return source && source->isOpened() ? source : vanto::P<kuv2::common::IAudioSource>();
    } catch (const vanto::CException&) {
        return {};
    }
}

}  // namespace

// A string is tried first, then a stream locator's source text. An object that answers neither
// gives none.
std::optional<std::string> audioPathOf(IInterface* url) {
    std::string text;
    if (const Ref<IString> string = query<IString>(url, kIdString)) {
        text = narrowTextOf(string.get());
    } else if (const Ref<IReadStreamLocator> locator =
                   query<IReadStreamLocator>(url, kIdReadStreamLocator)) {
        const Ref<IString> source = Ref<IString>::adopt(locator->GetSourceText());
        text = narrowTextOf(source.get());
    } else {
        return std::nullopt;
    }
    return localPathOf(text);
}

std::optional<CDecodedAudio> CDecodedAudio::open(const std::string& path,
                                                 const SoundFormatRecord& format) {
    // Checked before the file is touched, as a zero or negative value describes no sample layout.
    if (format.channels <= 0 || format.bytesPerSample <= 0 || format.sampleRate <= 0) {
        return std::nullopt;
    }
    vanto::P<kuv2::common::IAudioSource> source = openSource(path, format);
    if (!source) {
        return std::nullopt;
    }
    return CDecodedAudio(path, format, std::move(source));
}

// Gives -1 when the length cannot be found. A source that offers no frame count, or a negative
// one, leads on to the cache and the count, but an exception while asking ends the call.
int64_t CDecodedAudio::byteLength() const {
    if (auto* length = dynamic_cast<kuv2::audio::IAudioSourceLength*>(m_source.get())) {
        try {
            const int64_t frames = length->getExactFrameCount();
            if (frames >= 0) {
                return frames * frameBytes();
            }
        } catch (const vanto::CException&) {
            return -1;
        }
    }
    // The key is taken before decoding. If the file changes meanwhile, the total is filed under
    // the old size and time, and a later call with the new ones counts again.
    const std::optional<LengthKey> key = keyOf(m_path, m_format);
    if (!key) {
        return -1;
    }
    {
        LengthCache& cache = lengthCache();
        std::lock_guard guard(cache.lock);
        if (const auto it = cache.lengths.find(*key); it != cache.lengths.end()) {
            return it->second;
        }
    }
    // The first pass: a source of its own decodes the whole file.
    const vanto::P<kuv2::common::IAudioSource> counter = openSource(m_path, m_format);
    if (!counter) {
        return -1;
    }
    int64_t bytes = 0;
    try {
        while (const vanto::P<kuv2::audio::IAudioChunk> chunk = counter->getNextAudioChunk()) {
            bytes += chunk->getSize();
        }
    } catch (const vanto::CException&) {
        // A partial total is not stored, so the next call tries the whole file again.
        return -1;
    }
    LengthCache& cache = lengthCache();
    std::lock_guard guard(cache.lock);
    cache.lengths[*key] = bytes;
    return bytes;
}

}  // namespace vorx::engine
