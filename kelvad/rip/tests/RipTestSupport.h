/*
 * Lets the rip settings run without a real store, drive or encoder set. The host answers from
 * public fields that a test fills beforehand, and settings written through it land in the same
 * maps its getters read, so a round trip can be checked from either side. The disc builds its
 * tracks from number and audio pairs and hands them out with a reference for the caller, found
 * either by number or by position. Its tracks have fixed lengths and no stream, so they serve the
 * settings but cannot be ripped.
 */
#pragma once
// A settings host in memory (English texts, recorded error boxes, switchable encoders and
// features) and an audio disc of the test's tracks for the rip settings tests.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/audio/Mp3Acm.h"
#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/rip/RipAudioContext.h"
#include "vorx/AudioDisc.h"

namespace riptest {

// Cuts each UTF-16 unit to one char, so the text must be ASCII to come through unchanged.
inline std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

class CTestRipHost : public IRipSettingsHost {
public:
    // "Section\Key" to value, as the application's store keeps them under the type's section.
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, std::u16string> texts;
    std::vector<std::u16string> errors;
    // Ids of the features that count as on; an empty list means that none is.
    std::vector<std::uint32_t> features;
    bool wma = false;
    // Starts as a default catalogue; SetMp3 replaces the whole object, which Mp3Formats hands out
    // by reference.
    Mp3Catalogue mp3;
    std::u16string musicFolder = u"/home/user/Music/";

    void SetMp3(bool on) { mp3 = on ? buildMp3Catalogue(enumerateMp3Formats()) : Mp3Catalogue{}; }

    // Getters and writers build their map keys here, so a test that seeds or inspects the maps
    // must use the same form.
    static std::string Name(const std::u16string& section, const std::u16string& key) {
        return narrow(section) + "\\" + narrow(key);
    }
    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t fallback) override {
        // Looks up with find, so reading a missing key adds no entry and the map shows just what
        // was seeded or written. A stored 0 counts as found and does not give the fallback.
        const auto found = ints.find(Name(section, key));
        return found != ints.end() ? found->second : fallback;
    }
    std::u16string GetProfileString(const std::u16string& section, const std::u16string& key,
                                    const std::u16string& fallback) override {
        const auto found = texts.find(Name(section, key));
        return found != texts.end() ? found->second : fallback;
    }
    void WriteProfileInt(const std::u16string& section, const std::u16string& key,
                         std::int32_t value) override {
        ints[Name(section, key)] = value;
    }
    void WriteProfileString(const std::u16string& section, const std::u16string& key,
                            const std::u16string& value) override {
        texts[Name(section, key)] = value;
    }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
    std::u16string ExpandPlaceholders(const std::u16string& text) override {
        std::u16string out = text;
        const std::u16string name = u"%APPNAME%";
        // Replaces the first placeholder only; text without one comes back unchanged.
        if (const std::size_t at = out.find(name); at != std::u16string::npos) {
            out.replace(at, name.size(), u"Tarnwell");
        }
        return out;
    }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    bool IsFeatureEnabled(std::uint32_t feature) override {
        for (const std::uint32_t on : features) {
            if (on == feature) {
                return true;
            }
        }
        return false;
    }
    bool IsWmaWriterAvailable() override { return wma; }
    const Mp3Catalogue& Mp3Formats() override { return mp3; }
    std::u16string MusicFolder() override { return musicFolder; }
};

class CTestTrack final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDiscTrack, vorx::kIdAudioDiscTrack> {
public:
    CTestTrack(std::int32_t number, bool audio) : m_number(number), m_audio(audio) {}
    int32_t GetNumber() override { return m_number; }
    int64_t GetStart() override { return 0; }
    // Agrees with the other sizes: 75 blocks at 75 a second are the 0:01:00 of GetLengthMsf, and
    // 75 * 2352 = 176400 bytes are GetByteSize. Change them together.
    int64_t GetLength() override { return 75; }
    int64_t GetPregap() override { return 0; }
    void GetLengthMsf(int32_t* minutes, int32_t* seconds, int32_t* frames) override {
        *minutes = 0;
        *seconds = 1;
        *frames = 0;
    }
    bool IsListedForRipping() override { return m_audio; }
    // With no stream to read, a rip that reaches this track fails with an error naming its number.
    vorx::IReadStream* CreateReadingStream() override { return nullptr; }
    uint64_t GetByteSize() override { return 75 * 2352; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }

private:
    std::int32_t m_number;
    bool m_audio;
};

// Tracks as (number, audio) pairs, in disc order.
class CTestDisc final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDisc, vorx::kIdAudioDisc> {
public:
    explicit CTestDisc(const std::vector<std::pair<std::int32_t, bool>>& tracks) {
        for (const auto& [number, audio] : tracks) {
            m_tracks.push_back(
                vorx::Ref<vorx::IAudioDiscTrack>::adopt(new CTestTrack(number, audio)));
        }
    }
    static vorx::Ref<vorx::IAudioDisc> make(
        const std::vector<std::pair<std::int32_t, bool>>& tracks) {
        return vorx::Ref<vorx::IAudioDisc>::adopt(new CTestDisc(tracks));
    }
    // Audio tracks 1 ... count.
    static vorx::Ref<vorx::IAudioDisc> audio(std::int32_t count) {
        std::vector<std::pair<std::int32_t, bool>> tracks;
        for (std::int32_t number = 1; number <= count; ++number) {
            tracks.emplace_back(number, true);
        }
        return make(tracks);
    }
    int32_t GetTrackCount() override { return static_cast<int32_t>(m_tracks.size()); }
    // Searches by track number, which differs from the position when the disc does not start at 1.
    // The temporary Ref takes a reference that detach passes to the caller, while m_tracks keeps
    // its own.
    vorx::IAudioDiscTrack* GetTrack(int32_t number) override {
        for (const auto& track : m_tracks) {
            if (track->GetNumber() == number) {
                return vorx::Ref<vorx::IAudioDiscTrack>(track).detach();
            }
        }
        return nullptr;
    }
    vorx::IAudioDiscTrack* GetTrackAt(int32_t index) override {
        if (index < 0 || index >= GetTrackCount()) {
            return nullptr;
        }
        return vorx::Ref<vorx::IAudioDiscTrack>(m_tracks[static_cast<std::size_t>(index)]).detach();
    }
    int32_t GetFirstTrackKind() override {
        // Gives 1 when the disc begins with a track numbered 0, as with the pairs (0, true), (1,
        // true). A disc from audio(3) or one without tracks gives 0.
        return !m_tracks.empty() && m_tracks.front()->GetNumber() == 0 ? 1 : 0;
    }
    vorx::IReadSpeedControl* GetReadSpeedControl() override { return nullptr; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }

private:
    std::vector<vorx::Ref<vorx::IAudioDiscTrack>> m_tracks;
};

}  // namespace riptest
