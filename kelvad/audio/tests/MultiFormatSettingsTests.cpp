// The conversion settings of MP3/WMA discs over a host of the test: fresh values, the setters'
// changed flag, the normalisation, the MP3-derived rate and bit rate, the stored level's
// hundredths, the missing-codec default and warning, the add dialog's texts and which files
// need converting.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/audio/MultiFormatSettings.h"

namespace {

// Drives the conversion settings through a host that keeps the profile in a map, records message
// boxes and hands out a catalogue the test can change. The fixture and the settings share that
// host, so a test can empty the catalogue or withdraw the WMA writer midway and watch the answers
// follow. The changed flag is cleared by reading it, and a new object starts with it set, so tests
// call TakeChanged once before they look for a change of their own. This helper narrows the ASCII
// texts for comparison and for readable failure output.
std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

// A profile in memory, English texts, recorded boxes and a catalogue of the test's.
class CTestHost : public IMultiFormatSettingsHost {
public:
    std::int32_t GetProfileInt(const std::u16string& name, std::int32_t fallback) override {
        // Looks up without inserting, so that reading a missing key leaves no entry behind. The
        // test of the saved values compares the whole map and would see one.
        const auto found = profile.find(narrow(name));
        return found != profile.end() ? found->second : fallback;
    }
    void WriteProfileInt(const std::u16string& name, std::int32_t value) override {
        profile[narrow(name)] = value;
    }
    // Ignores the key and answers the English text, so the expected strings do not depend on a
    // translation.
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
    std::u16string ExpandPlaceholders(const std::u16string& text) override {
        std::u16string out = text;
        const std::u16string name = u"%APPNAME%";
        // Replaces the first %APPNAME% only; other placeholders, such as %MEDIUMTYPE%, stay in the
        // text.
        if (const std::size_t at = out.find(name); at != std::u16string::npos) {
            out.replace(at, name.size(), u"Tarnwell");
        }
        return out;
    }
    void ShowInformation(const std::u16string& text) override { shown.push_back(narrow(text)); }
    std::u16string DecodableAudioFilter() override { return u"FLAC Files|*.flac|MP3 Files|*.mp3|"; }
    std::u16string DecodableAudioExtensions() override { return u".flac|.mp3|.wav|.wma|.ogg||"; }
    bool IsWmaWriterAvailable() override { return wma; }
    // Hands out the member itself, not a copy, so a test that clears the catalogue changes what
    // the next call sees.
    const Mp3Catalogue& Mp3Formats() override { return catalogue; }

    std::map<std::string, std::int32_t> profile;
    std::vector<std::string> shown;
    bool wma = true;
    Mp3Catalogue catalogue;
};

SMp3CatalogueEntry format(std::uint32_t rate, std::uint16_t channels, std::uint32_t bitRate) {
    SMp3CatalogueEntry entry;
    entry.format.nSamplesPerSec = rate;
    entry.format.nChannels = channels;
    entry.format.nAvgBytesPerSec = bitRate / 8;
    return entry;
}

// Stereo 44.1 kHz at 128, 160 and 192 kbit/s, and 32 kHz at 96 and 128 kbit/s.
Mp3Catalogue smallCatalogue() {
    // 128000 occurs at both sample rates and the entries are not sorted by bit rate, which gives
    // GetBitrates duplicates to drop and an order to establish.
    return {format(44100, 2, 128000), format(44100, 2, 160000), format(44100, 2, 192000),
            format(32000, 2, 96000), format(32000, 2, 128000)};
}

class MultiFormatSettings : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the settings are constructed over an empty
    // catalogue and meet these formats only in later calls to the host.
    MultiFormatSettings() { host->catalogue = smallCatalogue(); }

    // Must stay declared before settings, whose initialiser takes this pointer; members are built
    // in the order of their declaration.
    std::shared_ptr<CTestHost> host = std::make_shared<CTestHost>();
    CMultiFormatSettingsEx settings{host};
};

TEST_F(MultiFormatSettings, AFreshObjectHasTheDefaults) {
    EXPECT_EQ(settings.GetFileType(), 0);
    // File type 0 is MP3, so this bit rate and the sample rate below are those of the catalogue's
    // pick, 44100 Hz stereo at 192000.
    EXPECT_EQ(settings.GetBitrate(), 192000);
    EXPECT_EQ(settings.GetSampleRate(), 44100);
    EXPECT_EQ(settings.GetChannels(), 2);
    EXPECT_EQ(settings.GetNormalizeMode(), 0);
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 89.0);
    EXPECT_TRUE(settings.IsConversionEnabled());
    EXPECT_EQ(settings.GetConversionMode(), 1);
    EXPECT_EQ(settings.GetFormatCount(), 2);
    // A fresh object counts as changed; the first call reports that and clears it, so the second
    // answers false.
    EXPECT_TRUE(settings.TakeChanged());
    EXPECT_FALSE(settings.TakeChanged());
    // The 7 shows that the rates are appended to what the vector holds. The return value counts
    // the five added rates, not the resulting size of six.
    std::vector<std::int32_t> rates{7};
    EXPECT_EQ(settings.GetSampleRates(rates), 5);
    EXPECT_EQ(rates, (std::vector<std::int32_t>{7, 11025, 16000, 22050, 32000, 44100}));
    // Every format's bit rate once, ascending, after what the vector held.
    std::vector<std::int32_t> bitrates{1};
    settings.GetBitrates(bitrates);
    EXPECT_EQ(bitrates, (std::vector<std::int32_t>{1, 96000, 128000, 160000, 192000}));
}

TEST_F(MultiFormatSettings, SettersAnswerWhetherTheValueDifferedAndMarkTheChange) {
    struct Row {
        const char* name;
        std::function<bool(std::int32_t)> set;
        std::int32_t value;
    };
    const std::vector<Row> rows{
        {"file type", [this](std::int32_t v) { return settings.SetFileType(v); }, 1},
        {"sample rate", [this](std::int32_t v) { return settings.SetSampleRate(v); }, 22050},
        {"channels", [this](std::int32_t v) { return settings.SetChannels(v); }, 1},
        {"bit rate", [this](std::int32_t v) { return settings.SetBitrate(v); }, 160000},
    };
    // Clears the flag a new object starts with; otherwise the first row would pass without its
    // setter marking anything.
    settings.TakeChanged();
    for (const Row& row : rows) {
        // Each value differs from the fresh one, so the first call answers true. The repeat
        // answers false, yet the change from the first call is still there for TakeChanged.
        EXPECT_TRUE(row.set(row.value)) << row.name;
        EXPECT_FALSE(row.set(row.value)) << row.name;
        EXPECT_TRUE(settings.TakeChanged()) << row.name;
        EXPECT_FALSE(settings.TakeChanged()) << row.name;
        // The same value again never clears a change that is pending.
        settings.SetConversionMode(2);
        EXPECT_FALSE(row.set(row.value)) << row.name;
        // False here also shows that SetConversionMode does not raise the flag: in the first pass
        // it moved the mode from 1 to 2 just before.
        EXPECT_FALSE(settings.TakeChanged()) << row.name;
    }
    EXPECT_EQ(settings.GetConversionMode(), 2);
    // The stored channel count is kept but two are reported.
    EXPECT_EQ(settings.GetChannels(), 2);
}

TEST_F(MultiFormatSettings, NormalisationLevelAndMode) {
    settings.TakeChanged();
    // Within 0.01 dB the value is stored without counting as a change.
    EXPECT_FALSE(settings.SetNormalizeValue(89.005));
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 89.005);
    EXPECT_FALSE(settings.TakeChanged());
    // The comparison is with the last stored level, 89.005, not with the default; 90.3 is about
    // 1.3 dB away and so counts as a change.
    EXPECT_TRUE(settings.SetNormalizeValue(90.3));
    EXPECT_TRUE(settings.TakeChanged());

    // Manual keeps the level, automatic sets it back to 89.0 dB; neither is a change.
    EXPECT_EQ(settings.SetNormalizeMode(2), 2);
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 90.3);
    EXPECT_EQ(settings.SetNormalizeMode(1), 1);
    EXPECT_EQ(settings.GetNormalizeMode(), 1);
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 89.0);
    // Covers both mode calls above, from 0 to 2 and from 2 to 1, as well as the reset of the level
    // from 90.3 to 89.0.
    EXPECT_FALSE(settings.TakeChanged());
    EXPECT_EQ(settings.SetNormalizeMode(0), 0);
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 89.0);
}

TEST_F(MultiFormatSettings, RateAndBitrateFollowTheMp3FormatOnlyForMp3) {
    struct Row {
        std::int32_t fileType;
        std::int32_t storedRate;
        std::int32_t storedBitrate;
        std::int32_t rate;
        std::int32_t bitrate;
    };
    // For MP3 the stored sample rate plays no part: 11025 with 192000 reads 44100, and 96000 reads
    // 32000 because the catalogue has it only there. A stored 150000 goes up to the next entry,
    // 160000. WMA returns both values as set, even a pair that no catalogue entry has.
    for (const Row& row : std::vector<Row>{
             // MP3: the catalogue's pick for the stored bit rate.
             {0, 11025, 192000, 44100, 192000},
             {0, 44100, 96000, 32000, 96000},
             {0, 44100, 150000, 44100, 160000},
             // WMA: the stored values.
             {1, 11025, 150000, 11025, 150000},
             {1, 48000, 64000, 48000, 64000},
         }) {
        settings.SetFileType(row.fileType);
        settings.SetSampleRate(row.storedRate);
        settings.SetBitrate(row.storedBitrate);
        EXPECT_EQ(settings.GetSampleRate(), row.rate) << row.fileType << " " << row.storedBitrate;
        EXPECT_EQ(settings.GetBitrate(), row.bitrate) << row.fileType << " " << row.storedBitrate;
        EXPECT_EQ(settings.GetChannels(), 2);
    }
    // No MP3 format at all: MP3's rate and bit rate read 0.
    host->catalogue.clear();
    // The last row left WMA selected, which would go on returning its stored values; only MP3
    // depends on the catalogue that was just emptied.
    settings.SetFileType(0);
    EXPECT_EQ(settings.GetSampleRate(), 0);
    EXPECT_EQ(settings.GetBitrate(), 0);
}

TEST_F(MultiFormatSettings, StoredValuesAndTheLevelInHundredths) {
    struct Row {
        double level;
        std::int32_t stored;
        double loaded;
    };
    // The level is stored as a whole number of hundredths, cut toward zero. 75.1 * 100 falls just
    // below 7510 in binary floating point, so 7509 is stored and 75.09 comes back.
    for (const Row& row : std::vector<Row>{{89.5, 8950, 89.5},
                                           // Not exactly representable: truncated to 7509.
                                           {75.1, 7509, 75.09},
                                           {92.0, 9200, 92.0},
                                           {-1.5, -150, -1.5}}) {
        settings.SetFileType(1);
        settings.SetSampleRate(22050);
        settings.SetChannels(1);
        // Differs from the 128000 set further down, so that every pass of the loop has a real
        // change to leave pending.
        settings.SetBitrate(150000);
        // The mode comes before the level because choosing a mode can overwrite the level:
        // automatic puts it back to 89.0.
        settings.SetNormalizeMode(2);
        settings.SetNormalizeValue(row.level);
        // Drops the changes of the setup, so that the flag seen after Save can only come from the
        // bit rate set next.
        settings.TakeChanged();
        settings.SetBitrate(128000);
        settings.Save();
        // Saving leaves a pending change alone.
        EXPECT_TRUE(settings.TakeChanged());
        EXPECT_EQ(host->profile["NormalizeValue"], row.stored) << row.level;
        // Comparing the whole map pins the exact set of keys, so a newly saved setting has to be
        // added here. Channels holds the raw 1 although GetChannels reports 2, and the conversion
        // mode is not among the keys.
        EXPECT_EQ(host->profile,
                  (std::map<std::string, std::int32_t>{{"Bitrate", 128000},
                                                       {"Channels", 1},
                                                       {"FileType", 1},
                                                       {"NormalizeMode", 2},
                                                       {"NormalizeValue", row.stored},
                                                       {"SampleRate", 22050}}));

        // A second object over the same host can get these values only through the profile.
        CMultiFormatSettingsEx loaded(host);
        // Takes the flag of the new object away first; otherwise the check after Load could not
        // tell it from a change made by loading.
        loaded.TakeChanged();
        loaded.Load();
        EXPECT_DOUBLE_EQ(loaded.GetNormalizeValue(), row.loaded) << row.level;
        EXPECT_EQ(loaded.GetNormalizeMode(), 2);
        EXPECT_EQ(loaded.GetFileType(), 1);
        EXPECT_EQ(loaded.GetSampleRate(), 22050);
        EXPECT_EQ(loaded.GetBitrate(), 128000);
        // Loading assigns without marking a change.
        EXPECT_FALSE(loaded.TakeChanged());
    }
    // MP3 stores the raw values, not the format's.
    settings.SetFileType(0);
    settings.SetSampleRate(11025);
    settings.SetBitrate(150000);
    // Reading through the getters would give 44100 and 160000 here. Saving those would lose what
    // was set, and a later switch to WMA would show it.
    settings.Save();
    EXPECT_EQ(host->profile["SampleRate"], 11025);
    EXPECT_EQ(host->profile["Bitrate"], 150000);
}

TEST_F(MultiFormatSettings, MissingKeysLoadTheDefaults) {
    // Moves the level and the file type off their defaults, so that the checks below prove that
    // Load overwrites them. The profile is empty, so every value comes from the fallback.
    settings.SetNormalizeValue(75.0);
    settings.SetFileType(1);
    settings.Load();
    EXPECT_EQ(settings.GetFileType(), 0);
    EXPECT_EQ(settings.GetBitrate(), 192000);
    EXPECT_EQ(settings.GetNormalizeMode(), 0);
    EXPECT_DOUBLE_EQ(settings.GetNormalizeValue(), 89.0);
}

TEST_F(MultiFormatSettings, WithoutAnMp3CodecWmaIsTheDefaultAndMp3IsWarnedOfOnce) {
    // Has to precede Load, which picks the default file type by whether there are MP3 formats;
    // with the small catalogue it would be 0.
    host->catalogue.clear();
    settings.Load();
    EXPECT_EQ(settings.GetFileType(), 1);
    EXPECT_FALSE(settings.IsFormatAvailable(0));
    EXPECT_TRUE(settings.IsFormatAvailable(1));
    // WMA chosen: conversion stays on, nothing is said.
    EXPECT_TRUE(settings.CheckMP3Codecs());
    EXPECT_TRUE(settings.IsConversionEnabled());
    EXPECT_TRUE(host->shown.empty());

    settings.SetFileType(0);
    // The answer is true even when the codec is missing and conversion goes off. Ask
    // IsConversionEnabled for the outcome, not this return value.
    EXPECT_TRUE(settings.CheckMP3Codecs());
    EXPECT_FALSE(settings.IsConversionEnabled());
    ASSERT_EQ(host->shown.size(), 1u);
    // rfind from position 0 matches only at the start, so this pins the opening sentence, with the
    // program's name filled in, and leaves the rest of the message free.
    EXPECT_EQ(
        host->shown[0].rfind("Tarnwell did not find a suitable MP3 codec on your system.\n", 0), 0u)
        << host->shown[0];
    // The same state checked again adds no second box; the count stays at 1.
    EXPECT_TRUE(settings.CheckMP3Codecs());
    EXPECT_EQ(host->shown.size(), 1u);
    // Unconverted, only MP3 files are taken, as they are.
    EXPECT_EQ(narrow(settings.GetFilterText()), "MP3 Files(*.MP3)|*.MP3||");
    EXPECT_EQ(narrow(settings.GetExtensionFilter()), ".MP3||");
    EXPECT_EQ(narrow(settings.GetDialogTitle()), "Add MP3 Files");

    // Back to WMA: conversion is on again.
    settings.SetFileType(1);
    // The check works out conversion anew for the current file type, so it is called again after
    // the type was changed.
    settings.CheckMP3Codecs();
    EXPECT_TRUE(settings.IsConversionEnabled());
    host->wma = false;
    EXPECT_FALSE(settings.IsFormatAvailable(1));
    // Types other than 0 and 1 count as available whatever the host has: here both the MP3 formats
    // and the WMA writer are gone.
    EXPECT_TRUE(settings.IsFormatAvailable(5));
}

TEST_F(MultiFormatSettings, TheAddDialogsTextsByConversionAndFileType) {
    // With conversion on, the filter and the extension list are the host's own, passed through
    // unaltered.
    EXPECT_EQ(narrow(settings.GetFilterText()), "FLAC Files|*.flac|MP3 Files|*.mp3|");
    EXPECT_EQ(narrow(settings.GetExtensionFilter()), ".flac|.mp3|.wav|.wma|.ogg||");
    EXPECT_EQ(narrow(settings.GetDialogTitle()), "Add Audio Files");
    EXPECT_EQ(narrow(settings.GetDialogDescription()),
              "Add Audio files and folders you want to record on %MEDIUMTYPE% to the list below.");
    // Conversion off (no MP3 codec) with WMA as any type but 0.
    host->catalogue.clear();
    settings.SetFileType(0);
    // The order matters: the check under type 0 turns conversion off, and the switch to type 3
    // without another check leaves it off. Checking again under WMA would bring the host's lists
    // back.
    settings.CheckMP3Codecs();
    settings.SetFileType(3);
    EXPECT_EQ(narrow(settings.GetFilterText()), "WMA Files(*.WMA)|*.WMA||");
    EXPECT_EQ(narrow(settings.GetExtensionFilter()), ".WMA||");
    EXPECT_EQ(narrow(settings.GetDialogTitle()), "Add WMA Files");
    EXPECT_EQ(narrow(settings.GetDialogDescription()),
              "Add WMA files and folders you want to record on %MEDIUMTYPE% to the list below.");
}

TEST_F(MultiFormatSettings, NamesValueTextsAndProblemFiles) {
    EXPECT_EQ(narrow(settings.GetFormatName(0)), "MP3");
    EXPECT_EQ(narrow(settings.GetFormatName(1)), "WMA (Windows Media Audio)");
    // Unknown types, and channel counts other than 1 and 2, give an empty text rather than an
    // error.
    EXPECT_EQ(narrow(settings.GetFormatName(2)), "");
    EXPECT_EQ(narrow(settings.GetExtension(0)), ".mp3");
    EXPECT_EQ(narrow(settings.GetExtension(1)), ".wma");
    EXPECT_EQ(narrow(settings.GetExtension(-1)), "");
    EXPECT_EQ(narrow(settings.GetSampleRateText(22050)), "22050 Hz");
    // Whole thousands, cut off and not rounded: 192999 reads 192.
    EXPECT_EQ(narrow(settings.GetBitrateText(192999)), "192 kBit/s");
    EXPECT_EQ(narrow(settings.GetChannelsText(1)), "Mono");
    EXPECT_EQ(narrow(settings.GetChannelsText(2)), "Stereo");
    EXPECT_EQ(narrow(settings.GetChannelsText(6)), "");

    settings.AddProblemFile(u"/m/a.flac", 2);
    settings.AddProblemFile(u"/m/b.ogg", 5);
    EXPECT_EQ(settings.GetProblemFileCount(), 2);
    EXPECT_EQ(narrow(settings.GetProblemFile(1)), "/m/b.ogg");
    // Valid indices run from 0 to the count minus 1. The count itself and negative values give an
    // empty path, so callers need no range check of their own.
    EXPECT_EQ(narrow(settings.GetProblemFile(2)), "");
    EXPECT_EQ(narrow(settings.GetProblemFile(-1)), "");
    settings.ClearProblemFiles();
    EXPECT_EQ(settings.GetProblemFileCount(), 0);
}

TEST_F(MultiFormatSettings, OnlyDecodableAudioOfAnotherTypeNeedsConverting) {
    struct Row {
        std::int32_t fileType;
        const char16_t* path;
        bool converts;
    };
    // The host's list decides what is decodable, and case does not matter. Only the end of the
    // file name counts: README has no extension even inside a folder called album.flac. The
    // extension must match as a whole, so ".fl" is not taken for the start of ".flac".
    for (const Row& row : std::vector<Row>{{0, u"/m/song.flac", true},
                                           {0, u"/m/SONG.FLAC", true},
                                           {0, u"/m/song.mp3", false},
                                           {0, u"/m/song.Mp3", false},
                                           {0, u"/m/song.wma", true},
                                           {1, u"/m/song.mp3", true},
                                           {1, u"/m/song.WMA", false},
                                           {0, u"/m/notes.txt", false},
                                           {0, u"/m/README", false},
                                           {0, u"/m/album.flac/README", false},
                                           {0, u"/m/.fl", false}}) {
        settings.SetFileType(row.fileType);
        EXPECT_EQ(settings.NeedsConversion(row.path), row.converts)
            << row.fileType << " " << narrow(row.path);
    }
}

// Counts and answers the progress it is given.
class CRecordingProgress : public vorx::IProgressHandler {
public:
    bool OnProgress(double fraction) override {
        fractions.push_back(fraction);
        // Answers true from 0.5 on, so the test can tell an answer passed on from the handler from
        // the plain false given without one.
        return fraction >= 0.5;
    }
    std::vector<double> fractions;
};

TEST_F(MultiFormatSettings, ProgressGoesToTheRegisteredHandler) {
    vorx::IMultiFormatSettings& plain = settings;
    // Reaches the extended interface from the plain one with a cast, as a caller holding only the
    // plain reference would.
    auto* const ex = dynamic_cast<vorx::IMultiFormatSettingsEx*>(&plain);
    ASSERT_NE(ex, nullptr);
    // Without a handler the answer is false and the fraction goes nowhere; the recording handler
    // would have answered true to 0.9.
    EXPECT_FALSE(ex->OnProgress(0.9));
    CRecordingProgress progress;
    ex->SetProgressHandler(&progress);
    EXPECT_FALSE(ex->OnProgress(0.25));
    EXPECT_TRUE(ex->OnProgress(0.5));
    // Null unregisters the handler. The settings belong to the fixture and outlive the local
    // progress object, so the pointer must not stay registered.
    ex->SetProgressHandler(nullptr);
    EXPECT_FALSE(ex->OnProgress(0.75));
    // Neither 0.9, sent before registration, nor 0.75, sent after it ended, may appear.
    EXPECT_EQ(progress.fractions, (std::vector<double>{0.25, 0.5}));
}

}  // namespace
