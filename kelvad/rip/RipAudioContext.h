#pragma once
// The rip settings: the audio disc they are bound to with its track list, the album data, the
// output settings (stored per project type), the effective encoder values and the naming of
// the ripped files and folders (RipNaming.cpp). One object lives as long as the application;
// the rip pages use it on the GUI thread, the ripping thread reads it while the pages keep
// everything that could change it disabled.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/rip/RipAudioTrack.h"
#include "kelvad/rip/RipSettingsHost.h"
#include "vorx/AudioDisc.h"

// Output format numbers (settings key FileType).
inline constexpr std::int32_t kRipFormatWav = 0;
inline constexpr std::int32_t kRipFormatWma = 1;
inline constexpr std::int32_t kRipFormatMp3 = 2;
inline constexpr std::int32_t kRipFormatFlac = 3;
inline constexpr std::int32_t kRipFormatOgg = 4;
inline constexpr std::int32_t kRipFormatOpus = 5;
inline constexpr std::int32_t kRipFormatApe = 6;

// The tag-map key of a cover picture's role; "COVERARTTYPE_UNKNOWN" outside 0 ... 20.
std::u16string GetCoverArtTypeName(std::int32_t type);

class CRipAudioContext {
public:
    explicit CRipAudioContext(std::shared_ptr<IRipSettingsHost> host);
    CRipAudioContext(const CRipAudioContext&) = delete;
    CRipAudioContext& operator=(const CRipAudioContext&) = delete;

    // Binding to another disc (or to none) rebuilds the track list, resets the album data and
    // reads the naming settings; the same disc again (the same object, or one read anew with
    // the same tracks at the same places) keeps everything the user edited.
    void SetDisc(vorx::IAudioDisc* disc);
    void Reset() { SetDisc(nullptr); }
    vorx::Ref<vorx::IAudioDisc> GetDisc() const { return m_disc; }

    std::int32_t GetTrackCount() const { return static_cast<std::int32_t>(m_tracks.size()); }
    // An index outside the list raises vanto::CInvalidArgError (also for the track accessors).
    CRipAudioTrack& GetTrack(std::int32_t index) const;
    void ClearTracks() { m_tracks.clear(); }
    // The track's artist, else the album artist.
    std::u16string GetTrackArtist(std::int32_t index) const;
    // The title made valid as a file-name part ("_" for forbidden characters).
    std::u16string GetTrackTitle(std::int32_t index) const;
    void SetTrackArtist(std::int32_t index, const std::u16string& artist);
    void SetTrackTitle(std::int32_t index, const std::u16string& title);
    // Capitalises album, album artist and each track's artist and title.
    void CapitalizeAll();
    // Lower case with the first character and each one after "\r\n [(+-*#" upper case.
    static std::u16string Capitalize(const std::u16string& text);

    const std::u16string& GetAlbum() const { return m_album; }
    void SetAlbum(const std::u16string& text) { m_album = text; }
    const std::u16string& GetAlbumArtist() const { return m_albumArtist; }
    void SetAlbumArtist(const std::u16string& text) { m_albumArtist = text; }
    const std::u16string& GetCoverArtPath() const { return m_coverArtPath; }
    void SetCoverArtPath(const std::u16string& text) { m_coverArtPath = text; }
    const std::u16string& GetGenre() const { return m_genre; }
    void SetGenre(const std::u16string& text) { m_genre = text; }
    const std::u16string& GetYear() const { return m_year; }
    void SetYear(const std::u16string& text) { m_year = text; }
    bool IsLookupDone() const { return m_lookupDone; }
    void SetLookupDone(bool done) { m_lookupDone = done; }

    const std::u16string& GetOutputPath() const { return m_outputPath; }
    void SetOutputPath(const std::u16string& path) { m_outputPath = path; }
    std::int32_t GetFormat() const { return m_format; }
    void SetFormat(std::int32_t format) { m_format = format; }
    std::int32_t GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(std::int32_t hz) { m_sampleRate = hz; }
    std::int32_t GetChannels() const { return m_channels; }
    void SetChannels(std::int32_t channels) { m_channels = channels; }
    // A fraction of 1 (0.9 is stored as 90).
    double GetQuality() const { return m_quality; }
    void SetQuality(double quality) { m_quality = quality; }
    std::int32_t GetBitrate() const { return m_bitrate; }
    void SetBitrate(std::int32_t bitsPerSecond) { m_bitrate = bitsPerSecond; }
    std::int32_t GetReadSpeed() const { return m_readSpeed; }
    void SetReadSpeed(std::int32_t speed) { m_readSpeed = speed; }
    const std::u16string& GetPlaylistExtension() const { return m_playlistExtension; }
    void SetPlaylistExtension(const std::u16string& extension) { m_playlistExtension = extension; }

    // What a rip uses: WMA and MP3 fall back to each other and then to WAV, APE (not offered)
    // to FLAC; with MP3 the codec format chosen for the stored bitrate decides rate, channels
    // and bitrate (0 each when it has none).
    std::int32_t GetEffectiveFormat() const;
    std::int32_t GetEffectiveSampleRate() const;
    std::int32_t GetEffectiveChannels() const;
    std::int32_t GetEffectiveBitrate() const;

    bool IsFormatAvailable(std::int32_t format) const;
    // Appends the bitrates the effective format offers.
    void GetAvailableBitrates(std::vector<std::int32_t>& list) const;
    // False, after an error message, when MP3 is to be ripped but offers no bitrate.
    bool CheckEncoder() const;

    std::u16string GetFormatName(std::int32_t format) const;
    static std::u16string GetFormatExtension(std::int32_t format);
    std::u16string FormatBitrate(std::int32_t bitsPerSecond) const;
    std::u16string FormatChannels(std::int32_t count) const;
    std::u16string FormatSampleRate(std::int32_t hz) const;
    static std::u16string FormatQuality(double quality);
    std::u16string FormatReadSpeed(std::int32_t speed) const;
    static bool IsAllDigits(const std::u16string& text);

    // The output settings from and to the settings of the project type.
    void Load();
    void Save();

    // Naming (RipNaming.cpp). The flag setters store the flag at once; the pattern follows
    // them only through SetNamingOptionString.
    bool GetFileAutoNumber() const { return m_fileAutoNumber; }
    bool GetFileAutoAlbum() const { return m_fileAutoAlbum; }
    bool GetFileAutoArtist() const { return m_fileAutoArtist; }
    bool GetFolderAutoAlbum() const { return m_folderAutoAlbum; }
    bool GetFolderAutoArtist() const { return m_folderAutoArtist; }
    bool IsCustomNaming() const { return m_customNaming; }
    void SetFileAutoNumber(bool on);
    void SetFileAutoAlbum(bool on);
    void SetFileAutoArtist(bool on);
    void SetFolderAutoAlbum(bool on);
    void SetFolderAutoArtist(bool on);
    // Only with feature 71 (custom naming); stores the resulting flag.
    void SetCustomNaming(bool on);
    const std::u16string& GetNamingOptionString() const { return m_namingOptionString; }
    // With custom naming the text becomes the pattern (and is stored); else the pattern is the
    // one the five flags give.
    void SetNamingOptionString(const std::u16string& pattern);
    std::u16string BuildDefaultPattern() const;

    void EnsurePlaceholders();
    std::int32_t GetPlaceholderCount() const {
        return static_cast<std::int32_t>(m_placeholders.size());
    }
    std::u16string GetPlaceholder(std::int32_t index) const;
    std::u16string GetPlaceholderLabel(std::int32_t index) const;

    // The pattern with every placeholder replaced for the track at index.
    std::u16string ExpandPattern(const std::u16string& pattern, std::int32_t index) const;
    // The folder levels of the pattern for the first track, "/"-separated and ending in "/",
    // or empty.
    std::u16string GetRelativeFolder() const;
    std::u16string GetOutputFolder() const { return m_outputPath + GetRelativeFolder(); }
    // The file part of the pattern for the track, without extension.
    std::u16string GetOutputFileName(std::int32_t index) const;

    static std::u16string SanitizeName(const std::u16string& text,
                                       const std::u16string& replacement, bool includeBackslash);
    static std::u16string MakeValidPathPart(const std::u16string& text, bool includeBackslash,
                                            bool pathMode);

private:
    void BuildTrackList();
    void LoadNamingFlags();
    void LoadNamingOptionString();
    void WriteNamingFlag(const char16_t* key, bool on);
    std::int32_t DefaultFormat() const;
    // The MP3 codec format for the stored bitrate; null when there is none.
    const SMp3CatalogueEntry* ChosenMp3Format() const;
    std::u16string Text(const std::u16string& key, const std::u16string& english) const {
        return m_host->Localized(key, english);
    }

    const std::shared_ptr<IRipSettingsHost> m_host;
    vorx::Ref<vorx::IAudioDisc> m_disc;
    std::vector<std::unique_ptr<CRipAudioTrack>> m_tracks;
    std::int32_t m_format = kRipFormatMp3;
    std::int32_t m_sampleRate = 44100;
    std::int32_t m_channels = 2;
    double m_quality = 0.9;
    std::int32_t m_bitrate = 192000;
    std::int32_t m_readSpeed = 0;
    std::u16string m_outputPath;
    bool m_lookupDone = false;
    std::u16string m_album;
    std::u16string m_albumArtist;
    std::u16string m_coverArtPath;
    std::u16string m_genre;
    std::u16string m_year;
    bool m_fileAutoNumber = true;
    bool m_fileAutoAlbum = false;
    bool m_fileAutoArtist = false;
    bool m_folderAutoAlbum = false;
    bool m_folderAutoArtist = false;
    bool m_customNaming = false;
    std::u16string m_namingOptionString;
    std::u16string m_playlistExtension;
    std::vector<std::pair<std::u16string, std::u16string>> m_placeholders;
};
