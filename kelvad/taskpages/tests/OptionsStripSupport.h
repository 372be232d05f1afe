#pragma once
// What the write-options strip's tests share: an options filter and a provider of the test's
// own making, a listener that counts the notices it gets, and the program's GUI loop over fake
// drives with the task managers installed and features of the test's choice.

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/taskpages/OptionChangedListener.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/tests/FakeDrives.h"
#include "vorx/Writer.h"

namespace optionsstrip {

// Allows what allowed lists per option (every value of an option it does not list), gives the
// defaults and the corrections of its tables.
class CFakeFilter final
    : public vorx::CInterface_Impl<vorx::IOptionsFilter, vorx::kIdOptionsFilter> {
public:
    std::map<std::int32_t, std::set<std::int32_t>> allowed;
    std::map<std::int32_t, std::int32_t> defaults;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> corrections;

    bool IsValueAllowed(std::int32_t option, std::int32_t value) override {
        const auto found = allowed.find(option);
        return found == allowed.end() || found->second.count(value) > 0;
    }
    bool GetDefaultValue(std::int32_t option, std::int32_t* value) override {
        const auto found = defaults.find(option);
        if (found == defaults.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    bool CorrectValue(std::int32_t option, std::int32_t value, std::int32_t* corrected) override {
        const auto found = corrections.find({option, value});
        if (found == corrections.end()) {
            return false;
        }
        *corrected = found->second;
        return true;
    }
};

// Hands out its filter (none when it has none) and keeps its listeners.
class CFakeProvider final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProvider, vorx::kIdOptionsFilterProvider> {
public:
    vorx::Ref<CFakeFilter> filter;
    std::vector<vorx::Ref<vorx::IOptionsFilterProviderListener>> listeners;

    vorx::IOptionsFilter* CreateFilter() override {
        if (!filter) {
            return nullptr;
        }
        filter->AddRef();
        return filter.get();
    }
    bool AddListener(vorx::IOptionsFilterProviderListener* listener) override {
        listeners.push_back(vorx::Ref<vorx::IOptionsFilterProviderListener>::share(listener));
        return true;
    }
    void NotifyListeners(vorx::IOptionsFilterProvider*, std::int32_t) override {}
    bool RemoveListener(vorx::IOptionsFilterProviderListener* listener) override {
        const auto before = listeners.size();
        std::erase_if(listeners, [listener](const auto& known) { return known.get() == listener; });
        return listeners.size() != before;
    }
};

class CCountingListener : public IOptionChangedListener {
public:
    void OnOptionChanged(std::int32_t optionId) override { told.push_back(optionId); }
    std::vector<std::int32_t> told;
};

// The bench's drives, in the order they are attached.
enum Slot : int { kDvdWriterBlankDvdR = 0, kCdWriterBlankCdR = 1, kDvdWriterBlankDvdPlusRw = 2 };

// The shell's test application; without an audio device the start's audio probe finds none
// (with one it opens the media system's device, its silent one on a machine without sound).
class CStripTestApp : public CShellTestApp {
public:
    CStripTestApp(CFeatureSet features, bool audioDevice)
        : CShellTestApp(std::move(features)), m_audioDevice(audioDevice) {}
    vanto::P<vanto::media::IAudioOutDevice> GetAudioOutputDevice() override {
        return m_audioDevice ? CShellTestApp::GetAudioOutputDevice() : nullptr;
    }

private:
    const bool m_audioDevice;
};

// Runs body inside the program's GUI loop over the three fake drives; the application's engine
// knows them, its write-option filter provider is made, the skin is loaded. The test fails when
// the engine does not load or body never ran.
inline void runInProgram(std::initializer_list<std::uint32_t> features,
                         const std::function<void(CShellTestApp&)>& body, bool audioDevice = true) {
    using platform::scsi::fake::FakeDisc;
    using platform::scsi::fake::Profile;
    CFakeDriveBench bench;
    bench.addDrive(FakeDriveKind::dvdWriter, "/dev/sr7", FakeDisc::blank(Profile::dvdR),
                   "DVD WRITER");
    bench.addDrive(FakeDriveKind::cdWriter, "/dev/sr8", FakeDisc::blank(Profile::cdR), "CD WRITER");
    bench.addDrive(FakeDriveKind::dvdWriter, "/dev/sr9", FakeDisc::blank(Profile::dvdPlusRw),
                   "DVD RW WRITER");
    bench.listDrives();
    useTestFolders(bench.folder().string());
    wxAppConsole* const current = wxApp::GetInstance();
    const std::unique_ptr<CStripTestApp, SShellTestAppDeleter> app(
        new CStripTestApp(CFeatureSet(features), audioDevice));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    app->GetSessionReport().Init();
    ASSERT_TRUE(app->LoadEngine());
    InstallTaskManagers(*app);
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        body(*app);
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
}

}  // namespace optionsstrip
