/*
 * Gives a track its starting tags and later replaces them as a whole, so tags missing from the new
 * map are gone.
 */
#include "kelvad/rip/RipAudioTrack.h"

CRipAudioTrack::CRipAudioTrack(vorx::IAudioDiscTrack* engineTrack,
                               const std::u16string& defaultTitle)
    : m_engineTrack(vorx::Ref<vorx::IAudioDiscTrack>::share(engineTrack)),
      m_tags{{kTitle, defaultTitle}, {kArtist, u""}} {}

void CRipAudioTrack::SetTags(const CTagMap& tags) {
    if (&tags != &m_tags) {
        m_tags = tags;
    }
}
