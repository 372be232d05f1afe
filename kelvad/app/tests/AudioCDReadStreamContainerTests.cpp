// The application's CD-audio streams: audio files the engine decodes, sources it does not
// know, an engine that opens no stream, no engine at all, and the application's own container.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/AudioCDReadStreamContainer.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/CountedEngineObject.h"
#include "kuv2/ffmpeg/tests/MediaFixtures.h"
#include "vanto/core/Ptr.h"
#include "vorx/EntryPoints.h"
#include "vorx/ManagerImpl.h"
#include "vorx/Objects.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace {

using vorx::Ref;

constexpr const char* kEntryName = "VORX_Audio_CreateCDAudioStream";

// The engine URL of a file, as a "file://" locator text.
Ref<vorx::IString> urlOf(const std::filesystem::path& path) {
    const std::string text = vorx::engine::fileLocatorOf(path.string());
    return Ref<vorx::IString>::adopt(vorx::makeNarrowText(text.c_str(), -1));
}

// The references an engine object holds now (AddRef answers the count after its increment).
int32_t referencesOf(vorx::IInterface* object) {
    const int32_t count = object->AddRef() - 1;
    object->Release();
    return count;
}

// Everything a stream delivers from where it stands, in reads of an odd size.
std::vector<uint8_t> readRest(vorx::IReadStream& stream) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(10007);
    while (const uint32_t n = stream.Read(buffer.data(), static_cast<uint32_t>(buffer.size()))) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_FALSE(stream.HasFailed());
    return bytes;
}

// Puts a function of the test in the place of the engine's CD-audio entry point while it
// lives, counting the calls that reach it, and puts the engine's own back at its end. The
// replacement answers what answer makes of the call, or the engine's own stream without one.
class CCountedCDAudioEntry {
public:
    using Answer = std::function<vorx::IReadStream*(vorx::IInterface*, int32_t)>;

    explicit CCountedCDAudioEntry(Answer answer = {}) {
        vorx::engine::install();
        s_engine = reinterpret_cast<Entry>(vorx::findExportedName(vorx::linkedNames(), kEntryName));
        s_answer = std::move(answer);
        s_calls = 0;
        EXPECT_NE(s_engine, nullptr);
        EXPECT_TRUE(vorx::setExportedName(kEntryName, reinterpret_cast<vorx::EntryPoint>(&call)));
    }
    ~CCountedCDAudioEntry() {
        vorx::setExportedName(kEntryName, reinterpret_cast<vorx::EntryPoint>(s_engine));
        s_answer = {};
    }
    CCountedCDAudioEntry(const CCountedCDAudioEntry&) = delete;
    CCountedCDAudioEntry& operator=(const CCountedCDAudioEntry&) = delete;

    int calls() const { return s_calls; }

private:
    using Entry = vorx::IReadStream* (*)(vorx::IInterface*, int32_t);

    static vorx::IReadStream* call(vorx::IInterface* url, int32_t option) {
        ++s_calls;
        return s_answer ? s_answer(url, option) : s_engine(url, option);
    }

    static inline Entry s_engine = nullptr;
    static inline Answer s_answer;
    static inline std::atomic<int> s_calls{0};
};

// A manager that describes every source, with a description of the test that counts itself.
class CDescribingManager final : public vorx::CManager_Impl {
public:
    explicit CDescribingManager(std::atomic<int>& alive)
        : vorx::CManager_Impl(nullptr), m_alive(alive) {}
    vorx::IInterface* GetMediaSourceInfo(vorx::IString*) override {
        return new CCountedEngineObject(m_alive);
    }

private:
    ~CDescribingManager() override = default;
    std::atomic<int>& m_alive;
};

class AudioCDReadStreamContainerTest : public ::testing::Test {
protected:
    void SetUp() override { vorx::engine::install(); }

    // A container that reaches manager (none: no engine started).
    static vanto::P<CAudioCDReadStreamContainer> containerOf(Ref<vorx::IManager> manager) {
        return vanto::newObject<CAudioCDReadStreamContainer>([manager] { return manager; });
    }
    static Ref<vorx::IManager> engineManager() {
        return Ref<vorx::IManager>::adopt(vorx::engine::CEngineManager::create());
    }
};

// Each call gives a stream of its own from the start of the file, and each stream's bytes are
// the reference tool's CD audio of the file.
TEST_F(AudioCDReadStreamContainerTest, AudioFilesGiveIndependentCDAudioStreams) {
    KUV2_REQUIRE_FIXTURES();
    const auto container = containerOf(engineManager());
    for (const char* name : {"wav16.wav", "flac.flac"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = kuv2test::fixture(name);
        const std::vector<uint8_t> reference = kuv2test::ffmpegPcm(file, "-ac 2 -ar 44100");
        ASSERT_GT(reference.size(), 44100u);
        const Ref<vorx::IString> url = urlOf(file);

        const Ref<vorx::IReadStream> first = container->getStream(url.get(), 0);
        const Ref<vorx::IReadStream> second = container->getStream(url.get(), 0);
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_NE(first.get(), second.get());
        // The caller holds the only reference to what it was given.
        EXPECT_EQ(referencesOf(first.get()), 1);

        // Half of the first stream read does not move the second.
        std::vector<uint8_t> head(reference.size() / 2);
        ASSERT_TRUE(first->ReadExact(head.data(), static_cast<uint32_t>(head.size())));
        EXPECT_EQ(second->GetPosition(), 0u);
        const std::vector<uint8_t> whole = readRest(*second);
        EXPECT_EQ(whole.size(), second->GetSize());
        EXPECT_TRUE(whole == reference);

        std::vector<uint8_t> joined = head;
        const std::vector<uint8_t> tail = readRest(*first);
        joined.insert(joined.end(), tail.begin(), tail.end());
        EXPECT_TRUE(joined == reference);
    }
}

// A source the engine cannot describe is never handed to the CD-audio entry point; one it
// can describe is.
TEST_F(AudioCDReadStreamContainerTest, UnknownSourcesAreNotOpened) {
    KUV2_REQUIRE_FIXTURES();
    const CCountedCDAudioEntry entry;
    const auto container = containerOf(engineManager());
    struct SCase {
        const char* what;
        Ref<vorx::IString> url;
    };
    const SCase cases[] = {
        {"text behind an audio name", urlOf(kuv2test::fixture("text.wav"))},
        {"noise behind an audio name", urlOf(kuv2test::fixture("noise.flac"))},
        {"missing file", urlOf(kuv2test::fixture("missing.flac"))},
        {"not a file locator",
         Ref<vorx::IString>::adopt(vorx::makeNarrowText("http://localhost/a.mp3", -1))},
        {"no URL", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(container->getStream(c.url.get(), 0));
    }
    EXPECT_EQ(entry.calls(), 0);

    EXPECT_TRUE(container->getStream(urlOf(kuv2test::fixture("wav16.wav")).get(), 0));
    EXPECT_EQ(entry.calls(), 1);
}

// What the engine entry point hands out and what getStream asked for on the way are released
// again: the description, the URL's and the manager's references, and the handler's own
// reference to the stream. The option reaches the engine unchanged.
TEST_F(AudioCDReadStreamContainerTest, NothingStaysReferenced) {
    std::atomic<int> descriptions{0};
    const Ref<vorx::IManager> manager =
        Ref<vorx::IManager>::adopt(new CDescribingManager(descriptions));
    const auto container = containerOf(manager);
    const Ref<vorx::IString> url =
        Ref<vorx::IString>::adopt(vorx::makeNarrowText("file:///nowhere/a.wav", -1));
    const int32_t urlReferences = referencesOf(url.get());
    const int32_t managerReferences = referencesOf(manager.get());
    static constexpr uint8_t kSound[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    struct SCase {
        const char* what;
        bool opens;
    };
    for (const SCase c :
         {SCase{"the engine opens no stream", false}, SCase{"the engine opens a stream", true}}) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> options;
        const CCountedCDAudioEntry entry([&](vorx::IInterface* given, int32_t option) {
            EXPECT_EQ(given, url.get());
            options.push_back(option);
            return c.opens ? manager->CreateMemoryStream(kSound, sizeof kSound, nullptr) : nullptr;
        });
        const Ref<vorx::IReadStream> stream = container->getStream(url.get(), 7);
        EXPECT_EQ(options, std::vector<int32_t>{7});
        EXPECT_EQ(bool(stream), c.opens);
        if (stream) {
            EXPECT_EQ(referencesOf(stream.get()), 1);
            EXPECT_EQ(stream->GetSize(), sizeof kSound);
        }
        EXPECT_EQ(descriptions.load(), 0);
        EXPECT_EQ(referencesOf(url.get()), urlReferences);
        EXPECT_EQ(referencesOf(manager.get()), managerReferences);
    }
}

TEST_F(AudioCDReadStreamContainerTest, WithoutAnEngineManagerThereIsNoStream) {
    const CCountedCDAudioEntry entry;
    const Ref<vorx::IString> url =
        Ref<vorx::IString>::adopt(vorx::makeNarrowText("file:///nowhere/a.wav", -1));
    EXPECT_FALSE(containerOf(nullptr)->getStream(url.get(), 0));
    EXPECT_FALSE(vanto::newObject<CAudioCDReadStreamContainer>(nullptr)->getStream(url.get(), 0));
    EXPECT_EQ(entry.calls(), 0);
}

// The application object, which only lets the test run the engine steps of its start.
class CEngineOnlyApp : public CKelvadApp {
public:
    using CKelvadApp::LoadEngine;
    int ShowMessage(const wxString& text, const wxString&, std::uint32_t) override {
        ADD_FAILURE() << text.ToStdString();
        return kIdOk;
    }
    // Runs the steps of the start or tear-down named so, in their order.
    void runSteps(const std::vector<SGuiStep>& steps, const std::vector<std::string>& names) {
        for (const SGuiStep& step : steps) {
            if (std::find(names.begin(), names.end(), step.name) != names.end()) {
                EXPECT_TRUE(step.run()) << step.name;
            }
        }
    }
};

// The application answers CD-audio streams through the engine manager of its run: none
// before its start made the manager and none after its tear-down let it go.
TEST_F(AudioCDReadStreamContainerTest, TheApplicationOpensThroughItsEngineManager) {
    KUV2_REQUIRE_FIXTURES();
    // The application's settings and run folders stay in folders of the test's own.
    const std::string root = std::string(::testing::TempDir()) + "kelvad-cdaudio-";
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
    }
    wxAppConsole* const current = wxApp::GetInstance();
    {
        const std::unique_ptr<CEngineOnlyApp> app = std::make_unique<CEngineOnlyApp>();
        wxApp::SetInstance(current);
        const Ref<vorx::IString> url = urlOf(kuv2test::fixture("flac.flac"));
        EXPECT_FALSE(app->OpenCDAudioStream(url.get(), 0));

        ASSERT_TRUE(app->LoadEngine());
        const SGuiSequence sequence = app->MakeGuiSequence();
        app->runSteps(sequence.start, {"path manager", "engine manager"});
        ASSERT_TRUE(app->GetEngineManager());
        const Ref<vorx::IReadStream> stream = app->OpenCDAudioStream(url.get(), 0);
        ASSERT_TRUE(stream);
        EXPECT_TRUE(readRest(*stream) ==
                    kuv2test::ffmpegPcm(kuv2test::fixture("flac.flac"), "-ac 2 -ar 44100"));

        app->runSteps(sequence.tearDown, {"engine manager", "path manager"});
        EXPECT_FALSE(app->OpenCDAudioStream(url.get(), 0));
    }
    wxApp::SetInstance(current);
}

}  // namespace
