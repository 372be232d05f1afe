#pragma once
// One audio track of the disc the rip settings are bound to: the engine's track, whether it is
// ripped, and the tags the encoder writes into its file.

#include <string>

#include "kelvad/audio/AudioSink.h"
#include "vorx/AudioDisc.h"

class CRipAudioTrack {
public:
    // Holds its own reference to the engine track; tags "title" (the default title) and
    // "artist" (empty).
    CRipAudioTrack(vorx::IAudioDiscTrack* engineTrack, const std::u16string& defaultTitle);
    CRipAudioTrack(const CRipAudioTrack&) = delete;
    CRipAudioTrack& operator=(const CRipAudioTrack&) = delete;

    // A new reference (may be empty).
    vorx::Ref<vorx::IAudioDiscTrack> GetEngineTrack() const { return m_engineTrack; }

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

    // Reading a missing tag adds it with an empty value.
    std::u16string GetTitle() { return m_tags[kTitle]; }
    void SetTitle(const std::u16string& title) { m_tags[kTitle] = title; }
    std::u16string GetArtist() { return m_tags[kArtist]; }
    void SetArtist(const std::u16string& artist) { m_tags[kArtist] = artist; }

    CTagMap& GetTags() { return m_tags; }
    const CTagMap& GetTags() const { return m_tags; }
    void SetTags(const CTagMap& tags);

    static constexpr const char16_t* kTitle = u"title";
    static constexpr const char16_t* kArtist = u"artist";

private:
    vorx::Ref<vorx::IAudioDiscTrack> m_engineTrack;
    bool m_selected = true;
    CTagMap m_tags;
};
