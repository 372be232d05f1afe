// The naming of ripped files and folders: flags and pattern, placeholders, expansion and the
// validity rules.
#include "kelvad/rip/RipNaming.h"

#include <array>

#include "kelvad/rip/RipAudioContext.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/win32/StandardFolders.h"

namespace {

constexpr const char16_t* kSectionNaming = u"CRipAudioContext";
constexpr std::uint32_t kFeatureCustomNaming = 71;

struct SPlaceholder {
    const char16_t* text;
    const char16_t* key;
    const char16_t* english;
};

// The position of an entry is the index GetPlaceholder takes. ExpandPattern has its own list of
// these texts, so a new entry must be added there too.
constexpr std::array<SPlaceholder, 14> kPlaceholders{{
    {u"%ARTIST%", u"CRipAudioContext.Placeholder.Artist", u"Artist"},
    {u"%ALBUMARTIST%", u"CRipAudioContext.Placeholder.AlbumArtist", u"Album Artist"},
    {u"%ALBUM%", u"CRipAudioContext.Placeholder.Album", u"Album"},
    {u"%TRACK%", u"CRipAudioContext.Placeholder.TrackNumber", u"Track Number"},
    {u"%TRACKCOUNT%", u"CRipAudioContext.Placeholder.TrackCount", u"Track Count"},
    {u"%EXT%", u"CRipAudioContext.Placeholder.Extension", u"Extension"},
    {u"%TITLE%", u"CRipAudioContext.Placeholder.Title", u"Title"},
    {u"%GENRE%", u"CRipAudioContext.Placeholder.Genre", u"Genre"},
    {u"%YEAR%", u"CRipAudioContext.Placeholder.Year", u"Year"},
    {u"%BITRATE%", u"CRipAudioContext.Placeholder.Bitrate", u"Bitrate"},
    {u"%SAMPLERATE%", u"CRipAudioContext.Placeholder.Samplerate", u"Samplerate"},
    {u"%READSPEED%", u"CRipAudioContext.Placeholder.ReadSpeed", u"Read speed"},
    {u"%CHANNELS%", u"CRipAudioContext.Placeholder.Channel", u"Channel"},
    {u"%QUALITY%", u"CRipAudioContext.Placeholder.Quality", u"Quality"},
}};

// Takes the forbidden characters out of a tag value before it enters the pattern, so that a title
// such as "Side A/B" cannot add a folder level; it becomes "Side AB".
std::u16string cleanValue(const std::u16string& value) {
    return CRipAudioContext::SanitizeName(value, u"", true);
}

// The expanded pattern split after its last "\" or "/": folder part (with that character)
// and file part.
std::pair<std::u16string, std::u16string> splitExpanded(const std::u16string& expanded) {
    const std::size_t last = expanded.find_last_of(u"\\/");
    if (last == std::u16string::npos) {
        return {std::u16string(), expanded};
    }
    return {expanded.substr(0, last + 1), expanded.substr(last + 1)};
}

}  // namespace

std::u16string replaceAllText(std::u16string text, std::u16string_view pattern,
                              std::u16string_view value) {
    // An empty pattern would be found at each position and the loop below would never end.
    if (pattern.empty()) {
        return text;
    }
    std::size_t position = text.find(pattern);
    while (position != std::u16string::npos) {
        text.replace(position, pattern.size(), value);
        // The search goes on behind the inserted value, so a value that itself holds the pattern
        // is not replaced again.
        position = text.find(pattern, position + value.size());
    }
    return text;
}

std::u16string decimalText(std::int64_t value, std::size_t minDigits) {
    // The sign stays out of the digits, so the zeros go between it and the number: -5 with
    // minDigits 2 gives "-05".
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::u16string text(digits.begin(), digits.end());
    if (text.size() < minDigits) {
        text.insert(0, minDigits - text.size(), u'0');
    }
    return value < 0 ? u"-" + text : text;
}

std::u16string xdgMusicFolder() {
    const std::string folder = vanto::win32::userDir("MUSIC");
    std::u16string path = vanto::String(folder.c_str()).toStdU16String();
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    return path;
}

// Has to run before LoadNamingOptionString, which depends on these flags. With nothing stored only
// the track number is on, which gives the pattern "%TRACK% %TITLE%".
void CRipAudioContext::LoadNamingFlags() {
    IRipSettingsHost& host = *m_host;
    m_fileAutoNumber = host.GetProfileInt(kSectionNaming, u"FileAutoNumber", 1) != 0;
    m_fileAutoAlbum = host.GetProfileInt(kSectionNaming, u"FileAutoAlbum", 0) != 0;
    m_fileAutoArtist = host.GetProfileInt(kSectionNaming, u"FileAutoArtist", 0) != 0;
    m_folderAutoAlbum = host.GetProfileInt(kSectionNaming, u"FolderAutoAlbum", 0) != 0;
    m_folderAutoArtist = host.GetProfileInt(kSectionNaming, u"FolderAutoArtist", 0) != 0;
    // Without the feature a stored flag is ignored but left in the settings, so a later load with
    // the feature enabled honours it again.
    m_customNaming = host.IsFeatureEnabled(kFeatureCustomNaming) &&
                     host.GetProfileInt(kSectionNaming, u"CustomNaming", 0) != 0;
}

void CRipAudioContext::LoadNamingOptionString() {
    const std::u16string pattern = BuildDefaultPattern();
    m_namingOptionString =
        m_customNaming ? m_host->GetProfileString(kSectionNaming, u"NamingOptionString", pattern)
                       : pattern;
}

void CRipAudioContext::WriteNamingFlag(const char16_t* key, bool on) {
    m_host->WriteProfileInt(kSectionNaming, key, on ? 1 : 0);
}

void CRipAudioContext::SetFileAutoNumber(bool on) {
    m_fileAutoNumber = on;
    WriteNamingFlag(u"FileAutoNumber", on);
}

void CRipAudioContext::SetFileAutoAlbum(bool on) {
    m_fileAutoAlbum = on;
    WriteNamingFlag(u"FileAutoAlbum", on);
}

void CRipAudioContext::SetFileAutoArtist(bool on) {
    m_fileAutoArtist = on;
    WriteNamingFlag(u"FileAutoArtist", on);
}

void CRipAudioContext::SetFolderAutoAlbum(bool on) {
    m_folderAutoAlbum = on;
    WriteNamingFlag(u"FolderAutoAlbum", on);
}

void CRipAudioContext::SetFolderAutoArtist(bool on) {
    m_folderAutoArtist = on;
    WriteNamingFlag(u"FolderAutoArtist", on);
}

void CRipAudioContext::SetCustomNaming(bool on) {
    // Without the feature a request to switch on is stored as 0. The pattern in use stays until
    // SetNamingOptionString or LoadNamingOptionString sets it anew.
    m_customNaming = on && m_host->IsFeatureEnabled(kFeatureCustomNaming);
    WriteNamingFlag(u"CustomNaming", m_customNaming);
}

// Without custom naming the argument is not used, so a call after a flag setter brings the pattern
// up to date; a stored custom pattern is left as it is.
void CRipAudioContext::SetNamingOptionString(const std::u16string& pattern) {
    if (m_customNaming) {
        m_namingOptionString = pattern;
        m_host->WriteProfileString(kSectionNaming, u"NamingOptionString", pattern);
    } else {
        m_namingOptionString = BuildDefaultPattern();
    }
}

// Each file part is preceded by the separator that the part before it left behind, so the first
// one has none. With all five flags on the result is "%ALBUMARTIST%\%ALBUM%\%TRACK%
// %ARTIST%_%ALBUM%_%TITLE%"; with none it is "%TITLE%".
std::u16string CRipAudioContext::BuildDefaultPattern() const {
    std::u16string pattern;
    std::u16string separator;
    if (m_folderAutoArtist) {
        pattern += u"%ALBUMARTIST%\\";
    }
    if (m_folderAutoAlbum) {
        pattern += u"%ALBUM%\\";
    }
    if (m_fileAutoNumber) {
        pattern += u"%TRACK%";
        separator = u" ";
    }
    if (m_fileAutoArtist) {
        pattern += separator + u"%ARTIST%";
        separator = u"_";
    }
    if (m_fileAutoAlbum) {
        pattern += separator + u"%ALBUM%";
        separator = u"_";
    }
    return pattern + separator + u"%TITLE%";
}

void CRipAudioContext::EnsurePlaceholders() {
    // The list is filled once, so the labels keep the language of the first call. Until then the
    // count is 0 and both accessors below throw for every index.
    if (!m_placeholders.empty()) {
        return;
    }
    for (const SPlaceholder& placeholder : kPlaceholders) {
        m_placeholders.emplace_back(placeholder.text, Text(placeholder.key, placeholder.english));
    }
}

std::u16string CRipAudioContext::GetPlaceholder(std::int32_t index) const {
    if (index < 0 || index >= GetPlaceholderCount()) {
        throw vanto::CInvalidArgError(vanto::String("index"),
                                      vanto::String("CRipAudioContext::GetPlaceholder"));
    }
    return m_placeholders[static_cast<std::size_t>(index)].first;
}

std::u16string CRipAudioContext::GetPlaceholderLabel(std::int32_t index) const {
    if (index < 0 || index >= GetPlaceholderCount()) {
        throw vanto::CInvalidArgError(vanto::String("index"),
                                      vanto::String("CRipAudioContext::GetPlaceholderLabel"));
    }
    return m_placeholders[static_cast<std::size_t>(index)].second;
}

// Matching is case-sensitive, and unknown placeholders stay in the text as they are. The closing
// percent sign keeps "%TRACK%" from matching inside "%TRACKCOUNT%".
std::u16string CRipAudioContext::ExpandPattern(const std::u16string& pattern,
                                               std::int32_t index) const {
    // Without a track at index (no disc bound yet, as the options preview may ask) the track
    // values are the album artist and an empty title.
    const bool hasTrack = index >= 0 && index < GetTrackCount();
    const std::u16string artist = hasTrack ? GetTrackArtist(index) : m_albumArtist;
    const std::u16string title = hasTrack ? GetTrackTitle(index) : std::u16string();
    std::u16string extension = GetFormatExtension(GetEffectiveFormat());
    // A dot left here would turn into "_" when the name is made valid.
    if (!extension.empty() && extension.front() == u'.') {
        extension.erase(0, 1);
    }

    std::u16string text = pattern;
    text = replaceAllText(text, u"%ARTIST%", cleanValue(artist));
    text = replaceAllText(text, u"%ALBUMARTIST%", cleanValue(m_albumArtist));
    text = replaceAllText(text, u"%ALBUM%", cleanValue(m_album));
    // The index counts from 0, track numbers from 1: index 0 gives "01", index 99 gives "100".
    text = replaceAllText(text, u"%TRACK%", decimalText(index + 1, 2));
    text = replaceAllText(text, u"%TRACKCOUNT%", decimalText(GetTrackCount(), 2));
    text = replaceAllText(text, u"%EXT%", extension);
    text = replaceAllText(text, u"%TITLE%", cleanValue(title));
    text = replaceAllText(text, u"%GENRE%", cleanValue(m_genre));
    text = replaceAllText(text, u"%YEAR%", cleanValue(m_year));
    text = replaceAllText(text, u"%BITRATE%", decimalText(GetEffectiveBitrate() / 1000));
    text = replaceAllText(text, u"%SAMPLERATE%", decimalText(GetEffectiveSampleRate()));
    text = replaceAllText(text, u"%READSPEED%", FormatReadSpeed(m_readSpeed));
    text = replaceAllText(text, u"%CHANNELS%", FormatChannels(GetEffectiveChannels()));
    text = replaceAllText(text, u"%QUALITY%", FormatQuality(m_quality));
    return text;
}

// The first track decides the folder for the whole disc, even when the folder part of the pattern
// holds a track value such as %ARTIST%. For example "%ALBUMARTIST%\%ALBUM%\%TRACK%" with "Ann" and
// "Blue" gives "Ann/Blue/".
std::u16string CRipAudioContext::GetRelativeFolder() const {
    std::u16string folder = splitExpanded(ExpandPattern(m_namingOptionString, 0)).first;
    // Both "\" and "/" of the pattern separate levels; the values cannot hold either.
    folder = replaceAllText(folder, u"/", u"\\");
    // Backslashes are kept here as level marks; a "/" would become "_", which is why it had to be
    // changed to "\" first.
    folder = MakeValidPathPart(folder, false, true);
    // The levels joined with this system's separator; empty levels are dropped, so that an
    // empty album artist does not make an empty folder name.
    std::u16string relative;
    std::size_t start = 0;
    // With an empty album artist, "\Blue\" splits into an empty level and "Blue", so the result is
    // "Blue/".
    while (start < folder.size()) {
        std::size_t end = folder.find(u'\\', start);
        if (end == std::u16string::npos) {
            end = folder.size();
        }
        const std::u16string level = SanitizeName(folder.substr(start, end - start), u"_", true);
        if (!level.empty()) {
            relative += level + u"/";
        }
        start = end + 1;
    }
    return relative;
}

// Expands the whole pattern again for this track and drops the folder part, which
// GetRelativeFolder supplies. A dot in the file part, such as one typed before %EXT%, becomes "_".
std::u16string CRipAudioContext::GetOutputFileName(std::int32_t index) const {
    return MakeValidPathPart(splitExpanded(ExpandPattern(m_namingOptionString, index)).second, true,
                             false);
}

// Dots are replaced anywhere, not just at the end: "Vol. 1" becomes "Vol_ 1" with "_" and "Vol 1"
// with an empty replacement. Text made only of spaces comes back empty.
std::u16string CRipAudioContext::SanitizeName(const std::u16string& text,
                                              const std::u16string& replacement,
                                              bool includeBackslash) {
    std::u16string result = text;
    if (includeBackslash) {
        result = replaceAllText(result, u"\\", replacement);
    }
    for (const char16_t* forbidden : {u"/", u":", u"*", u"?", u"\"", u"<", u">", u"|", u"."}) {
        result = replaceAllText(result, forbidden, replacement);
    }
    // A pass takes at most one space from either end, so it repeats until nothing changes: "  a "
    // becomes " a", then "a". Emptiness is tested before each access because a removal may have
    // taken the last character.
    bool changed = true;
    while (changed) {
        changed = false;
        if (!result.empty() && result.back() == u'.') {
            result.pop_back();
            changed = true;
        }
        if (!result.empty() && result.back() == u' ') {
            result.pop_back();
            changed = true;
        }
        if (!result.empty() && result.front() == u' ') {
            result.erase(0, 1);
            changed = true;
        }
    }
    return result;
}

// pathMode also removes the spaces around backslashes. It has an effect only with includeBackslash
// false, since otherwise no backslash is left.
std::u16string CRipAudioContext::MakeValidPathPart(const std::u16string& text,
                                                   bool includeBackslash, bool pathMode) {
    std::u16string result = SanitizeName(text, u"_", includeBackslash);
    if (pathMode) {
        std::u16string previous;
        while (previous != result) {
            previous = result;
            result = replaceAllText(result, u" \\", u"\\");
            result = replaceAllText(result, u"\\ ", u"\\");
        }
    }
    return result;
}
