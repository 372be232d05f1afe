// The start's audio-device probe: the run report's texts for each outcome, the flags the pages
// ask, and the video request that gives way to a data disc.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <functional>
#include <string>
#include <vector>

#include "kelvad/app/AudioDeviceCheck.h"
#include "kelvad/app/TaskCommands.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Array.h"
#include "vanto/core/Exception.h"
#include "vanto/media/NullAudioOutDevice.h"

namespace {

using vanto::P;
using vanto::media::CAudioFormat;
using vanto::media::IAudioOutDevice;

// A device whose format query and opening do what the test says.
class CFakeDevice : public vanto::CObject, public IAudioOutDevice {
public:
    // Chooses how open() ends: normally, with the framework's CError, or with a thrown value of an
    // unrelated type.
    enum class Open { kWorks, kFrameworkError, kOtherError };

    CFakeDevice(bool hasFormat, Open open) : m_hasFormat(hasFormat), m_open(open) {}

    // The Ä makes the report's escaping visible: its code is 0xC4, and the log entry is expected
    // to contain %C4.
    vanto::String getName() override { return vanto::String(u"USB Audio Ä"); }
    std::int32_t getIndex() override { return 3; }
    P<vanto::IArray> getSupportedFormats() override { return nullptr; }
    P<CAudioFormat> findFormat(std::int32_t rate, std::int32_t bytes,
                               std::int32_t channels) override {
        // Recorded before the answer is chosen, so the request can be checked even when no format
        // is offered.
        asked = {rate, bytes, channels};
        // The query counts bytes per sample while CAudioFormat is given bits, so 2 bytes become
        // 16.
        return m_hasFormat ? vanto::newObject<CAudioFormat>(rate, bytes * 8, channels) : nullptr;
    }
    P<CAudioFormat> getFormat() override { return nullptr; }
    bool isDefault() override { return true; }
    void open(CAudioFormat*) override {
        if (m_open == Open::kFrameworkError) {
            // The first argument is the message and the second the type; the report shows them as
            // "type: PortAudio text: Device unavailable".
            throw vanto::CError(vanto::String("Device unavailable"), vanto::String("PortAudio"));
        }
        if (m_open == Open::kOtherError) {
            // An int matches no handler for exception classes, so only a catch-all handler can
            // stop it.
            throw 12;
        }
        // Reached only when nothing was thrown, so opened counts successful openings.
        ++opened;
    }
    void close() override { ++closed; }
    bool isOpen() override { return false; }
    std::int32_t getState() override { return 0; }
    double getTime() override { return 0; }
    double getVolume() override { return 1; }
    void setVolume(double) override {}
    void play() override {}
    void stop() override {}
    void pause() override {}
    std::int64_t getBufferedBytes() override { return 0; }
    void write(const void*, std::int32_t) override {}

    std::vector<std::int32_t> asked;
    int opened = 0;
    int closed = 0;

private:
    const bool m_hasFormat;
    const Open m_open;
};

// The "text" of every log entry and the "descr" of every error entry of the report.
std::vector<std::string> entries(CSessionReport& report, const char* element,
                                 const char* attribute) {
    std::vector<std::string> values;
    // A std::function, because the lambda has to call itself by name for the child elements. Each
    // node is visited before its children, so the values come out in document order and can be
    // compared as a sequence.
    std::function<void(const TiXmlElement&)> walk = [&](const TiXmlElement& node) {
        // Attribute returns null when the element lacks it, and a std::string must not be built
        // from null.
        if (node.ValueStr() == element && node.Attribute(attribute) != nullptr) {
            values.emplace_back(node.Attribute(attribute));
        }
        for (const TiXmlElement* child = node.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            walk(*child);
        }
    };
    walk(*report.GetRootElement());
    return values;
}

TEST(AudioDeviceProbe, EachOutcomeIsRecorded) {
    const std::string none = "no audio device found.";
    // Each case supplies a function instead of a device, because getting the device may itself
    // throw. The logs column is the complete list of expected entries in order, so a surplus entry
    // fails the case too.
    struct {
        const char* name;
        std::function<P<IAudioOutDevice>()> device;
        bool present;
        std::vector<std::string> logs;
    } const cases[] = {
        {"opens",
         [] { return vanto::newObject<CFakeDevice>(true, CFakeDevice::Open::kWorks); },
         true,
         {"audio device found : USB Audio %C4"}},
        {"dummy",
         [] { return vanto::newObject<vanto::media::CNullAudioOutDevice>(44100, 2, 2); },
         true,
         {"audio device found : Dummy Audio Device"}},
        {"no format",
         [] { return vanto::newObject<CFakeDevice>(false, CFakeDevice::Open::kWorks); },
         false,
         {"audio device error: could not find suitable format", none}},
        {"open raises a framework error",
         [] { return vanto::newObject<CFakeDevice>(true, CFakeDevice::Open::kFrameworkError); },
         false,
         {"audio device error: type: PortAudio text: Device unavailable", none}},
        {"open raises something else",
         [] { return vanto::newObject<CFakeDevice>(true, CFakeDevice::Open::kOtherError); },
         false,
         {"audio device error: unknown exception", none}},
        {"no device", [] { return P<IAudioOutDevice>(); }, false, {none}},
        {"the media system cannot start",
         []() -> P<IAudioOutDevice> {
             throw vanto::CError(vanto::String("no sound library"), vanto::String("Audio"));
         },
         false,
         {"audio device error: type: Audio text: no sound library", none}},
        {"the media system raises something else",
         []() -> P<IAudioOutDevice> { throw std::bad_alloc(); },
         false,
         {none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case keeps the entries of earlier outcomes out of the comparison.
        CSessionReport report;
        report.Init();
        EXPECT_EQ(ProbeAudioOutput(c.device, report), c.present);
        // A bad_alloc thrown while getting the device leaves only the final "no audio device
        // found." line, whereas an int thrown by open() adds an "unknown exception" line before
        // it.
        EXPECT_EQ(entries(report, "log", "text"), c.logs);
        // A failed probe records exactly one error entry and a successful one none.
        EXPECT_EQ(entries(report, "ERROR", "descr"),
                  c.present ? std::vector<std::string>{} : std::vector<std::string>{none});
    }
}

TEST(AudioDeviceProbe, AsksForCdQualityAndClosesWhatItOpened) {
    const auto device = vanto::newObject<CFakeDevice>(true, CFakeDevice::Open::kWorks);
    CSessionReport report;
    report.Init();
    // The probe gets a second reference to the same device, so the test can still read its
    // counters afterwards.
    EXPECT_TRUE(ProbeAudioOutput([&] { return P<IAudioOutDevice>(device.get()); }, report));
    // The order is that of findFormat: 44100 samples per second, 2 bytes per sample, 2 channels.
    EXPECT_EQ(device->asked, (std::vector<std::int32_t>{44100, 2, 2}));
    EXPECT_EQ(device->opened, 1);
    EXPECT_EQ(device->closed, 1);
}

class CAudioTestApp : public CShellTestApp {
public:
    using CKelvadApp::ReplaceRequestedProjectType;
    using CShellTestApp::CShellTestApp;

    // Every query runs the test's function. An empty std::function throws std::bad_function_call
    // when called, so the tests that pass {} never start the device check.
    P<IAudioOutDevice> GetAudioOutputDevice() override { return device(); }
    std::function<P<IAudioOutDevice>()> device;
};

ShellTestAppPtr makeAudioApp(std::function<P<IAudioOutDevice>()> device,
                             CFeatureSet features = CFeatureSet{}) {
    // Points the XDG folders at the test's temporary directory, so that the application does not
    // use the real user's. This has to happen before the application object is created.
    const std::string folder = std::string(::testing::TempDir()) + "kelvad-audio-";
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (folder + kind).c_str(), 1);
    }
    // Constructing a wxApp makes it the global instance, so the instance in place before is
    // remembered and restored right after.
    wxAppConsole* const current = wxApp::GetInstance();
    auto* const app = new CAudioTestApp(std::move(features));
    wxApp::SetInstance(current);
    app->device = std::move(device);
    // The feature set and the report are initialised here because the tests call single steps and
    // never run the full start that would otherwise precede them.
    app->InitFeatureSet();
    app->GetSessionReport().Init();
    return ShellTestAppPtr(app);
}

CAudioTestApp& audio(const ShellTestAppPtr& app) {
    // The unchecked cast holds only for pointers from makeAudioApp, which creates nothing but
    // CAudioTestApp objects.
    return static_cast<CAudioTestApp&>(*app);
}

TEST(AudioDeviceCheck, WithoutADeviceAVideoRequestBecomesADataDisc) {
    const auto failing = [] { return P<IAudioOutDevice>(); };
    const auto working = [] {
        return P<IAudioOutDevice>(vanto::newObject<vanto::media::CNullAudioOutDevice>(44100, 2, 2));
    };
    // Without a device the requests 6, 7, 26 and 27 all turn into 1, while 0 and 1 stay as they
    // are and are not marked as replaced. The last row shows that 7 survives when a device is
    // found.
    struct {
        std::function<P<IAudioOutDevice>()> device;
        std::int32_t requested;
        std::int32_t started;
        bool replaced;
    } const cases[] = {
        {failing, 7, 1, true},  {failing, 6, 1, true},  {failing, 26, 1, true},
        {failing, 27, 1, true}, {failing, 0, 0, false}, {failing, 1, 1, false},
        {working, 7, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        const ShellTestAppPtr app = makeAudioApp(c.device);
        audio(app).ReplaceRequestedProjectType(c.requested);
        // The check answers true without a device as well: the loss shows only in the replaced
        // request, not in the result.
        EXPECT_TRUE(app->CheckAudioAdapter());
        EXPECT_EQ(app->GetRequestedProjectType(), c.started);
        EXPECT_EQ(app->IsVideoRequestReplaced(), c.replaced);
        // The check ran inside its run-report process.
        const std::vector<std::string> processes =
            entries(app->GetSessionReport(), "app-process", "type");
        EXPECT_NE(std::find(processes.begin(), processes.end(), "check-audio-adapter"),
                  processes.end());
        // The check itself stays quiet, and the user is told only when a page or a command asks
        // later.
        EXPECT_TRUE(app->shown.empty());
    }
}

TEST(AudioDeviceCheck, PagesAskAndOnlyTheLoudQuestionTellsTheUser) {
    const ShellTestAppPtr missing = makeAudioApp([] { return P<IAudioOutDevice>(); });
    missing->CheckAudioAdapter();
    // With true the question is silent and only the answer tells that no device was found; with
    // false the same answer also shows the message.
    EXPECT_FALSE(missing->CheckAudioDevice(true));
    EXPECT_TRUE(missing->shown.empty());
    EXPECT_FALSE(missing->CheckAudioDevice(false));
    EXPECT_EQ(missing->shown, std::vector<std::string>{
                                  "No audio device found in system.\nThis module is disabled."});

    const ShellTestAppPtr present =
        makeAudioApp([] { return vanto::newObject<CFakeDevice>(true, CFakeDevice::Open::kWorks); });
    EXPECT_FALSE(present->CheckAudioDevice(true));  // before the check: no device known
    present->CheckAudioAdapter();
    EXPECT_TRUE(present->CheckAudioDevice(false));
    EXPECT_TRUE(present->shown.empty());
}

TEST(AudioDeviceCheck, TheMovieTasksCommandWithoutADeviceTellsTheUser) {
    const ShellTestAppPtr missing = makeAudioApp([] { return P<IAudioOutDevice>(); });
    // The check has to run first, since the command relies on the outcome it leaves in the
    // application.
    missing->CheckAudioAdapter();
    EXPECT_TRUE(missing->OnAppCommand(kCmdNoAudioDevice));
    EXPECT_EQ(missing->shown, std::vector<std::string>{
                                  "No audio device found in system.\nThis module is disabled."});
}

TEST(AudioDeviceCheck, AudioFeaturesOfTheBuild) {
    // Each of these features is enough by itself. Feature 1 is in every set and does not count, as
    // the negative case below also contains it.
    for (const std::uint32_t feature : {2u, 11u, 18u, 20u, 23u, 24u, 25u}) {
        EXPECT_TRUE(makeAudioApp({}, CFeatureSet{1, feature})->HasAudioFeatures()) << feature;
    }
    EXPECT_FALSE(makeAudioApp({}, CFeatureSet{1, 3, 19, 26})->HasAudioFeatures());
}

TEST(AudioDeviceCheck, TheGuiStartChecksBeforeTheDrives) {
    // No device function is needed: the steps are only listed by name and none of them is run.
    const ShellTestAppPtr app = makeAudioApp({});
    std::vector<std::string> names;
    for (const SGuiStep& step : app->MakeGuiSequence().start) {
        names.emplace_back(step.name);
    }
    const auto check = std::find(names.begin(), names.end(), "audio check");
    // An assertion, because the comparisons below mean nothing when the step is not in the list.
    ASSERT_NE(check, names.end());
    // Iterators into one vector compare by position, so a smaller one stands for an earlier step.
    EXPECT_LT(check, std::find(names.begin(), names.end(), "drives"));
    EXPECT_GT(check, std::find(names.begin(), names.end(), "language start"));
}

}  // namespace
