/*
 * Keeps the state of a rip: the bound disc and its tracks, the album texts and the output
 * settings. SetDisc fills the tracks and resets the texts for a new disc, after which the getters
 * and setters work on them by list index. The settings hold what the user chose, and the
 * GetEffective methods derive from them, at each call, what the encoders reported by the host can
 * really write. Load and Save move the chosen values between the members and the host's profile,
 * and the Format methods turn values into display text.
 */
#include "kelvad/rip/RipAudioContext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/rip/RipNaming.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace {

// Load and Save share these section names; a changed one makes settings stored earlier
// unreachable.
constexpr const char16_t* kSectionLocation = u"OutLocation";
constexpr const char16_t* kSectionFormat = u"OutFormat";
constexpr const char16_t* kSectionRead = u"ReadOptions";
constexpr const char16_t* kSectionPlaylist = u"CreatePlaylist";

std::u16string lower(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()))
        .toLowerCase()
        .toStdU16String();
}

std::u16string upper(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()))
        .toUpperCase()
        .toStdU16String();
}

// Whether both discs have the same tracks at the same places.
bool sameTrackLayout(vorx::IAudioDisc& first, vorx::IAudioDisc& second) {
    // Only the track count, the kind of the first track and each track's number, start and length
    // are compared. Other differences do not make it a different disc.
    const std::int32_t count = first.GetTrackCount();
    if (count != second.GetTrackCount() ||
        first.GetFirstTrackKind() != second.GetFirstTrackKind()) {
        return false;
    }
    for (std::int32_t index = 0; index < count; ++index) {
        const auto a = vorx::Ref<vorx::IAudioDiscTrack>::adopt(first.GetTrackAt(index));
        const auto b = vorx::Ref<vorx::IAudioDiscTrack>::adopt(second.GetTrackAt(index));
        // A track that either disc fails to deliver counts as a difference, so the new disc is
        // then bound.
        if (!a || !b || a->GetNumber() != b->GetNumber() || a->GetStart() != b->GetStart() ||
            a->GetLength() != b->GetLength()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The type is the index into the table: 0 gives the front cover, 20 the publisher logo, and 21 or
// -1 the unknown name. The order is part of the contract and differs from the ID3v2 picture types,
// where 3 is the front cover.
std::u16string GetCoverArtTypeName(std::int32_t type) {
    static constexpr std::array<const char16_t*, 21> kNames{u"COVERARTTYPE_FRONTCOVER",
                                                            u"COVERARTTYPE_BACKCOVER",
                                                            u"COVERARTTYPE_OTHER",
                                                            u"COVERARTTYPE_FILEICON",
                                                            u"COVERARTTYPE_OTHERFILEICON",
                                                            u"COVERARTTYPE_LEAFLETPAGE",
                                                            u"COVERARTTYPE_MEDIA",
                                                            u"COVERARTTYPE_LEADARTIST",
                                                            u"COVERARTTYPE_ARTIST",
                                                            u"COVERARTTYPE_CONDUCTOR",
                                                            u"COVERARTTYPE_BAND",
                                                            u"COVERARTTYPE_COMPOSER",
                                                            u"COVERARTTYPE_LYRICIST",
                                                            u"COVERARTTYPE_RECORDINGLOCATION",
                                                            u"COVERARTTYPE_DURINGRECORDING",
                                                            u"COVERARTTYPE_DURINGPERFORMANCE",
                                                            u"COVERARTTYPE_MOVIESCREENCAPTURE",
                                                            u"COVERARTTYPE_COLOUREDFISH",
                                                            u"COVERARTTYPE_ILLUSTRATION",
                                                            u"COVERARTTYPE_BANDLOGO",
                                                            u"COVERARTTYPE_PUBLISHERLOGO"};
    if (type < 0 || type >= static_cast<std::int32_t>(kNames.size())) {
        return u"COVERARTTYPE_UNKNOWN";
    }
    return kNames[static_cast<std::size_t>(type)];
}

CRipAudioContext::CRipAudioContext(std::shared_ptr<IRipSettingsHost> host)
    : m_host(std::move(host)) {}

void CRipAudioContext::SetDisc(vorx::IAudioDisc* disc) {
    // The engine makes new objects at every reading: one with the same tracks at the same
    // places is the disc bound already, which is kept.
    if (disc != m_disc.get() && !(disc && m_disc && sameTrackLayout(*disc, *m_disc))) {
        // Null also comes here when a disc was bound: the tracks go, BuildTrackList adds none and
        // the texts return to their defaults. Null after null changes nothing, as the pointers are
        // equal.
        ClearTracks();
        m_disc = vorx::Ref<vorx::IAudioDisc>::share(disc);
        BuildTrackList();
        // The lookup mark and the texts below belong to the previous disc. When the same disc is
        // read again this block is skipped, so texts the user has edited survive.
        m_lookupDone = false;
        m_album = Text(u"CSelectTracksPage.DefaultAlbumName", u"unknown Album");
        m_albumArtist = Text(u"CSelectTracksPage.DefaultAlbumArtist", u"unknown Artist");
        m_coverArtPath.clear();
        m_genre.clear();
        m_year.clear();
        LoadNamingFlags();
        LoadNamingOptionString();
    }
    EnsurePlaceholders();
}

// Starts from an empty list, so calling it again for the same disc does not double the tracks. It
// does replace the track objects, and edited titles with them.
void CRipAudioContext::BuildTrackList() {
    ClearTracks();
    if (!m_disc) {
        return;
    }
    // By position; audio before track 1, listed as track 0, is no track of its own.
    const std::int32_t count = m_disc->GetTrackCount();
    const std::u16string pattern = Text(u"RipAudioContext.DefaultTrackFilename", u"Track %NUM%");
    for (std::int32_t index = 0; index < count; ++index) {
        const auto track = vorx::Ref<vorx::IAudioDiscTrack>::adopt(m_disc->GetTrackAt(index));
        if (!track || track->GetNumber() < 1 || !track->IsListedForRipping()) {
            continue;
        }
        // The number in the default title is the place in the list, not the track number on the
        // disc: if track 2 is not listed for ripping, track 3 gets the number 2. It has to be
        // worked out before push_back raises the count.
        const std::u16string title =
            replaceAllText(pattern, u"%NUM%", decimalText(GetTrackCount() + 1));
        m_tracks.push_back(std::make_unique<CRipAudioTrack>(track.get(), title));
    }
}

// The index is the place in the list from 0, not the disc's track number. Although the method is
// const, the track it returns can be changed, which the setters below use. The reference holds
// until the list is cleared or rebuilt.
CRipAudioTrack& CRipAudioContext::GetTrack(std::int32_t index) const {
    if (index < 0 || index >= GetTrackCount()) {
        throw vanto::CInvalidArgError(vanto::String("index"),
                                      vanto::String("CRipAudioContext::GetTrack"));
    }
    return *m_tracks[static_cast<std::size_t>(index)];
}

// An empty artist is not filled in but answered with the album artist, so a later change of the
// album artist shows on these tracks too.
std::u16string CRipAudioContext::GetTrackArtist(std::int32_t index) const {
    const std::u16string artist = GetTrack(index).GetArtist();
    return artist.empty() ? m_albumArtist : artist;
}

// Returns the title after MakeValidPathPart, so it can differ from the text given to
// SetTrackTitle. The track itself keeps the text unchanged.
std::u16string CRipAudioContext::GetTrackTitle(std::int32_t index) const {
    return MakeValidPathPart(GetTrack(index).GetTitle(), true, false);
}

void CRipAudioContext::SetTrackArtist(std::int32_t index, const std::u16string& artist) {
    GetTrack(index).SetArtist(artist);
}

void CRipAudioContext::SetTrackTitle(std::int32_t index, const std::u16string& title) {
    GetTrack(index).SetTitle(title);
}

// Lowers the whole text, then raises the first character and each one that follows a separator:
// "hello (LIVE) world-wide" becomes "Hello (Live) World-Wide". An apostrophe is no separator, so
// "DON'T" becomes "Don't". Names written in capitals lose them.
std::u16string CRipAudioContext::Capitalize(const std::u16string& text) {
    if (text.empty()) {
        return text;
    }
    std::u16string result = lower(text);
    const auto upperAt = [&result](std::size_t position) {
        result.replace(position, 1, upper(result.substr(position, 1)));
    };
    upperAt(0);
    static constexpr std::u16string_view kSeparators = u"\r\n [(+-*#";
    std::size_t position = result.find_first_of(kSeparators);
    while (position != std::u16string::npos) {
        // A separator at the end has no character after it to raise.
        if (position + 1 < result.size()) {
            upperAt(position + 1);
        }
        // Goes on right behind the separator, so in " (" the bracket is found as well and the
        // letter after it is raised.
        position = result.find_first_of(kSeparators, position + 1);
    }
    return result;
}

void CRipAudioContext::CapitalizeAll() {
    m_album = Capitalize(m_album);
    m_albumArtist = Capitalize(m_albumArtist);
    for (const auto& track : m_tracks) {
        // An empty artist stays empty, so GetTrackArtist still falls back to the album artist,
        // which was capitalized above.
        track->SetArtist(Capitalize(track->GetArtist()));
        track->SetTitle(Capitalize(track->GetTitle()));
        // The album's names go into the files from the tags: they follow the album's texts,
        // or the folder would say one thing and the files' tags another.
        CTagMap& tags = track->GetTags();
        for (const char16_t* const key : {u"albumtitle", u"albumartist"}) {
            const auto found = tags.find(key);
            // Only tags that are already there are changed; none is added.
            if (found != tags.end()) {
                found->second = Capitalize(found->second);
            }
        }
    }
}

// WMA and MP3 depend on what the host finds on the system, and an empty MP3 catalogue means no
// encoder. APE is never available for writing. Any other number counts as available, even one that
// names no format.
bool CRipAudioContext::IsFormatAvailable(std::int32_t format) const {
    switch (format) {
        case kRipFormatWma:
            return m_host->IsWmaWriterAvailable();
        case kRipFormatMp3:
            return !m_host->Mp3Formats().empty();
        case kRipFormatApe:
            return false;
        default:
            return true;
    }
}

// WMA and MP3 stand in for each other, and WAV is the last resort: with MP3 chosen and only the
// WMA writer present the result is WMA, with neither it is WAV. APE becomes FLAC, which is
// lossless too. m_format is not changed, so the user's choice takes effect again once its encoder
// is there.
std::int32_t CRipAudioContext::GetEffectiveFormat() const {
    const bool wma = IsFormatAvailable(kRipFormatWma);
    const bool mp3 = IsFormatAvailable(kRipFormatMp3);
    switch (m_format) {
        case kRipFormatWma:
            return wma ? kRipFormatWma : (mp3 ? kRipFormatMp3 : kRipFormatWav);
        case kRipFormatMp3:
            return mp3 ? kRipFormatMp3 : (wma ? kRipFormatWma : kRipFormatWav);
        case kRipFormatApe:
            return kRipFormatFlac;
        default:
            return m_format;
    }
}

// Null when the choice by bitrate finds no entry. The pointer goes into the host's catalogue, so
// use it at once and do not keep it.
const SMp3CatalogueEntry* CRipAudioContext::ChosenMp3Format() const {
    const Mp3Catalogue& formats = m_host->Mp3Formats();
    const int index = chooseMP3FormatIn(formats, m_bitrate);
    return index >= 0 ? &formats[static_cast<std::size_t>(index)] : nullptr;
}

// For MP3 the rate comes from the catalogue entry picked by the bitrate, and the stored
// m_sampleRate has no effect. This also holds when MP3 only stands in for WMA. 0 means that no
// entry was found.
std::int32_t CRipAudioContext::GetEffectiveSampleRate() const {
    if (GetEffectiveFormat() != kRipFormatMp3) {
        return m_sampleRate;
    }
    const SMp3CatalogueEntry* const format = ChosenMp3Format();
    return format ? static_cast<std::int32_t>(format->format.nSamplesPerSec) : 0;
}

// Follows the same rule as the sample rate, and both read the same catalogue entry, so the two
// values fit together.
std::int32_t CRipAudioContext::GetEffectiveChannels() const {
    if (GetEffectiveFormat() != kRipFormatMp3) {
        return m_channels;
    }
    const SMp3CatalogueEntry* const format = ChosenMp3Format();
    return format ? static_cast<std::int32_t>(format->format.nChannels) : 0;
}

// For MP3 this is the rate of the entry found, which need not equal the stored m_bitrate.
std::int32_t CRipAudioContext::GetEffectiveBitrate() const {
    if (GetEffectiveFormat() != kRipFormatMp3) {
        return m_bitrate;
    }
    const SMp3CatalogueEntry* const format = ChosenMp3Format();
    return format ? format->BitRate() : 0;
}

// Appends to the list without clearing it, so the caller passes an empty one to get just these
// rates.
void CRipAudioContext::GetAvailableBitrates(std::vector<std::int32_t>& list) const {
    switch (GetEffectiveFormat()) {
        case kRipFormatMp3: {
            // Catalogue entries can share a bitrate; the set lists each rate once and in rising
            // order.
            std::set<std::int32_t> rates;
            for (const SMp3CatalogueEntry& entry : m_host->Mp3Formats()) {
                rates.insert(entry.BitRate());
            }
            list.insert(list.end(), rates.begin(), rates.end());
            break;
        }
        case kRipFormatOgg: {
            const std::vector<int> rates = vorbisBitrates();
            list.insert(list.end(), rates.begin(), rates.end());
            break;
        }
        case kRipFormatOpus: {
            const std::vector<int> rates = opusBitrates();
            list.insert(list.end(), rates.begin(), rates.end());
            break;
        }
        // Formats without a choice of bitrate here, such as WAV and FLAC, leave the list as it
        // was.
        default:
            break;
    }
}

bool CRipAudioContext::CheckEncoder() const {
    std::vector<std::int32_t> rates;
    GetAvailableBitrates(rates);
    if (rates.empty() && GetEffectiveFormat() == kRipFormatMp3) {
        m_host->ShowError(m_host->ExpandPlaceholders(
            Text(u"CMultiFormatSettings.NoMP3CodecsFoundError",
                 u"%APPNAME% did not find a suitable MP3 codec on your system.\nWithout this "
                 u"pack you can't use this function.\nPlease ensure that either Windows Media "
                 u"Player or any other suitable codec is installed.")));
        return false;
    }
    return true;
}

// Names the format it is given, not the effective one, so APE has a name although it is written as
// FLAC. Only the addition for WAV is translated, and an unknown number gives an empty text.
std::u16string CRipAudioContext::GetFormatName(std::int32_t format) const {
    switch (format) {
        case kRipFormatWav:
            return u"WAV (" + Text(u"CRipAudioContext.Uncompressed", u"uncompressed") + u")";
        case kRipFormatWma:
            return u"WMA (Windows Media Audio)";
        case kRipFormatMp3:
            return u"MP3";
        case kRipFormatFlac:
            return u"FLAC (Free Lossless Audio Codec)";
        case kRipFormatOgg:
            return u"OGG Vorbis";
        case kRipFormatOpus:
            return u"OPUS";
        case kRipFormatApe:
            return u"APE (Monkey's Audio)";
        default:
            return {};
    }
}

// The format number is the index, so the order has to match the kRipFormat constants. 0 gives
// ".wav", 6 gives ".ape", and 7 or a negative number gives an empty text.
std::u16string CRipAudioContext::GetFormatExtension(std::int32_t format) {
    static constexpr std::array<const char16_t*, 7> kExtensions{
        u".wav", u".wma", u".mp3", u".flac", u".ogg", u".opus", u".ape"};
    if (format < 0 || format >= static_cast<std::int32_t>(kExtensions.size())) {
        return {};
    }
    return kExtensions[static_cast<std::size_t>(format)];
}

std::u16string CRipAudioContext::FormatBitrate(std::int32_t bitsPerSecond) const {
    // Whole kilobits of 1000 bits, cut off rather than rounded: 192000 shows as 192 and 127999 as
    // 127.
    return replaceAllText(Text(u"CRipAudioContext.BitrateValue", u"%BITRATE% kBit/s"), u"%BITRATE%",
                          decimalText(bitsPerSecond / 1000));
}

std::u16string CRipAudioContext::FormatChannels(std::int32_t count) const {
    if (count == 1) {
        return Text(u"CRipAudioContext.Channels.Mono", u"Mono");
    }
    if (count == 2) {
        return Text(u"CRipAudioContext.Channels.Stereo", u"Stereo");
    }
    // Other counts have no text, among them the 0 that GetEffectiveChannels returns when there is
    // no MP3 entry.
    return {};
}

std::u16string CRipAudioContext::FormatSampleRate(std::int32_t hz) const {
    return replaceAllText(Text(u"CRipAudioContext.SampleRateValue", u"%RATE% Hz"), u"%RATE%",
                          decimalText(hz));
}

// 0.9 gives "0.9" and 0.57 gives "0.6".
std::u16string CRipAudioContext::FormatQuality(double quality) {
    // Fixed notation with one decimal, whatever the process locale says.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), quality,
                                      std::chars_format::fixed, 1);
    // to_chars writes no terminating null, so result.ptr marks the end. The characters are ASCII
    // and widen one by one to UTF-16.
    return std::u16string(buffer.data(), result.ptr);
}

std::u16string CRipAudioContext::FormatReadSpeed(std::int32_t speed) const {
    // 0 is also the value Load takes when no speed is stored, so Auto is the default.
    if (speed == 0) {
        return Text(u"CRipAudioContext.ReadSpeed.Auto", u"Auto");
    }
    return decimalText(speed) + u" x";
}

// True for an empty text as well, so a caller that needs a number has to test for that separately.
// Signs, spaces and digits outside ASCII give false.
bool CRipAudioContext::IsAllDigits(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Prefers MP3, then WMA, then WAV, which needs no encoder from the system. Load uses the result
// only when no file type is stored.
std::int32_t CRipAudioContext::DefaultFormat() const {
    if (IsFormatAvailable(kRipFormatMp3)) {
        return kRipFormatMp3;
    }
    return IsFormatAvailable(kRipFormatWma) ? kRipFormatWma : kRipFormatWav;
}

void CRipAudioContext::Load() {
    IRipSettingsHost& host = *m_host;
    m_outputPath = host.GetProfileString(kSectionLocation, u"Path", u"");
    if (m_outputPath.empty()) {
        m_outputPath = host.MusicFolder();
    }
    // Completes the path with a separator, so that names can be appended directly: "C:/Music"
    // becomes "C:/Music/". A path that ends in a backslash is left as it is.
    if (m_outputPath.empty() || (m_outputPath.back() != u'/' && m_outputPath.back() != u'\\')) {
        m_outputPath += u'/';
    }
    m_format = host.GetProfileInt(kSectionFormat, u"FileType", DefaultFormat());
    m_sampleRate = host.GetProfileInt(kSectionFormat, u"SampleRate", 44100);
    m_channels = host.GetProfileInt(kSectionFormat, u"Channels", 2);
    // The profile holds whole percent while the member holds a fraction: the default of 90 becomes
    // 0.9.
    m_quality = host.GetProfileInt(kSectionFormat, u"Quality", 90) / 100.0;
    m_bitrate = host.GetProfileInt(kSectionFormat, u"Bitrate", 192000);
    m_readSpeed = host.GetProfileInt(kSectionRead, u"Speed", 0);
    m_playlistExtension = host.GetProfileString(kSectionPlaylist, u"Extension", u"");
}

// Writes the chosen values, not the effective ones. A missing encoder therefore does not replace
// the user's format in the profile.
void CRipAudioContext::Save() {
    IRipSettingsHost& host = *m_host;
    host.WriteProfileString(kSectionLocation, u"Path", m_outputPath);
    host.WriteProfileInt(kSectionFormat, u"FileType", m_format);
    host.WriteProfileInt(kSectionFormat, u"SampleRate", m_sampleRate);
    host.WriteProfileInt(kSectionFormat, u"Channels", m_channels);
    // Truncated to whole percent; the small margin keeps fractions such as 0.57, whose binary
    // form lies just below, from losing a percent.
    const double percent = m_quality * 100.0;
    // 0.57 * 100.0 gives 56.99999999999999, which alone would be cut to 56; with the margin it
    // becomes 57, and Load turns that back into 0.57. A real fraction is still dropped, so 0.579
    // is stored as 57. copysign gives the margin the sign of the value, so it points away from
    // zero on both sides.
    host.WriteProfileInt(
        kSectionFormat, u"Quality",
        static_cast<std::int32_t>(std::trunc(percent + std::copysign(1e-6, percent))));
    host.WriteProfileInt(kSectionFormat, u"Bitrate", m_bitrate);
    host.WriteProfileInt(kSectionRead, u"Speed", m_readSpeed);
    host.WriteProfileString(kSectionPlaylist, u"Extension", m_playlistExtension);
}
