#pragma once
// The preview's sound source that plays a track through the equalizer.

#include "kelvad/audio/CDAudioExtractor.h"
#include "kelvad/engine/audio/EqualizerData.h"
#include "vorx/SoundStream.h"

// A CD-audio extractor over an equalizer filter stream (read through a sound-stream read
// adapter), so that a preset chosen while the preview plays is heard at once. Keeps a
// reference to the filter stream for as long as it lives; the adapter it reads through holds
// none and is released with it. Reading is the base class's; setEqualizer may come from the
// GUI thread while the player's thread reads (the filter stream serialises both).
class CEqualizedAudioExtractor final : public CCDAudioExtractor {
public:
    // filter must not be null.
    CEqualizedAudioExtractor(vorx::IEqualizerFilterSoundStream* filter,
                             vanto::P<vanto::IMemoryManager> memory);
    ~CEqualizedAudioExtractor() override;

    // The preset the filter stream plays from now on; none plays the track unchanged.
    void setEqualizer(CEqualizerData* data);

private:
    vorx::Ref<vorx::IEqualizerFilterSoundStream> m_filterStream;
};
