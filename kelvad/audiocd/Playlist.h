#pragma once
// The model of an audio-CD compilation: the tracks in disc order with the two disc-wide audio
// settings, normalisation and the pauses between tracks. It holds no file and draws nothing; a
// derived playlist keeps an outside object (the engine's audio project) in step through the
// overridable operations, and the compound ones (move, removal of unusable tracks) go through
// the elementary insert and remove so that it sees each change. Indexes are not checked: callers
// pass 0 to count-1, or 0 to count where an insertion position is meant. GUI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/engine/audio/EqualizerData.h"
#include "vanto/core/Ptr.h"
#include "vorx/Interface.h"
#include "vorx/SoundStream.h"

class CPlaylist {
public:
    // Normalisation: none, to the automatic volume, to the user's volume.
    static constexpr std::int32_t kNormalizeOff = 0;
    static constexpr std::int32_t kNormalizeAutomatic = 1;
    static constexpr std::int32_t kNormalizeManual = 2;
    // Pauses: the standard pause, none, each track's own.
    static constexpr std::int32_t kPauseStandard = 0;
    static constexpr std::int32_t kPauseNone = 1;
    static constexpr std::int32_t kPausePerTrack = 2;
    // A track's pause that stands for the standard one.
    static constexpr double kStandardPause = -1.0;

    // One track. Copying copies every field; the equalizer settings are shared, not duplicated.
    class CEntry {
    public:
        virtual ~CEntry() = default;

        const std::u16string& GetSource() const { return m_source; }
        void SetSource(std::u16string source) { m_source = std::move(source); }
        const std::u16string& GetTitle() const { return m_title; }
        void SetTitle(std::u16string title) { m_title = std::move(title); }
        const std::u16string& GetArtist() const { return m_artist; }
        void SetArtist(std::u16string artist) { m_artist = std::move(artist); }
        // Milliseconds.
        std::int32_t GetLength() const { return m_length; }
        void SetLength(std::int32_t length) { m_length = length; }
        // The engine found no usable audio in the source.
        bool IsUnusable() const { return m_unusable; }
        void SetUnusable(bool unusable) { m_unusable = unusable; }
        // Seconds of silence before the track; kStandardPause for the standard pause.
        double GetPause() const { return m_pause; }
        void SetPause(double pause) { m_pause = pause; }
        // The stored settings only while the entry belongs to a playlist of a build with the
        // per-track equalizer; none otherwise, even when settings are stored.
        vanto::P<CEqualizerData> GetEqualizer() const {
            return m_equalizerShown ? m_equalizer : nullptr;
        }
        void SetEqualizer(vanto::P<CEqualizerData> equalizer) {
            m_equalizer = std::move(equalizer);
        }

    private:
        friend class CPlaylist;

        std::u16string m_source;
        std::u16string m_title;
        std::u16string m_artist;
        std::int32_t m_length = 0;
        bool m_unusable = false;
        vanto::P<CEqualizerData> m_equalizer;
        double m_pause = 0.0;
        // Set by the playlist that holds the entry.
        bool m_equalizerShown = false;
    };

    // perTrackEqualizer: the build's per-track equalizer is on (the entries then answer their
    // settings).
    explicit CPlaylist(bool perTrackEqualizer) : m_perTrackEqualizer(perTrackEqualizer) {}
    virtual ~CPlaylist() = default;
    CPlaylist(const CPlaylist&) = delete;
    CPlaylist& operator=(const CPlaylist&) = delete;

    // A copy of entry before position (-1 or count: appended); its index.
    virtual std::int32_t InsertEntry(const CEntry& entry, std::int32_t position);
    // Later entries move up by one.
    virtual void RemoveEntry(std::int32_t index);
    // A removal of from, then an insertion at to (counted after the removal).
    virtual void MoveEntry(std::int32_t from, std::int32_t to);
    // Removes, from the last to the first, every entry whose source has no usable audio.
    virtual void RemoveUnusableEntries();
    // Puts the entries in a random order (seeded by the current time); calls no insert or
    // remove.
    virtual void Shuffle();
    // The sound of entry index as the engine reads it.
    virtual vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t index) = 0;
    // Hands the entries' equalizer settings on; nothing here.
    virtual void ApplyEqualizers() {}

    virtual void SetNormalization(std::int32_t mode, double volume);
    virtual bool IsNormalizationEnabled() const { return m_normalizeMode > 0; }
    virtual std::int32_t GetNormalizationMode() const { return m_normalizeMode; }
    // Decibels.
    virtual double GetNormalizationVolume() const { return m_normalizeVolume; }
    // The standard mode gives every entry the standard pause, no pauses gives every entry 0;
    // each track's own leaves the entries' pauses as they are.
    virtual void SetPauseMode(std::int32_t mode);
    virtual std::int32_t GetPauseMode() const { return m_pauseMode; }

    virtual CEntry& GetEntry(std::int32_t index) { return m_entries[index]; }
    virtual const CEntry& GetEntry(std::int32_t index) const { return m_entries[index]; }
    virtual std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }

protected:
    // A random order of count entries (seeded by the current time): entry order[i] goes to i.
    static std::vector<std::int32_t> ShuffledOrder(std::int32_t count);
    // Puts the entries in the order; calls no insert or remove.
    void Reorder(const std::vector<std::int32_t>& order);
    // Keeps the pause mode without touching any entry's pause.
    void StorePauseMode(std::int32_t mode) { m_pauseMode = mode; }

private:
    const bool m_perTrackEqualizer;
    std::int32_t m_normalizeMode = kNormalizeAutomatic;
    std::int32_t m_pauseMode = kPauseStandard;
    double m_normalizeVolume = 89.0;
    std::vector<CEntry> m_entries;
};
