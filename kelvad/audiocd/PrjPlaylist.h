#pragma once
// The playlist of the current audio-CD project: every entry has one track of the engine's audio
// project at the same index, normalisation and equalizer are filters on the tracks, the pauses
// are the tracks' pauses. What the engine writes is what the playlist shows. GUI thread.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "kelvad/audiocd/Playlist.h"
#include "vorx/AudioTracks.h"
#include "vorx/Project.h"
#include "vorx/SoundStream.h"

// What the project playlist asks of the application.
class IPrjPlaylistHost {
public:
    virtual ~IPrjPlaylistHost() = default;
    // The engine's locator object of a source text (a path or a "file:" locator); none when the
    // text makes none.
    virtual vorx::Ref<vorx::IInterface> MakeEngineUrl(const std::u16string& source) = 0;
    // The plain path that a locator text stands for (other texts as they are).
    virtual std::u16string EngineUrlText(const std::u16string& text) = 0;
    // What the engine knows of the source's audio; none when it holds no audio it can decode.
    virtual vorx::Ref<vorx::IMediaSourceInfo> GetMediaInfo(vorx::IInterface* url) = 0;
    // A new engine filter of the kind ("audio.filter.normalize", "audio.filter.equalizer");
    // none when the engine has no such filter.
    virtual vorx::Ref<vorx::IAudioFilter> CreateAudioFilter(const char* kind, std::int32_t id) = 0;
    // The equalizer settings that an engine equalizer's preset stands for.
    virtual vanto::P<CEqualizerData> MakeEqualizerData(std::int32_t preset) = 0;
    // The source's sound in CD format (two channels, 16 bits, 44.1 kHz); none when the engine
    // makes none.
    virtual vorx::Ref<vorx::ISoundStream> CreateSoundStream(vorx::IInterface* url) = 0;
    // The build's feature bit.
    virtual bool IsFeatureEnabled(std::uint32_t feature) = 0;
    // Reads title and artist of the file at path into them (empty texts: none); raises what
    // the tag reader raises.
    virtual void ReadTags(const std::u16string& path, std::u16string& title,
                          std::u16string& artist) = 0;
    // Run-report entries of a failed tag step.
    virtual void ReportError(const std::u16string& text) = 0;
};

// Raised by InsertEntry when the engine makes no track of the source (or no project is
// attached); nothing was added. The text names the file.
class CPrjPlaylistError : public std::runtime_error {
public:
    explicit CPrjPlaylistError(std::u16string source);
    const std::u16string& source() const { return m_source; }

private:
    std::u16string m_source;
};

class CPrjPlaylist : public CPlaylist {
public:
    static constexpr std::uint32_t kFeatureTags = 83;
    static constexpr std::uint32_t kFeaturePerTrackEqualizer = 43;
    // The pause a new track gets, unless pauses are removed.
    static constexpr double kNewTrackPause = 2.0;

    explicit CPrjPlaylist(IPrjPlaylistHost& host);
    ~CPrjPlaylist() override;

    // Adds an engine track of the entry's source at position (-1 appends) and the entry at the
    // same index; its length, usability, normaliser, pause and (feature 83) tags come from the
    // engine. Raises CPrjPlaylistError when the engine makes no track; a missing normaliser
    // leaves the track without one and writes a run-report entry.
    std::int32_t InsertEntry(const CEntry& entry, std::int32_t position) override;
    void RemoveEntry(std::int32_t index) override;
    void Shuffle() override;
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t index) override;
    void ApplyEqualizers() override;
    void SetNormalization(std::int32_t mode, double volume) override;
    void SetPauseMode(std::int32_t mode) override;

    // Empties the playlist (and the tracks of the previous project, unless project is that one
    // again), then rebuilds the entries from the tracks of project (none: stays empty).
    void SetAudioProject(vorx::Ref<vorx::IAudioComponent> project);
    const vorx::Ref<vorx::IAudioComponent>& GetAudioProject() const { return m_project; }

private:
    // A normaliser at volume; none, with a run-report entry, when the engine has none.
    vorx::Ref<vorx::IAudioFilter> normalizer(double volume);
    // The filters of a track of the kind (any case).
    static void removeFilters(vorx::IAudioTrack& track, const char* kind);
    // Title and artist of the entry from the file's tags; failures go to the run report.
    void readTags(CEntry& entry, const std::u16string& path);

    IPrjPlaylistHost& m_host;
    vorx::Ref<vorx::IAudioComponent> m_project;
};
