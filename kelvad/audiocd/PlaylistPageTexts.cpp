/*
 * Turns playlist values into the strings the page shows, holding no state of its own. Localized
 * strings come through text(), which asks the localizer by key and passes the English default;
 * their numbers are then filled in by formatInts and their named placeholders by replaced. Track
 * lengths, the caption and the track number end in formatInts, while volumes go through volumeText
 * as a finished string. The parameters line is the exception: it is fixed English and is formatted
 * with snprintf.
 */
#include "kelvad/audiocd/PlaylistPageTexts.h"

#include <cstdio>

#include "vanto/core/StringLocalizer.h"

namespace playlistpage {

namespace {

// Each char becomes one UTF-16 unit without decoding, so this fits ASCII such as digits and the
// fixed English report line, not UTF-8 text.
std::u16string widen(const std::string& text) {
    return {text.begin(), text.end()};
}

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not expanded again and the loop ends.
std::u16string replaced(std::u16string text, const std::u16string& placeholder,
                        const std::u16string& value) {
    for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string withContentType(std::u16string text, const std::u16string& contentType) {
    return replaced(std::move(text), u"%CONTENTTYPE%", contentType);
}

// One left-to-right pass: "%02d:%02d" with 3 and 0 gives "03:00". Values beyond the conversions in
// the format are ignored.
std::u16string formatInts(const std::u16string& format, const std::vector<std::int64_t>& values) {
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // "%", an optional "0", digits of the width, "d".
        std::size_t at = i + 1;
        bool zeros = false;
        if (at < format.size() && format[at] == u'0') {
            zeros = true;
            ++at;
        }
        int width = 0;
        // The bound on width keeps it at 999 or less: at 99 one more digit is still taken, at 100
        // none. A longer run of digits then fails the test for "d" and stays as text.
        while (at < format.size() && format[at] >= u'0' && format[at] <= u'9' && width < 100) {
            width = width * 10 + (format[at] - u'0');
            ++at;
        }
        // Only the "%" is copied and i stays on it, so the following characters come out as
        // ordinary text in later rounds. No value is used up.
        if (at >= format.size() || format[at] != u'd' || next >= values.size()) {
            out += format[i];
            continue;
        }
        const std::int64_t value = values[next++];
        std::string digits = std::to_string(value < 0 ? -value : value);
        // Zeros go between the sign and the digits, with one place kept for the sign: -5 in "%03d"
        // becomes "05" here and "-05" below.
        if (value < 0 && zeros) {
            while (digits.size() + 1 < static_cast<std::size_t>(width)) {
                digits.insert(digits.begin(), '0');
            }
        }
        if (value < 0) {
            digits.insert(digits.begin(), '-');
        }
        // Pads positive numbers, and negative ones with spaces in front of the sign: -5 in "%4d"
        // gives two spaces and "-5". A number wider than the width is kept whole.
        while (digits.size() < static_cast<std::size_t>(width)) {
            digits.insert(digits.begin(), zeros ? '0' : ' ');
        }
        out += widen(digits);
        // Leaves i on the "d"; the loop's own increment steps past it.
        i = at;
    }
    return out;
}

SMinSec roundedMinSec(std::uint32_t milliseconds) {
    SMinSec time{milliseconds / 60000,
                 static_cast<std::int64_t>((milliseconds % 60000) / 1000.0 + 0.5)};
    // Rounding can reach 60: 119,500 ms is 1 minute and 59.5 seconds, which rounds to 60 and must
    // become 2:00, not 1:60.
    if (time.seconds >= 60) {
        time.seconds = 0;
        ++time.minutes;
    }
    return time;
}

SMinSec truncatedMinSec(std::uint32_t milliseconds) {
    return {milliseconds / 60000, (milliseconds % 60000) / 1000};
}

std::u16string trackNumberText(std::int32_t index) {
    return formatInts(text(u"Global.Track", u"%02d"), {index + 1});
}

// Rounds, whereas the caption truncates: a single track of 179,600 ms shows 03:00 in its row and
// 02:59 in the caption.
std::u16string lengthText(std::uint32_t milliseconds) {
    const SMinSec time = roundedMinSec(milliseconds);
    return formatInts(text(u"Global.MinSecFormat", u"%02d:%02d"), {time.minutes, time.seconds});
}

// The cells are pushed in column order and an absent column adds no cell, so columns must match
// the columns the list really has, or later cells land under the wrong heading.
std::vector<std::u16string> trackCells(const CPlaylist& playlist, std::int32_t index,
                                       const SColumns& columns, const PathText& pathText) {
    const CPlaylist::CEntry& entry = playlist.GetEntry(index);
    std::vector<std::u16string> cells{trackNumberText(index)};
    if (columns.artist) {
        cells.push_back(entry.GetArtist());
    }
    cells.push_back(entry.GetTitle());
    cells.push_back(lengthText(static_cast<std::uint32_t>(entry.GetLength())));
    if (columns.equalizer) {
        const vanto::P<CEqualizerData> equalizer = entry.GetEqualizer();
        cells.push_back(equalizer ? equalizer->text().toStdU16String()
                                  : text(u"Equalizer.Filters.None", u"-"));
    }
    const std::u16string& source = entry.GetSource();
    // Only "file:" locators are converted. Any other source, or an empty pathText function, leaves
    // the source as it is; calling an empty std::function would throw.
    cells.push_back(source.rfind(u"file:", 0) == 0 && pathText ? pathText(source) : source);
    return cells;
}

std::uint32_t totalLength(const CPlaylist& playlist) {
    std::uint32_t total = 0;
    for (std::int32_t i = 0; i < playlist.GetCount(); ++i) {
        total += static_cast<std::uint32_t>(playlist.GetEntry(i).GetLength());
    }
    return total;
}

// The minutes are not split into hours: 4,800,000 ms gives 80 and 0.
std::u16string durationCaption(std::uint32_t totalMs, const std::u16string& contentType) {
    const std::int64_t seconds = totalMs / 1000;
    return formatInts(withContentType(text(u"CPlaylistDlg.ctrlTimeOnCD",
                                           u"Duration on %CONTENTTYPE% (%02d:%02d):"),
                                      contentType),
                      {seconds / 60, seconds % 60});
}

// One decimal is kept, so 89 gives "89.0". The decimal sign is that of the current C locale.
std::u16string volumeText(double volume) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%2.1f", volume);
    return widen(buffer);
}

// The two looks have separate keys, so each label needs its own translation. A mode that is
// neither none nor per track gets the label of the two-second pause.
std::u16string pauseLabel(ELook look, std::int32_t pauseMode) {
    const bool ex = look == ELook::imageButtons;
    if (pauseMode == CPlaylist::kPauseNone) {
        return ex ? text(u"CPlaylistDlgEx.OptionNoPause", u"None")
                  : text(u"CPlaylistDlg.OptionNoPause", u"Remove pause");
    }
    if (pauseMode == CPlaylist::kPausePerTrack) {
        return ex ? text(u"CPlaylistDlgEx.OptionCustomPause", u"Customized")
                  : text(u"CPlaylistDlg.OptionCustomPause", u"Custom pause");
    }
    return ex ? text(u"CPlaylistDlgEx.OptionPause", u"2 seconds")
              : text(u"CPlaylistDlg.OptionPause", u"Insert pause");
}

// %VALUE% is a named placeholder because formatInts handles integers only. When normalization is
// off the volume is not used.
std::u16string normalizeLabel(ELook look, bool enabled, double volume) {
    const bool ex = look == ELook::imageButtons;
    if (!enabled) {
        return ex ? text(u"CPlaylistDlgEx.OptionNoNormalize", u"Disabled")
                  : text(u"CPlaylistDlg.OptionNoNormalize", u"Disable normalization");
    }
    return replaced(ex ? text(u"CPlaylistDlgEx.OptionValueNormalize", u"to: %VALUE% dB")
                       : text(u"CPlaylistDlg.OptionValueNormalize", u"Normalize to: %VALUE% dB"),
                    u"%VALUE%", volumeText(volume));
}

std::u16string pauseToolTip(std::int32_t pauseMode) {
    if (pauseMode == CPlaylist::kPauseNone) {
        return text(u"CPlaylistDlg.PauseDisabledTooltip",
                    u"No pause will be inserted between the tracks of the CD");
    }
    if (pauseMode == CPlaylist::kPausePerTrack) {
        return text(u"CPlaylistDlg.CustomPauseTooltip",
                    u"Custom pause will be inserted between the tracks of the CD");
    }
    return text(u"CPlaylistDlg.PauseEnabledTooltip",
                u"A two second pause will be inserted between the tracks of the CD");
}

std::u16string normalizeToolTip(bool enabled, double volume) {
    if (!enabled) {
        return text(u"CPlaylistDlg.NormalizeDisabledTooltip", u"Volume-normalizing is disabled");
    }
    return replaced(text(u"CPlaylistDlg.NormalizeValueEnabledTooltip",
                         u"the volume of all tracks on the CD will be normalized to a equal "
                         u"value of %VALUE% dB"),
                    u"%VALUE%", volumeText(volume));
}

// A mode other than off and automatic is reported as "manual". The volume has two decimals here,
// one in the labels.
std::u16string audioCdParametersLine(const CPlaylist& playlist) {
    const std::int32_t mode = playlist.GetNormalizationMode();
    const char* const name = mode == CPlaylist::kNormalizeOff         ? "disabled"
                             : mode == CPlaylist::kNormalizeAutomatic ? "automatic"
                                                                      : "manual";
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "Audio CD parameters: Tracks: %d - NormalizeMode: %s - NormalizeVolume: %2.2f "
                  "- Add Pause: %d",
                  static_cast<int>(playlist.GetCount()), name, playlist.GetNormalizationVolume(),
                  static_cast<int>(playlist.GetPauseMode()));
    return widen(buffer);
}

}  // namespace playlistpage
