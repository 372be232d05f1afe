// The converting read streams: what passes through, what is converted and with which values,
// every failure code with its problem-file entry and the references released on each path, the
// cancel, the stream's two views, and the creator's streams and names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelvad/audio/AudioConverterException.h"
#include "kelvad/audio/AudioConverterReadStream.h"
#include "kelvad/audio/AudioConverterReadStreamCreator.h"
#include "kelvad/audio/tests/ConversionTestSupport.h"

using namespace convtest;

namespace {

// Stands in for audio data: the tests set the playing time in bed.seconds under the file's name
// and compare the served bytes with bed.converted, so the content itself does not matter.
const std::string kFlacBytes = "fLaC not really, but the engine never looks";
const std::string kText = "a text file on the disc\n";

// Runs the converting stream against a test bed that supplies the services and records the
// converters made and the values given to Init. A test sets up the bed and one of the two settings
// variants first and then opens a file, because the decision to convert, and any failure, happens
// while the stream is created. The outcome is read back from the stream, from the problems list of
// the settings and from the bed's records. GoogleTest builds a new fixture for each test, but
// loops inside one test share it and must reset what they compare.
class ConvertingStreamTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the settings and after the creator that
    // the derived fixture builds from bed.services.
    ConversionBed bed;
    TempFolder folder;
    TestSettings plain;
    TestSettingsEx extended;

    // Writes the file, locates it and asks for its stream. A set-up failure comes back as an empty
    // reference, while a cancelled conversion leaves as an exception, so callers have to expect
    // both.
    Ref<vorx::IReadStream> open(vorx::IMultiFormatSettings& settings, const std::string& name,
                                const std::string& content = kFlacBytes,
                                vorx::IInterface* feedback = nullptr) {
        const auto locator = bed.locatorOf(folder.file(name, content));
        // An ASSERT cannot be used in a function that returns a value. If the locator is missing,
        // the call below still runs and throws for the null locator, which also fails the test.
        EXPECT_TRUE(locator);
        return createConvertingStream(*bed.services, &settings, locator.get(), feedback, 0);
    }
    // The full path in UTF-16, the form in which the settings' problems list names a file.
    std::u16string pathOf(const std::string& name) const {
        return u16((folder.path / name).string());
    }
};

TEST_F(ConvertingStreamTest, FilesTheSettingsDoNotConvertPassThroughUnchanged) {
    struct Case {
        const char* name;
        bool enabled;
        int32_t fileType;
    };
    // The output's own extension in any case, a text file, and anything with conversion off.
    for (const Case c :
         {Case{"song.MP3", true, 0}, Case{"song.mp3", true, 0}, Case{"song.WmA", true, 1},
          Case{"notes.txt", true, 0}, Case{"song.flac", false, 0}, Case{"song.flac", false, 1}}) {
        SCOPED_TRACE(c.name);
        // With a playing time on record, a file converted by mistake would get as far as making a
        // converter and show up in bed.made, instead of stopping at the missing media information.
        bed.seconds[u16(c.name)] = 30.0;
        // The cast gives both list elements the same pointer type, which the braced list needs.
        for (TestSettings* settings : {&plain, static_cast<TestSettings*>(&extended)}) {
            settings->enabled = c.enabled;
            settings->fileType = c.fileType;
            const auto stream = open(*settings, c.name, kText);
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->GetSize(), kText.size());
            const auto bytes = readAll(*stream);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kText);
            EXPECT_TRUE(settings->problems.empty());
        }
    }
    // Covers all twelve opens, six cases with two settings each. The streams ended with their loop
    // rounds, so no reference may be left here.
    EXPECT_TRUE(bed.made.empty());
    EXPECT_TRUE(bed.allReleased());
}

TEST_F(ConvertingStreamTest, AnAudioFileIsServedByTheConverterOfTheOutputKind) {
    struct Case {
        bool extended;
        int32_t fileType;
        const char* kind;
    };
    // One playing time serves all four cases, since each opens the same file name.
    bed.seconds[u"song.flac"] = 12.5;
    for (const Case c : {Case{false, 0, "mp3"}, Case{false, 1, "wma"}, Case{true, 0, "mp3Ex"},
                         Case{true, 1, "wmaEx"}}) {
        SCOPED_TRACE(c.kind);
        // The list grows with every converter made, so without clearing it the second case would
        // find "mp3" and "wma" together.
        bed.made.clear();
        TestSettings& settings = c.extended ? static_cast<TestSettings&>(extended) : plain;
        settings.fileType = c.fileType;
        const auto stream = open(settings, "song.flac");
        ASSERT_TRUE(stream);
        EXPECT_EQ(bed.made, std::vector<std::string>{c.kind});
        EXPECT_EQ(stream->GetSize(), bed.converted.size());
        EXPECT_EQ(readAll(*stream), bed.converted);
        // After a complete read the stream must start over from position 0 and give the same bytes
        // a second time, without another conversion being asked for by the caller.
        EXPECT_TRUE(stream->Rewind());
        EXPECT_EQ(stream->GetPosition(), 0u);
        EXPECT_EQ(readAll(*stream), bed.converted);
        EXPECT_TRUE(settings.problems.empty());
    }
    EXPECT_TRUE(bed.allReleased());
}

TEST_F(ConvertingStreamTest, InitIsGivenTheSettingsValuesNormalisationAndProgressByVariant) {
    bed.seconds[u"song.flac"] = 12.5;
    plain.sampleRate = 32000;
    plain.channels = 1;
    plain.bitrate = 128000;
    plain.mode = vorx::kConversionModeConverting;
    // The stream is released at the end of this statement; the values recorded in bed.calls
    // outlive it.
    ASSERT_TRUE(open(plain, "song.flac"));
    ASSERT_EQ(bed.calls.size(), 1u);
    // Refers into bed.calls, which the later opens extend, so everything about the first call is
    // checked before them.
    const SInitCall& p = bed.calls[0];
    EXPECT_EQ(p.mode, 2);
    EXPECT_EQ(p.rate, 32000);
    EXPECT_EQ(p.channels, 1);
    EXPECT_FALSE(p.vbr);
    EXPECT_EQ(p.quality, 0.0);
    EXPECT_EQ(p.bitrate, 128000);
    // The plain settings have neither a level nor a progress handler: -1.0 is passed for no
    // normalisation, and a null pointer for the progress.
    EXPECT_EQ(p.normalize, -1.0);
    EXPECT_EQ(p.progress, nullptr);

    // The extended settings: the level only when normalising, and always their progress.
    extended.normalizeMode = 1;
    extended.normalizeValue = 89.0;
    // An empty stream is enough, because the test compares just the pointer that arrives at Init.
    // Adopting takes over the reference from new, so it is released when the test ends.
    auto feedback = Ref<vorx::IReadStream>::adopt(new CountedBytes({}, bed.alive.cdStreams));
    ASSERT_TRUE(open(extended, "song.flac", kFlacBytes, feedback.get()));
    // The level stays at 89.0 on purpose: when Init then gets -1.0, it is the mode that decides
    // and not a leftover value.
    extended.normalizeMode = 0;
    ASSERT_TRUE(open(extended, "song.flac"));
    ASSERT_EQ(bed.calls.size(), 3u);
    EXPECT_EQ(bed.calls[1].normalize, 89.0);
    EXPECT_EQ(bed.calls[1].progress, static_cast<vorx::IProgressHandler*>(&extended));
    EXPECT_EQ(bed.calls[1].feedback, feedback.get());
    EXPECT_EQ(bed.calls[2].normalize, -1.0);
    EXPECT_EQ(bed.calls[2].progress, static_cast<vorx::IProgressHandler*>(&extended));
}

// Walks through the set-up in the order of its codes: 2 for missing media information or too short
// a playing time, 3 for no CD audio, 4 for no converter, 5 for a converter without the needed
// interface, 6 for a failed Init. Each row breaks one step and leaves the others working, so the
// code identifies the step that failed.
TEST_F(ConvertingStreamTest, EachSetUpFailureIsReportedOnceWithItsCodeAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool extended;
        double seconds;  // < 0: no media information
        bool cdAudio;
        int32_t fileType;
        bool makes;
        bool answers187;
        // What the converter's Init returns. Both 2 and 13 must end as code 6, so the result
        // itself does not become the reported code.
        int32_t initResult;
        int32_t code;
    };
    const Case cases[] = {
        {"no media information", false, -1, true, 0, true, true, 0, 2},
        {"shorter than 0.1 s", false, 0.0999, true, 0, true, true, 0, 2},
        {"shorter than 100 ms", true, 0.0999, true, 0, true, true, 0, 2},
        {"a negative playing time", true, -0.5e-9, true, 0, true, true, 0, 2},
        {"no CD audio", false, 3, false, 0, true, true, 0, 3},
        {"file type 2", false, 3, true, 2, true, true, 0, 4},
        {"file type 2, extended", true, 3, true, 2, true, true, 0, 4},
        {"no converter made", true, 3, true, 1, false, true, 0, 4},
        {"a converter without its interface", false, 3, true, 0, true, false, 0, 5},
        {"the conversion failed", false, 3, true, 0, true, true, 2, 6},
        {"the conversion failed, extended", true, 3, true, 1, true, true, 13, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bed.seconds.clear();
        // Exactly -1 leaves the file without an entry. The row with -0.5e-9 is entered as a real
        // playing time and so reaches the length check, although both end in code 2.
        if (c.seconds != -1) {
            bed.seconds[u"song.flac"] = c.seconds;
        }
        bed.cdAudio = c.cdAudio;
        bed.makesConverters = c.makes;
        bed.answers187 = c.answers187;
        bed.initResult = c.initResult;
        TestSettings& settings = c.extended ? static_cast<TestSettings&>(extended) : plain;
        settings.problems.clear();
        settings.fileType = c.fileType;
        EXPECT_FALSE(open(settings, "song.flac"));
        // Comparing the whole list also catches a failure reported twice, or reported under
        // another path.
        const std::vector<std::pair<std::u16string, int32_t>> expected{
            {pathOf("song.flac"), c.code}};
        EXPECT_EQ(settings.problems, expected);
        // Checked in every round, so a reference left behind is blamed on the row that leaked it.
        EXPECT_TRUE(bed.allReleased());
    }
}

// The limit itself counts as long enough: 0.1 s is converted, while 0.0999 s is refused in the
// table above. The extended settings are tried just over it, at 100.5 ms.
TEST_F(ConvertingStreamTest, ExactlyTheShortestLengthIsConverted) {
    bed.seconds[u"song.flac"] = 0.1;
    EXPECT_TRUE(open(plain, "song.flac"));
    bed.seconds[u"song.flac"] = 0.1005;
    EXPECT_TRUE(open(extended, "song.flac"));
    EXPECT_TRUE(plain.problems.empty());
    EXPECT_TRUE(extended.problems.empty());
}

TEST_F(ConvertingStreamTest, ACancelledConversionThrowsCancelledByUserAndReportsNothing) {
    bed.seconds[u"song.flac"] = 3;
    // This one Init result is kept apart from the other failures: it throws instead of giving an
    // empty stream with code 6.
    bed.initResult = kConverterCancelled;
    try {
        open(extended, "song.flac");
        FAIL() << "no exception";
    } catch (const CAudioConverterException& error) {
        EXPECT_EQ(error.GetCode(), CAudioConverterException::kCancelledByUser);
        EXPECT_EQ(error.GetCodeName(), "CancelledByUser");
        // The converter's cancel result is not carried along as the error value, which stays 0.
        EXPECT_EQ(error.GetErrorValue(), 0);
        EXPECT_NE(std::string(error.GetXml()).find("audioconverter:errorcode=\"CancelledByUser\""),
                  std::string::npos);
    }
    // A cancel is the user's choice and not a problem of the file, so no entry is made, yet the
    // references must be released although the exception cuts the set-up short.
    EXPECT_TRUE(extended.problems.empty());
    EXPECT_TRUE(bed.allReleased());
}

TEST_F(ConvertingStreamTest, WithoutSettingsOrSourceTextTheStreamCannotBeMadeAtAll) {
    const auto locator = bed.locatorOf(folder.file("song.flac", kFlacBytes));
    try {
        // Without settings there is no problems list to report to, so the error has to leave as an
        // exception with code 1.
        createConvertingStream(*bed.services, nullptr, locator.get(), nullptr, 0);
        FAIL() << "no exception";
    } catch (const CAudioConverterException& error) {
        EXPECT_EQ(error.GetCode(), 1);
        EXPECT_EQ(error.GetCodeName(), "Unknown");
    }
    EXPECT_THROW(createConvertingStream(*bed.services, &plain, nullptr, nullptr, 0),
                 CAudioConverterException);
}

TEST_F(ConvertingStreamTest, TheStreamAnswersItsReadAndLocatorViews) {
    const auto file = folder.file("notes.txt", kText);
    const auto stream = open(plain, "notes.txt", kText);
    ASSERT_TRUE(stream);
    // These three ids must lead to the very same object, not to a wrapper around it.
    for (const int32_t id : {0, 12, 163}) {
        const auto view = vorx::query<vorx::IReadStream>(stream.get(), id);
        EXPECT_EQ(view.get(), stream.get()) << id;
    }
    const auto locator =
        vorx::query<vorx::IReadStreamLocator>(stream.get(), vorx::kIdReadStreamLocator);
    ASSERT_TRUE(locator);
    // The returned text carries a reference that the caller owns; adopting it releases it at the
    // end.
    const auto text = Ref<vorx::IString>::adopt(locator->GetSourceText());
    EXPECT_STREQ(text->GetText(), bed.urlOf(file)->GetText());
    EXPECT_EQ(locator->GetSize(nullptr), kText.size());
    // Starts as a non-null address, so that a refused query that cleared the output pointer would
    // be noticed.
    void* untouched = &folder;
    EXPECT_FALSE(stream->QueryInterface(vorx::kIdFile, &untouched));
    EXPECT_EQ(untouched, &folder);
}

// ---- The creator

class ConverterCreatorTest : public ConvertingStreamTest {
protected:
    // Base fixture members exist before this one is built, so bed and plain are ready. The creator
    // follows later changes to plain, which the name test relies on when it alters the file type
    // between calls.
    Ref<CAudioConverterReadStreamCreator> creator = Ref<CAudioConverterReadStreamCreator>::adopt(
        new CAudioConverterReadStreamCreator(bed.services, plain));
    // Queried from the creator, so it has to be declared after it: members are initialised in the
    // order of declaration.
    Ref<vorx::INameConverter> names = vorx::query<vorx::INameConverter>(
        static_cast<vorx::IReadStreamCreator*>(creator.get()), vorx::kIdNameConverter);

    // Gets the name by all three routes and demands that they agree. For "song.flac" with MP3
    // output the length is 8, the buffer holds 10 characters, and after WriteName it reads
    // "song.mp3XX".
    std::string convertedName(const std::u16string& name) {
        const auto text = Ref<vorx::IString>::adopt(
            vorx::makeWideText(name.c_str(), static_cast<int32_t>(name.size())));
        const int32_t length = names->GetNameLength(nullptr, text.get(), 0);
        std::string buffer(length + 2, 'X');
        EXPECT_TRUE(names->WriteName(nullptr, buffer.data(), text.get(), 0));
        // No terminator is written: what follows the name stays as it was.
        EXPECT_EQ(buffer.substr(length), "XX");
        const auto made = Ref<vorx::IString>::adopt(names->GetNameString(nullptr, text.get(), 0));
        EXPECT_EQ(std::string(made->GetText()), buffer.substr(0, length));
        return buffer.substr(0, length);
    }
};

TEST_F(ConverterCreatorTest, ItAnswersItsCreatorAndNameConverterViews) {
    vorx::IReadStreamCreator* own = creator.get();
    EXPECT_TRUE(vorx::query<vorx::IReadStreamCreator>(own, 0));
    EXPECT_TRUE(vorx::query<vorx::IReadStreamCreator>(own, vorx::kIdReadStreamCreator));
    ASSERT_TRUE(names);
    EXPECT_FALSE(vorx::query<vorx::IInterface>(own, vorx::kIdReadStream));
}

TEST_F(ConverterCreatorTest, ItMakesTheConvertingStreamOfALocatorText) {
    bed.seconds[u"song.flac"] = 4;
    const auto song = folder.file("song.flac", kFlacBytes);
    const auto stream =
        Ref<vorx::IReadStream>::adopt(creator->CreateReadStream(bed.urlOf(song).get(), 0));
    ASSERT_TRUE(stream);
    EXPECT_EQ(readAll(*stream), bed.converted);
    // A text the manager cannot locate, and a source without media information.
    const auto nowhere = Ref<vorx::IString>::adopt(vorx::makeNarrowText("nowhere:x.flac", -1));
    // A text that cannot be located gives a null stream without an exception, and the problems
    // list checked below holds no entry for it.
    EXPECT_FALSE(creator->CreateReadStream(nowhere.get(), 0));
    const auto broken = folder.file("broken.flac", "garbage");
    // No playing time was set for this file, so it fails with code 2 and is the single entry
    // expected.
    EXPECT_FALSE(creator->CreateReadStream(bed.urlOf(broken).get(), 0));
    EXPECT_EQ(plain.problems,
              (std::vector<std::pair<std::u16string, int32_t>>{{u16(broken.string()), 2}}));
}

TEST_F(ConverterCreatorTest, OnlyNamesOfConvertedFilesTakeTheOutputExtension) {
    struct Case {
        const char16_t* name;
        int32_t fileType;
        bool enabled;
        const char* expected;
    };
    // A name changes under the same conditions as a file is converted. "Song.Live.WAV" loses just
    // its last part, "song.MP3" already has the output type and keeps its capitals, and with
    // conversion off nothing changes.
    for (const Case c :
         {Case{u"song.flac", 0, true, "song.mp3"}, Case{u"Song.Live.WAV", 1, true, "Song.Live.wma"},
          Case{u"song.MP3", 0, true, "song.MP3"}, Case{u"notes.txt", 0, true, "notes.txt"},
          Case{u"README", 0, true, "README"}, Case{u"song.flac", 0, false, "song.flac"},
          Case{u"song.ogg", 1, false, "song.ogg"}}) {
        plain.fileType = c.fileType;
        plain.enabled = c.enabled;
        EXPECT_EQ(convertedName(c.name), c.expected);
    }
}

// Compares the wide text directly, since the helper above checks the narrow form, which cannot be
// relied on for these characters.
TEST_F(ConverterCreatorTest, TheNameStringKeepsCharactersBeyondTheNarrowCodePage) {
    const std::u16string name = u"\u65E5\u672C.flac";
    const auto text = Ref<vorx::IString>::adopt(
        vorx::makeWideText(name.c_str(), static_cast<int32_t>(name.size())));
    const auto made = Ref<vorx::IString>::adopt(names->GetNameString(nullptr, text.get(), 0));
    ASSERT_TRUE(made);
    EXPECT_EQ(std::u16string(made->GetWideText()), u"\u65E5\u672C.mp3");
}

TEST(ConvertedFileName, TheExtensionIsThePartFromTheFileNamesLastDot) {
    TestSettings settings;
    // Takes the choice of files out of the test, so that even "noext" gets an extension; under the
    // ordinary rules "README" above stays as it is.
    settings.convertEverything = true;
    EXPECT_EQ(convertedFileName(settings, u"a.tar.flac"), u"a.tar.mp3");
    EXPECT_EQ(convertedFileName(settings, u"noext"), u"noext.mp3");
    // The dot in "dir.v1" belongs to the folder, so the extension is appended and the path is not
    // cut at that dot.
    EXPECT_EQ(convertedFileName(settings, u"dir.v1/noext"), u"dir.v1/noext.mp3");
    // Here the last dot is the first character, so the whole name counts as the extension and is
    // replaced.
    EXPECT_EQ(convertedFileName(settings, u".hidden"), u".mp3");
    settings.fileType = vorx::kMultiFormatWma;
    EXPECT_EQ(convertedFileName(settings, u"x.ogg"), u"x.wma");
}

TEST(AudioConverterException, CodeNamesAndMessage) {
    // Code 6 has no name of its own and shares "Unknown" with 1 and with values outside the range,
    // such as 99.
    const std::pair<int32_t, const char*> names[] = {{1, "Unknown"},
                                                     {2, "DecoderNotFound"},
                                                     {3, "CDAudioStreamDecoderNotFound"},
                                                     {4, "EncoderNotFound"},
                                                     {5, "EncoderWrongFormat"},
                                                     {6, "Unknown"},
                                                     {7, "CancelledByUser"},
                                                     {99, "Unknown"}};
    for (const auto& [code, name] : names) {
        EXPECT_EQ(CAudioConverterException(code).GetCodeName(), name) << code;
    }
    const CAudioConverterException error(4, 3, "No encoder", "WMA");
    // Exceptions may be copied while they are thrown and caught, so a copy must keep the text and
    // the error value.
    const CAudioConverterException copy = error;
    EXPECT_STREQ(copy.what(), "No encoder - WMA");
    EXPECT_EQ(copy.GetErrorValue(), 3);
    EXPECT_NE(std::string(copy.GetXml()).find("type=\"CAudioConverterException\""),
              std::string::npos);
    // Without a detail the message stands alone, with no trailing " - ".
    EXPECT_STREQ(CAudioConverterException(2, 0, "Text").what(), "Text");
}

}  // namespace
