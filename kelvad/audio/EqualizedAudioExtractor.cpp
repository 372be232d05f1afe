#include "kelvad/audio/EqualizedAudioExtractor.h"

#include "vanto/core/Exception.h"

#include "kelvad/audio/SoundStream2ReadStream.h"

namespace {

// The adapter the base reads through: made with one reference, which the base shares and the
// temporary holder drops again.
vorx::Ref<vorx::IReadStream> readStreamOf(vorx::IEqualizerFilterSoundStream* filter) {
    if (filter == nullptr) {
        throw vanto::CInvalidArgError(
            vanto::String("filter"),
            vanto::String("CEqualizedAudioExtractor::CEqualizedAudioExtractor"));
    }
    return vorx::Ref<vorx::IReadStream>::adopt(new CSoundStream2ReadStream(filter));
}

}  // namespace

CEqualizedAudioExtractor::CEqualizedAudioExtractor(vorx::IEqualizerFilterSoundStream* filter,
                                                   vanto::P<vanto::IMemoryManager> memory)
    : CCDAudioExtractor(readStreamOf(filter).get(), std::move(memory)),
      m_filterStream(vorx::Ref<vorx::IEqualizerFilterSoundStream>::share(filter)) {}

// The base releases the adapter after the filter stream is gone; the adapter's release does
// not touch the stream it reads.
CEqualizedAudioExtractor::~CEqualizedAudioExtractor() = default;

void CEqualizedAudioExtractor::setEqualizer(CEqualizerData* data) {
    m_filterStream->SetEqualizerData(data);
}
