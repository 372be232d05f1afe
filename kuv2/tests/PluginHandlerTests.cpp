/*
 * Checks how the plug-in handler loads plug-ins, picks one for a URI and deals with failures. Fake
 * plug-ins lie in global slots, and functions registered in the linked library table hand them out
 * when the handler loads a library by name. A test fills its slots, creates the handler and then
 * compares the journal, in which the plug-ins note each request, with the expected order. The
 * handler's choices are also visible as properties in the context, and its errors appear in the
 * context's log. The last test replaces the side that makes boxed objects with a recording fake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestObjects.h"
#include "kuv2/BoxedFactory.h"
#include "kuv2/Casts.h"
#include "kuv2/LogManager.h"
#include "kuv2/PluginHandler.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/PluginModule.h"
#include "vanto/core/System.h"

namespace kuv2::testing {
namespace {

using common::SSourceParams;

// The plug-ins the linked table hands out in these tests; a slot left empty makes its create
// entry answer nothing.
P<CRecordingPlugin> g_slots[3];

// The slot is read when the library is loaded, not when the name is registered. A test can
// therefore fill it after SetUp has run.
P<common::IKUVPlugin> createSlot0(const P<common::IKUVContext>&) {
    return g_slots[0];
}
P<common::IKUVPlugin> createSlot1(const P<common::IKUVContext>&) {
    return g_slots[1];
}
P<common::IKUVPlugin> createSlot2(const P<common::IKUVContext>&) {
    return g_slots[2];
}

class PluginHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = audio::createAudioContext();
        common::registerPluginLibrary(u"test_a", createSlot0);
        common::registerPluginLibrary(u"test_b", createSlot1);
        common::registerPluginLibrary(u"test_c", createSlot2);
    }
    // The slots and the library table outlive the fixture, so both are emptied here. Otherwise the
    // next test would find old plug-ins that still write into the journal of a destroyed fixture.
    void TearDown() override {
        for (auto& slot : g_slots) {
            slot = nullptr;
        }
        // The last three names are registered by single tests, so for the others unregistering has
        // to accept a name that is not in the table.
        for (const char16_t* name :
             {u"test_a", u"test_b", u"test_c", u"kuv2_ffmpeg", u"kuv2_decmpa", u"test_noentry"}) {
            common::unregisterPluginLibrary(name);
        }
    }

    // Call this before handler(): a library whose slot is still empty fails to load and is left
    // out.
    P<CRecordingPlugin> plugin(int slot, const char* name, std::vector<std::string> extensions) {
        g_slots[slot] = vanto::newObject<CRecordingPlugin>(name, std::move(extensions), journal);
        return g_slots[slot];
    }

    // The order of the names is the order in which the plug-ins are loaded and asked. Tests that
    // want the default set call createPluginHandler directly, without adding names.
    P<common::IPluginHandler> handler(std::vector<const char16_t*> names, bool boxed = false) {
        for (const char16_t* name : names) {
            context->addPlugin(name);
        }
        return common::createPluginHandler(context, boxed);
    }

    std::string log() {
        // A log without entries gives an empty string, so a search in it simply finds nothing.
        const vanto::String printed = context->getLogManager()->getLog();
        // The printed log escapes line breaks inside texts.
        return printed.isNull() ? std::string() : text(printed.replaceAll("&#x0A;", "\n"));
    }

    // A script that hands out a new scripted source that opens (or not).
    static CRecordingPlugin::SourceScript sources(bool opens, std::vector<std::string>* journal) {
        // Every request gets a new source, so the open state of one does not affect the next. The
        // journal is held as a bare pointer and must outlive the sources; tests that do not look
        // at open and close pass null.
        return [opens, journal](std::int32_t, const SSourceParams&) -> P<common::ISource> {
            auto source = vanto::newObject<CScriptedSource>();
            source->opensOK = opens;
            source->journal = journal;
            // The scripted source is both an audio and a video source; going through IAudioSource
            // settles which of the two leads to ISource.
            return P<common::IAudioSource>(source);
        };
    }

    P<common::IKUVContext> context;
    // An entry such as "test_b.source(2)" names the plug-in, the call and the requested types.
    // Audio requests use 2, and 3 asks for both kinds.
    std::vector<std::string> journal;
    P<vanto::IURI> mp3 = fileURI("file:///music/song.mp3");
};

TEST_F(PluginHandlerTest, DefaultPluginsLoadInOrderAndMissingLibrariesAreLoggedAndLeftOut) {
    common::registerPluginLibrary(u"kuv2_ffmpeg", createSlot0);
    common::registerPluginLibrary(u"kuv2_decmpa", createSlot1);
    plugin(0, "kuv2_ffmpeg", {"wav"});
    plugin(1, "kuv2_decmpa", {"mp3"});
    const auto handler = common::createPluginHandler(context, false);
    // No names were added to the context, so the handler takes its default list. Of that list only
    // two libraries are registered here, and the count covers just the loaded ones.
    ASSERT_EQ(handler->getPluginCount(), 2);
    EXPECT_EQ(text(handler->getPlugin(0)->getPluginName()), "kuv2_ffmpeg");
    EXPECT_EQ(text(handler->getPlugin(1)->getPluginName()), "kuv2_decmpa");
    EXPECT_NE(log().find("Error while loading DLL: CKUVError - could not load plugin: "),
              std::string::npos);
    // The library that could not be found is named in the log, while creating the handler still
    // succeeds.
    EXPECT_NE(log().find("kuv2_dsgraph.dll"), std::string::npos);
}

TEST_F(PluginHandlerTest, ModuleErrorsNameTheLibrary) {
    // A name registered with a null function stands for a library that is found but lacks its
    // create entry.
    common::registerPluginLibrary(u"test_noentry", nullptr);
    const P<vanto::IURI> folder = vanto::getSystem()->getApplicationUri()->getFolderURI();
    // The rows fail at different points: a name not in the table, a name without create function,
    // a function that returns nothing, and a known name with the wrong file ending.
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"absent.dll", "could not load plugin: "},
        {"test_noentry.dll", "could not load link create function for: "},
        {"test_a.dll", "could not load link create plugin object for: "},  // slot left empty
        {"test_a.so", "could not load plugin: "},
    };
    for (const Case& c : cases) {
        const auto uri = vanto::newObject<vanto::CURI>(*folder, vanto::CURI(c.file));
        try {
            vanto::newObject<common::CPluginModule>(context, uri);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const common::CKUVError& error) {
            // The message ends with the full URI, which tells apart libraries of the same name in
            // different folders.
            EXPECT_EQ(text(error.getMessage()), c.message + text(uri->toString())) << c.file;
        }
    }
    // A library of that name elsewhere than in the program's folder is not ours.
    plugin(0, "test_a", {});
    // Slot 0 is filled now, so the folder is the one thing left for which this library can be
    // refused.
    EXPECT_THROW(
        vanto::newObject<common::CPluginModule>(context, fileURI("file:///tmp/test_a.dll")),
        common::CKUVError);
    // The name climbs out of the program's folder and is refused as well, but the handler catches
    // the error and ends up with no plug-ins instead of throwing.
    EXPECT_EQ(handler({u"../test_a"})->getPluginCount(), 0);
}

TEST_F(PluginHandlerTest, ExtensionDecidesWhichPluginsAreAskedAndCaseDoesNotMatter) {
    auto a = plugin(0, "test_a", {"wav"});
    // The plug-in lists the ending in capitals and the file below is written in mixed case, so
    // both sides have to be normalised before they are compared.
    auto b = plugin(1, "test_b", {"MP3"});
    b->sourceScript = sources(true, nullptr);
    const auto h = handler({u"test_a", u"test_b"});
    EXPECT_FALSE(h->openAudioSource(fileURI("file:///x/clip.ogg"), 44100, 2, 2, false));
    EXPECT_TRUE(journal.empty()) << "no plug-in lists .ogg, none is asked";
    EXPECT_TRUE(h->openAudioSource(fileURI("file:///x/LOUD.Mp3"), 44100, 2, 2, false));
    // test_a lists only wav, so it does not appear although it comes first.
    EXPECT_EQ(journal, std::vector<std::string>{"test_b.source(2)"});
}

TEST_F(PluginHandlerTest, AudioRequestsWithoutFormatFailBeforeAnyPluginIsAsked) {
    auto a = plugin(0, "test_a", {"mp3"});
    const auto h = handler({u"test_a"});
    const char* expected = "not all sourceparameter fields are valid for creating an audio source";
    // Takes each request as a callable, since the three calls differ in method and arguments but
    // must end in the same error text.
    const auto check = [&](auto request) {
        try {
            request();
            ADD_FAILURE() << "no error";
        } catch (const common::CKUVError& error) {
            EXPECT_EQ(text(error.getMessage()), expected);
        }
    };
    check([&] { h->openAudioSource(mp3, 0, 2, 2, false); });
    check([&] { h->openAudioSource(mp3, 44100, 0, 2, false); });
    // A null block counts as a block without audio fields here. openVideoSource needs none of
    // them, and a later test does pass it null.
    check([&] { h->openSource(mp3, nullptr); });
    EXPECT_TRUE(journal.empty());
}

TEST_F(PluginHandlerTest, CallersBlockIsCopiedForItsStatedSizeOnly) {
    auto a = plugin(0, "test_a", {"mp3"});
    const auto h = handler({u"test_a"});
    // A block that states 8 bytes: everything after offset 8 reads as zero.
    SSourceParams small{};
    small.nSize = 8;
    small.nSampleRate = 44100;
    small.nChannelCount = 2;
    small.nBytesPerSample = 2;
    // The 8 bytes end before nSampleRate, so an audio request would be refused for lack of a
    // format. A video request still reaches the plug-in, which records the block it gets.
    h->openVideoSource(mp3, &small);
    ASSERT_EQ(a->sourceBlocks.size(), 1u);
    EXPECT_EQ(a->sourceBlocks[0].nSize, 32);
    EXPECT_EQ(a->sourceBlocks[0].nSampleRate, 0);
    // A block that states more than the handler's 32 bytes: only 32 are read.
    struct {
        SSourceParams params;
        // This value follows the block directly, where a copy of the stated 1 << 20 bytes would
        // continue reading.
        std::int32_t beyond = 0x5a5a5a5a;
    } large;
    large.params.nSize = 1 << 20;
    large.params.nSampleRate = 48000;
    large.params.nChannelCount = 6;
    large.params.nBytesPerSample = 3;
    large.params.nMaxHeight = 480;
    h->openAudioSource(mp3, &large.params);
    ASSERT_EQ(a->sourceBlocks.size(), 2u);
    EXPECT_EQ(a->sourceBlocks[1].nSize, 32);
    EXPECT_EQ(a->sourceBlocks[1].nMaxHeight, 480);
    // This time the audio fields lie within the copied 32 bytes, so the request passes the format
    // check.
    EXPECT_EQ(a->sourceBlocks[1].nSampleRate, 48000);

    const auto formatHandler = h;
    common::SFormatParams format{};
    format.nSize = -5;
    format.nSampleRate = 44100;
    formatHandler->createAudioFormat(mp3, &format);
    // The request arrives although its copied sample rate is 0: formats are not checked up front
    // as audio sources are. The plug-in offers no format, so it is asked just once.
    ASSERT_EQ(a->formatBlocks.size(), 1u);
    EXPECT_EQ(a->formatBlocks[0].nSize, 120);
    EXPECT_EQ(a->formatBlocks[0].nSampleRate, 0) << "a negative size copies nothing";
}

TEST_F(PluginHandlerTest, RememberedPluginIsAskedFirstAndFailedTestFallsBackToTheSearch) {
    auto a = plugin(0, "test_a", {"mp3"});
    auto b = plugin(1, "test_b", {"mp3"});
    a->sourceScript = sources(false, nullptr);  // created but never opens
    b->sourceScript = sources(true, nullptr);
    const auto h = handler({u"test_a", u"test_b"});
    ASSERT_TRUE(h->openAudioSource(mp3, 44100, 2, 2, false));
    // Both plug-ins list mp3 and are tried in load order. The source from test_a is created but
    // fails its test open, so the search goes on.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_a.source(2)", "test_b.source(2)"}));
    // The choice is stored under the requested types and the URI, which lets a later request go
    // straight to it.
    EXPECT_EQ(text(context->getProperty(2, mp3)), "test_b");

    // The remembered plug-in goes first; with it working no other is asked.
    journal.clear();
    ASSERT_TRUE(h->openAudioSource(mp3, 44100, 2, 2, false));
    EXPECT_EQ(journal, std::vector<std::string>{"test_b.source(2)"});

    // A remembered plug-in whose source fails the test open: the search runs from the start
    // and may pick the same plug-in again.
    b->sourceScript = sources(false, nullptr);
    journal.clear();
    EXPECT_FALSE(h->openAudioSource(mp3, 44100, 2, 2, false));
    // The first entry is the remembered plug-in; the other two come from the full search, which
    // does not leave it out.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_b.source(2)", "test_a.source(2)",
                                                 "test_b.source(2)"}));
    // A source that was created but did not open still marks its plug-in.
    EXPECT_EQ(text(context->getProperty(2, mp3)), "test_b");
    // Nothing was remembered for type 1, so an audio choice does not influence requests for video.
    EXPECT_TRUE(context->getProperty(1, mp3).isNull());
}

TEST_F(PluginHandlerTest, TestOpenClosesUnlessTheCallerKeepsTheSourceOpen) {
    auto a = plugin(0, "test_a", {"mp3"});
    std::vector<std::string> calls;
    a->sourceScript = sources(true, &calls);
    const auto h = handler({u"test_a"});
    const auto closed = h->openAudioSource(mp3, 44100, 2, 2, false);
    EXPECT_FALSE(closed->isOpened());
    // The last argument was false, so the source is closed again after the test open and comes
    // back in the closed state.
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
    calls.clear();
    // This works because the request above has already stored test_a for the URI. Without a
    // remembered plug-in the search would still open the source.
    h->setVerifyPreferred(false);
    const auto kept = h->openAudioSource(mp3, 44100, 2, 2, true);
    // The wish to keep the source open has no effect on this path: nothing opened it, so the
    // caller gets an unopened source and must open it.
    EXPECT_EQ(calls, std::vector<std::string>{}) << "remembered and not verified: no test open";
}

TEST_F(PluginHandlerTest, ProbeBothKindsAsksForBothThenMakesTheCallersObject) {
    auto a = plugin(0, "test_a", {"avi"});
    a->sourceScript = sources(true, nullptr);
    const auto h = handler({u"test_a"});
    h->setProbeBothKinds(true);
    SSourceParams params{};
    params.nSampleRate = 22050;
    params.nChannelCount = 1;
    params.nBytesPerSample = 1;
    ASSERT_TRUE(h->openAudioSource(fileURI("file:///v/film.avi"), &params));
    // The first request asks for types 3 to find out what the plug-in can do with the file, and
    // the second makes the audio source that is returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_a.source(3)", "test_a.source(2)"}));
    ASSERT_EQ(a->sourceBlocks.size(), 2u);
    // The probe uses 44100, 2 and 2 from the handler and not the caller's 22050, 1 and 1, which
    // appear in the second block.
    EXPECT_EQ(a->sourceBlocks[0].nSampleRate, 44100);
    EXPECT_EQ(a->sourceBlocks[0].nChannelCount, 2);
    EXPECT_EQ(a->sourceBlocks[0].nBytesPerSample, 2);
    EXPECT_EQ(a->sourceBlocks[1].nSampleRate, 22050);
}

TEST_F(PluginHandlerTest, FailingPluginsAreLoggedAndSkipped) {
    auto a = plugin(0, "test_a", {"mp3"});
    auto b = plugin(1, "test_b", {"mp3"});
    a->sourceScript = [](std::int32_t, const SSourceParams&) -> P<common::ISource> {
        throw common::CKUVError(u"broken stream");
    };
    // Throwing an int checks that the handler also catches what is not an exception object. It is
    // logged as "unknown exception".
    b->sourceScript = [](std::int32_t, const SSourceParams&) -> P<common::ISource> { throw 42; };
    const auto h = handler({u"test_a", u"test_b"});
    // Neither failure reaches the caller; with no plug-in left the result is simply empty.
    EXPECT_FALSE(h->openAudioSource(mp3, 44100, 2, 2, false));
    const std::string uri = text(mp3->toString());
    EXPECT_NE(log().find("tried to open " + uri +
                         " with plugin test_a.\nOpening failed: CKUVError - broken stream"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find("tried to open " + uri +
                         " with plugin test_b.\nOpening failed: unknown exception"),
              std::string::npos);
}

TEST_F(PluginHandlerTest, TypedResultWithoutTheInterfaceIsACastError) {
    auto a = plugin(0, "test_a", {"mp3"});
    // An object that is a source but neither video nor audio.
    class CPlainSource : public common::ISource, public vanto::CObject {
    public:
        // The open state is tracked because the handler may open a new source as a test before
        // returning it.
        bool isOpened() override { return m_open; }
        void open() override { m_open = true; }
        void close() override { m_open = false; }
        void skipToTime(double) override {}
        double getDuration() override { return 0; }
        std::int32_t getBufferStatus() override { return 100; }
        bool isEOF() override { return true; }
        void setStartTime(double) override {}
        double getStartTime() override { return 0; }
        P<vanto::IURI> getURI() override { return nullptr; }
        vanto::String getPluginName() override { return u"plain"; }

    private:
        bool m_open = false;
    };
    a->sourceScript = [](std::int32_t, const SSourceParams&) -> P<common::ISource> {
        return vanto::newObject<CPlainSource>();
    };
    const auto h = handler({u"test_a"});
    SSourceParams params{};
    params.nSampleRate = 44100;
    params.nChannelCount = 2;
    params.nBytesPerSample = 2;
    // openSource promises no more than ISource, so the same object is fine here.
    EXPECT_TRUE(h->openSource(mp3, &params));
    // The plug-in did deliver something, only of the wrong kind. That is raised as a cast error
    // and not reported as an empty result, which would look like "no plug-in found".
    EXPECT_THROW(h->openAudioSource(mp3, &params), vanto::CCastError);
    EXPECT_THROW(h->openVideoSource(mp3, nullptr), vanto::CCastError);
}

TEST_F(PluginHandlerTest, FormatsAreProbedInProcessThenCreated) {
    auto a = plugin(0, "test_a", {"wav"});
    // test_a lists wav but returns an empty format, so the search has to move on to test_b.
    a->formatScript = [] { return P<common::IFormat>(); };
    auto b = plugin(1, "test_b", {"wav"});
    int made = 0;
    class CFormat : public common::IAudioFormat, public vanto::CObject {
    public:
        // The format never counts as open and is accepted all the same, so formats do not go
        // through the test open used for sources.
        bool isOpened() override { return false; }
        void open() override {}
        void close() override {}
        P<vanto::IURI> getURI() override { return nullptr; }
        vanto::String getPluginName() override { return u"test_b"; }
        std::int64_t getEstimatedSizeBytes(double) override { return 0; }
        std::int32_t getSampleRate() override { return 44100; }
        std::int32_t getChannelCount() override { return 2; }
        std::int32_t getBytesPerSample() override { return 2; }
        void setAudioQuality(double) override {}
        void setAudioBitRate(std::int32_t, std::int32_t, std::int32_t) override {}
        void writeAudioChunk(const P<audio::IAudioChunk>&) override {}
    };
    b->formatScript = [&made] {
        ++made;
        return P<common::IFormat>(vanto::newObject<CFormat>());
    };
    const auto h = handler({u"test_a", u"test_b"});
    const auto wav = fileURI("file:///out/track.wav");
    ASSERT_TRUE(h->createAudioFormat(wav, 44100, 2, 2, 99));
    // The search asks with false until a plug-in answers, then asks that plug-in again with true
    // for the object the caller receives.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"test_a.format(16,false)", "test_b.format(16,false)",
                                        "test_b.format(16,true)"}));
    // One format from the probe and one for the caller.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(b->formatBlocks.back().nSampleRate, 44100);
    EXPECT_EQ(text(context->getProperty(16, wav)), "test_b");
    // Remembered: created at once, without the probe.
    journal.clear();
    ASSERT_TRUE(h->createAudioFormat(wav, 44100, 2, 2, 0));
    EXPECT_EQ(journal, std::vector<std::string>{"test_b.format(16,true)"});
}

TEST_F(PluginHandlerTest, ExtensionListsMergeInLowerCaseAndImagesAreFixed) {
    plugin(0, "test_a", {"MP3", "wav"});
    plugin(1, "test_b", {"mp3", "ogg"});
    const auto h = handler({u"test_a", u"test_b"});
    const auto list = [](const P<common::IPluginExtensions>& extensions) {
        std::string all;
        for (std::int32_t i = 0; i < extensions->getCount(); ++i) {
            all += text(extensions->getExtension(i)) + " ";
        }
        return all;
    };
    // Entries keep the order of their first appearance. MP3 and mp3 become one, and ogg comes
    // last.
    EXPECT_EQ(list(h->getValidExtensions(2)), "mp3 wav ogg ");
    // No plug-in here lists these endings: for types 4 and 5 the handler answers a fixed list of
    // image formats.
    EXPECT_EQ(list(h->getValidExtensions(4)), "bmp jpg png tiff ");
    EXPECT_EQ(list(h->getValidExtensions(5)), "bmp jpg png tiff ");
}

TEST_F(PluginHandlerTest, PictureGrabSeeksClipsAndToleratesAMissingPicture) {
    auto a = plugin(0, "test_a", {"mkv"});
    P<CScriptedSource> source;
    // The script captures the variable by reference, so each case below can put in a new source
    // without touching the plug-in.
    a->sourceScript = [&](std::int32_t, const SSourceParams&) -> P<common::ISource> {
        return P<common::IVideoSource>(source);
    };
    const auto h = handler({u"test_a"});
    const auto film = fileURI("file:///v/film.mkv");

    // A time of 25.0 is pulled back to 9.0 for the scripted source, and 4.5 is used as it is. Zero
    // and negative times cause no seek at all.
    struct Case {
        double at;
        std::vector<double> skips;
    } cases[] = {{25.0, {9.0}}, {0.0, {}}, {-3.0, {}}, {4.5, {4.5}}};
    for (const Case& c : cases) {
        source = vanto::newObject<CScriptedSource>();
        source->width = 4;
        source->height = 2;
        source->pictures = {numberedPicture(4, 2)};
        // Starting from -1 shows whether the call has written the sizes or left them alone.
        std::int32_t width = -1;
        std::int32_t height = -1;
        const auto rgb = h->getPictureRGB(film, c.at, &width, &height);
        ASSERT_TRUE(rgb);
        EXPECT_EQ(rgb->getSize(), 4 * 2 * 4);
        EXPECT_EQ(source->skips, c.skips) << "at " << c.at;
        EXPECT_EQ(width, 4);
        EXPECT_EQ(height, 2);
    }

    // No picture at all: empty result, sizes untouched.
    source = vanto::newObject<CScriptedSource>();
    source->width = 4;
    source->height = 2;
    std::int32_t width = -1;
    std::int32_t height = -1;
    // A source without pictures is no error: the result is empty, and the caller must test it
    // before using the sizes.
    EXPECT_FALSE(h->getPictureRGB(film, 1.0, &width, &height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);

    // A picture smaller than the source says: its rectangle, nothing read beyond it.
    source = vanto::newObject<CScriptedSource>();
    // The source announces 640 x 480 but delivers 3 x 2. The result has to follow the picture, or
    // the copy would read past its pixels.
    source->width = 640;
    source->height = 480;
    source->pictures = {numberedPicture(3, 2)};
    const auto clipped = h->getPictureRGB(film, 1.0, &width, &height);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(clipped->getSize(), 3 * 2 * 4);
    // Byte 20 belongs to pixel 5, the last of the six, so both rows are there without padding
    // between them.
    EXPECT_EQ(clipped->getData()[4 * 5], 5);
}

// The boxed side as the tests see it: it records the requests.
class CRecordingBoxedFactory : public common::IBoxedFactory, public vanto::CObject {
public:
    std::vector<std::string> calls;
    P<common::ISource> createEncapsulatedSource(const P<common::IKUVContext>&,
                                                const vanto::String& name, const P<vanto::IURI>&,
                                                std::int32_t nTypes,
                                                const SSourceParams*) override {
        // The recorded text holds the plug-in's name and the requested types, which shows what the
        // handler passed to the boxed side.
        calls.push_back("source " + text(name) + " " + std::to_string(nTypes));
        auto source = vanto::newObject<CScriptedSource>();
        return P<common::IAudioSource>(source);
    }
    P<common::IFormat> createEncapsulatedFormat(const P<common::IKUVContext>&,
                                                const vanto::String& name, const P<vanto::IURI>&,
                                                std::int32_t,
                                                const common::SFormatParams*) override {
        calls.push_back("format " + text(name));
        return nullptr;
    }
    void askPluginInChild(const P<common::IKUVContext>&, const vanto::String& name,
                          const std::function<void(common::IKUVPlugin&)>& ask) override {
        calls.push_back("child " + text(name));
        // Runs the question directly on the plug-in in slot 0 and starts no child process. The
        // slot must be filled before a question is asked.
        ask(*g_slots[0]);
    }
};

TEST_F(PluginHandlerTest, BoxedHandlerMakesObjectsThroughTheBoxedSide) {
    // The plug-in gets a working source script although it must not be used. If the handler did
    // ask it directly, the request would show up in the journal.
    plugin(0, "test_a", {"mp3"})->sourceScript = sources(true, nullptr);
    const auto h = handler({u"test_a"}, true);
    ASSERT_EQ(h->getPluginCount(), 1);
    const auto boxedPlugin = h->getPlugin(0);
    EXPECT_EQ(text(boxedPlugin->getPluginName()), "test_a") << "no child needed for the name";
    EXPECT_FALSE(boxedPlugin->createObject(mp3, nullptr));

    // Without the boxed side registered, making objects fails with a clear error.
    common::setBoxedFactory(nullptr);
    EXPECT_THROW(boxedPlugin->tryCreateSource(mp3, 2, true, nullptr), common::CKUVError);

    auto factory = vanto::newObject<CRecordingBoxedFactory>();
    // The handler was created before this registration, so the factory has to be looked up when an
    // object is made and not when the handler is built.
    common::setBoxedFactory(factory);
    EXPECT_TRUE(h->openAudioSource(mp3, 44100, 2, 2, false));
    EXPECT_EQ(journal, std::vector<std::string>{}) << "the in-process plug-in only lists";
    EXPECT_EQ(factory->calls, std::vector<std::string>{"source test_a 2"});
    // The answer 3 comes from the plug-in itself, and the recorded "child" call shows that the
    // question took the way through the boxed side.
    EXPECT_EQ(boxedPlugin->getValidTypes(), 3);
    EXPECT_EQ(factory->calls.back(), "child test_a");
    const auto asked = vanto::newObject<common::CKUVPluginBoxed>(context, u"test_a");
    EXPECT_FALSE(asked->tryCreateSource(mp3, 2, true, nullptr));
    // The registered factory is global and TearDown does not reset it, so it is removed here
    // before other tests run.
    common::setBoxedFactory(nullptr);
}

}  // namespace
}  // namespace kuv2::testing
