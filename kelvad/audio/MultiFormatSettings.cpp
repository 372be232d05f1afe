/*
 * Holds the output settings of an audio disc and derives from them what the dialogs show and which
 * files have to be converted. The setters of the format values go through Store, which raises a
 * change flag that TakeChanged reads and clears. For MP3 the stored bit rate is only a wish: the
 * sample rate and bit rate answered are those of the catalogue entry chosen for it. Load and Save
 * move the stored values from and to the host's profile. The derived class adds normalisation and
 * progress and calls the base for the shared part.
 */
#include "kelvad/audio/MultiFormatSettings.h"

#include <cmath>
#include <set>
#include <utility>

namespace {

const std::u16string kFileType = u"FileType";
const std::u16string kSampleRate = u"SampleRate";
const std::u16string kChannels = u"Channels";
const std::u16string kBitrate = u"Bitrate";
const std::u16string kNormalizeMode = u"NormalizeMode";
const std::u16string kNormalizeValue = u"NormalizeValue";

// Every occurrence of the placeholder replaced.
std::u16string replaced(std::u16string text, const std::u16string& placeholder,
                        const std::u16string& value) {
    // The search goes on behind the inserted value, so a value that holds the placeholder itself
    // can't make the loop run forever.
    for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::u16string decimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string lowerCase(std::u16string text) {
    for (char16_t& c : text) {
        c = lower(c);
    }
    return text;
}

// The name's extension with its dot, lower case; empty without one.
std::u16string extensionOf(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    const std::size_t slash = path.find_last_of(u"/\\");
    // A dot before the last slash belongs to a folder: music.old/track has no extension.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
        return {};
    }
    return lowerCase(path.substr(dot));
}

}  // namespace

// The host must not be null, since the methods use it unchecked. Nothing is loaded here: until
// Load runs, the defaults of the members hold.
CMultiFormatSettings::CMultiFormatSettings(std::shared_ptr<IMultiFormatSettingsHost> host)
    : m_host(std::move(host)) {}

// Writes the value in any case, but raises the change flag only for a new one. The flag is never
// lowered here, so setting a value and then setting it back still counts as a change.
template <typename T>
bool CMultiFormatSettings::Store(T& field, T value) {
    const bool differed = field != value;
    field = value;
    if (differed) {
        m_changed = true;
    }
    return differed;
}

// ---- The add dialog ----

std::u16string CMultiFormatSettings::GetFilterText() {
    if (m_conversionEnabled) {
        return m_host->DecodableAudioFilter();
    }
    if (m_fileType == vorx::kMultiFormatMp3) {
        return m_host->Localized(u"Global.Ext.AllMP3FilesAndDirectories", u"MP3 Files") +
               u"(*.MP3)|*.MP3||";
    }
    return m_host->Localized(u"Global.Ext.AllWMAFilesAndDirectories", u"WMA Files") +
           u"(*.WMA)|*.WMA||";
}

std::u16string CMultiFormatSettings::GetExtensionFilter() {
    if (m_conversionEnabled) {
        return m_host->DecodableAudioExtensions();
    }
    return m_fileType == vorx::kMultiFormatMp3 ? u".MP3||" : u".WMA||";
}

std::u16string CMultiFormatSettings::GetDialogTitle() {
    if (m_conversionEnabled) {
        return m_host->Localized(u"CAddFilesAndDirsDlg.Title.MultiformatFiles", u"Add Audio Files");
    }
    if (m_fileType == vorx::kMultiFormatMp3) {
        return m_host->Localized(u"CAddFilesAndDirsDlg.Title.MP3Files", u"Add MP3 Files");
    }
    return m_host->Localized(u"CAddFilesAndDirsDlg.Title.WMAFiles", u"Add WMA Files");
}

std::u16string CMultiFormatSettings::GetDialogDescription() {
    if (m_conversionEnabled) {
        return m_host->Localized(u"CAddFilesAndDirsDlg.Description.MultiformatFiles",
                                 u"Add Audio files and folders you want to record on "
                                 u"%MEDIUMTYPE% to the list below.");
    }
    if (m_fileType == vorx::kMultiFormatMp3) {
        return m_host->Localized(
            u"CAddFilesAndDirsDlg.Description.MP3Files",
            u"Add MP3 files and folders you want to record on %MEDIUMTYPE% to the list below.");
    }
    return m_host->Localized(
        u"CAddFilesAndDirsDlg.Description.WMAFiles",
        u"Add WMA files and folders you want to record on %MEDIUMTYPE% to the list below.");
}

// ---- Format values ----

bool CMultiFormatSettings::IsFormatAvailable(std::int32_t format) {
    if (format == vorx::kMultiFormatWma) {
        return m_host->IsWmaWriterAvailable();
    }
    if (format == vorx::kMultiFormatMp3) {
        return !m_host->Mp3Formats().empty();
    }
    return true;
}

bool CMultiFormatSettings::SetFileType(std::int32_t format) {
    return Store(m_fileType, format);
}

bool CMultiFormatSettings::SetSampleRate(std::int32_t rate) {
    return Store(m_sampleRate, rate);
}

bool CMultiFormatSettings::SetChannels(std::int32_t channels) {
    return Store(m_channels, channels);
}

// For MP3 this need not be what GetBitrate answers afterwards: with 128000 and 192000 in the
// catalogue, 160000 is stored and 192000 is read back.
bool CMultiFormatSettings::SetBitrate(std::int32_t bitsPerSecond) {
    return Store(m_bitrate, bitsPerSecond);
}

// Chosen anew at each call, so a new bit rate takes effect at once. The pointer leads into the
// host's catalogue and is valid no longer than that list.
const SMp3CatalogueEntry* CMultiFormatSettings::ChosenMp3Format() {
    const Mp3Catalogue& formats = m_host->Mp3Formats();
    const int index = chooseMP3FormatIn(formats, m_bitrate);
    return index >= 0 ? &formats[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t CMultiFormatSettings::GetSampleRate() {
    if (m_fileType != vorx::kMultiFormatMp3) {
        return m_sampleRate;
    }
    const SMp3CatalogueEntry* const format = ChosenMp3Format();
    return format ? static_cast<std::int32_t>(format->format.nSamplesPerSec) : 0;
}

std::int32_t CMultiFormatSettings::GetBitrate() {
    if (m_fileType != vorx::kMultiFormatMp3) {
        return m_bitrate;
    }
    const SMp3CatalogueEntry* const format = ChosenMp3Format();
    return format ? format->BitRate() : 0;
}

bool CMultiFormatSettings::NeedsConversion(const std::u16string& path) {
    const std::u16string extension = extensionOf(path);
    // Files without an extension must leave here, because the list holds empty entries that an
    // empty extension would match.
    if (extension.empty() || extension == lowerCase(GetExtension(m_fileType))) {
        return false;
    }
    // The list is "|"-separated with an empty entry at its end.
    const std::u16string list = lowerCase(m_host->DecodableAudioExtensions());
    std::size_t start = 0;
    // With .flac|.mp3|| and song.mp3 for WMA output, the first entry spans 0 to 5 and differs, the
    // second spans 6 to 10 and matches. A start equal to the length reads the empty last entry;
    // one past it ends the loop before compare could throw.
    while (start <= list.size()) {
        std::size_t end = list.find(u'|', start);
        if (end == std::u16string::npos) {
            end = list.size();
        }
        if (list.compare(start, end - start, extension) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

void CMultiFormatSettings::GetBitrates(std::vector<std::int32_t>& rates) {
    // The set sorts the rates and drops repeats, as the catalogue can hold one bit rate with
    // several sample rates and channel counts.
    std::set<std::int32_t> ordered;
    for (const SMp3CatalogueEntry& entry : m_host->Mp3Formats()) {
        ordered.insert(entry.BitRate());
    }
    rates.insert(rates.end(), ordered.begin(), ordered.end());
}

// Appends to the caller's list, but counts only the rates added, not those already in it.
std::int32_t CMultiFormatSettings::GetSampleRates(std::vector<std::int32_t>& rates) {
    rates.insert(rates.end(), m_offeredSampleRates.begin(), m_offeredSampleRates.end());
    return static_cast<std::int32_t>(m_offeredSampleRates.size());
}

// ---- Texts ----

std::u16string CMultiFormatSettings::GetFormatName(std::int32_t format) {
    switch (format) {
        case vorx::kMultiFormatMp3:
            return u"MP3";
        case vorx::kMultiFormatWma:
            return u"WMA (Windows Media Audio)";
        default:
            return {};
    }
}

std::u16string CMultiFormatSettings::GetSampleRateText(std::int32_t rate) {
    return replaced(m_host->Localized(u"CRipAudioContext.SampleRateValue", u"%RATE% Hz"), u"%RATE%",
                    decimal(rate));
}

std::u16string CMultiFormatSettings::GetChannelsText(std::int32_t channels) {
    if (channels == 1) {
        return m_host->Localized(u"CRipAudioContext.Channels.Mono", u"Mono");
    }
    if (channels == 2) {
        return m_host->Localized(u"CRipAudioContext.Channels.Stereo", u"Stereo");
    }
    return {};
}

// Shows whole kilobits: 192000 gives 192, and a remainder is cut off.
std::u16string CMultiFormatSettings::GetBitrateText(std::int32_t bitsPerSecond) {
    return replaced(m_host->Localized(u"CRipAudioContext.BitrateValue", u"%BITRATE% kBit/s"),
                    u"%BITRATE%", decimal(bitsPerSecond / 1000));
}

std::u16string CMultiFormatSettings::GetExtension(std::int32_t format) {
    switch (format) {
        case vorx::kMultiFormatMp3:
            return u".mp3";
        case vorx::kMultiFormatWma:
            return u".wma";
        default:
            return {};
    }
}

// ---- Codecs, mode, changes, problem files ----

bool CMultiFormatSettings::CheckMP3Codecs() {
    std::vector<std::int32_t> rates;
    GetBitrates(rates);
    // Conversion comes back once an MP3 format exists or the output is no longer MP3, so a call
    // after a switch to WMA enables it again.
    if (!rates.empty() || m_fileType != vorx::kMultiFormatMp3) {
        m_conversionEnabled = true;
        return true;
    }
    // A flag still set marks the first failing call; later ones stay silent until conversion has
    // been enabled again in between.
    if (m_conversionEnabled) {
        m_host->ShowInformation(m_host->ExpandPlaceholders(m_host->Localized(
            u"CMultiFormatSettings.NoMP3CodecsFoundWarning",
            u"%APPNAME% did not find a suitable MP3 codec on your system.\nWithout this pack you "
            u"can't use the converter functions of this module.\nBut you can still copy "
            u"audio-files to the disc.\n\nPlease ensure that either Windows Media Player or any "
            u"other suitable codec is installed.")));
    }
    m_conversionEnabled = false;
    return true;
}

std::int32_t CMultiFormatSettings::SetConversionMode(std::int32_t mode) {
    m_conversionMode = mode;
    return mode;
}

// Reading clears the flag, so only one caller gets to see a change. The flag starts out set, so
// the first call answers true even when no setter ran.
bool CMultiFormatSettings::TakeChanged() {
    return std::exchange(m_changed, false);
}

void CMultiFormatSettings::AddProblemFile(const std::u16string& path, std::int32_t) {
    m_problemFiles.push_back(path);
}

std::int32_t CMultiFormatSettings::GetProblemFileCount() {
    return static_cast<std::int32_t>(m_problemFiles.size());
}

std::u16string CMultiFormatSettings::GetProblemFile(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_problemFiles.size()) {
        return {};
    }
    return m_problemFiles[static_cast<std::size_t>(index)];
}

// ---- Persistence ----

void CMultiFormatSettings::Save() {
    m_host->WriteProfileInt(kFileType, m_fileType);
    m_host->WriteProfileInt(kSampleRate, m_sampleRate);
    m_host->WriteProfileInt(kChannels, m_channels);
    m_host->WriteProfileInt(kBitrate, m_bitrate);
}

void CMultiFormatSettings::Load() {
    // Without an MP3 format WMA is the output a fresh profile starts with.
    const std::int32_t defaultType =
        m_host->Mp3Formats().empty() ? vorx::kMultiFormatWma : vorx::kMultiFormatMp3;
    // The members are set directly, not through Store, so loading does not count as a change.
    m_fileType = m_host->GetProfileInt(kFileType, defaultType);
    m_sampleRate = m_host->GetProfileInt(kSampleRate, 44100);
    m_channels = m_host->GetProfileInt(kChannels, 2);
    m_bitrate = m_host->GetProfileInt(kBitrate, 192000);
}

// ---- With normalisation and progress ----

CMultiFormatSettingsEx::CMultiFormatSettingsEx(std::shared_ptr<IMultiFormatSettingsHost> host)
    : CMultiFormatSettings(std::move(host)) {}

// The handler is a bare pointer that is not owned here, so it must be replaced or set to null
// before it goes away.
bool CMultiFormatSettingsEx::OnProgress(double fraction) {
    return m_progress ? m_progress->OnProgress(fraction) : false;
}

// A step of 0.01 dB or less is stored but does not count as a change: 89.0 to 89.005 answers
// false, 89.0 to 89.5 true. An exact comparison would also report rounding noise.
bool CMultiFormatSettingsEx::SetNormalizeValue(double dB) {
    const bool moved = std::fabs(dB - m_normalizeValue) > 0.01;
    m_normalizeValue = dB;
    if (moved) {
        MarkChanged();
    }
    return moved;
}

std::int32_t CMultiFormatSettingsEx::SetNormalizeMode(std::int32_t mode) {
    m_normalizeMode = mode;
    // Mode 1 replaces a level set earlier with 89.0; other modes keep the current one.
    if (mode == 1) {
        m_normalizeValue = kAutomaticLevel;
    }
    return mode;
}

void CMultiFormatSettingsEx::Save() {
    CMultiFormatSettings::Save();
    Host().WriteProfileInt(kNormalizeMode, m_normalizeMode);
    // Hundredths of a dB, truncated toward zero as the product comes out (75.1 is 7509).
    Host().WriteProfileInt(kNormalizeValue, static_cast<std::int32_t>(m_normalizeValue * 100.0));
}

void CMultiFormatSettingsEx::Load() {
    CMultiFormatSettings::Load();
    m_normalizeMode = Host().GetProfileInt(kNormalizeMode, 0);
    // Dividing by 100.0 rather than 100 keeps the hundredths: 8950 becomes 89.5, not 89.
    m_normalizeValue = Host().GetProfileInt(kNormalizeValue, 8900) / 100.0;
}
