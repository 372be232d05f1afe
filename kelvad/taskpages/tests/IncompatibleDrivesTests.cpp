// The warning about incompatible virtual drives over a drive list handed to the drive-access
// library: one message naming each such drive on its own line (a name from the library's
// string table by its text), the drives marked as ignored, no message without one, a counted
// drive without an object passed over; the warning as the program shows it, installed into
// the main window's post-show work.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/skin/SkinnedMessageDialog.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/mainwnd/VirtualDriveCheck.h"
#include "kelvad/taskpages/IncompatibleDrives.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "zub_spti/DriveList.h"

namespace {

namespace fs = std::filesystem;
namespace gt = vanto::gui::win32::testing;
using zubspti::SDriveEntry;

constexpr const char* kIntro =
    "One or more incompatible virtual drives were found.\nThese drives were ignored:\n\n ";

SDriveEntry virtualDrive(const std::string& name) {
    return {{name, 0}, zubspti::kStateVirtual, {}};
}
SDriveEntry usableDrive(const std::string& name) {
    return {{name, 0}, zubspti::kStateUsable, "/dev/sr0"};
}

class IncompatibleDrives : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("kelvad-virtualdrives-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        m_app = makeShellTestApp(m_folder.string());
    }
    void TearDown() override {
        m_app.reset();
        zubspti::InitWmiDrives(std::vector<SDriveEntry>{});
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    ShellTestAppPtr m_app;
};

TEST_F(IncompatibleDrives, OneMessageNamesEachIncompatibleDrive) {
    struct SCase {
        const char* name;
        std::vector<SDriveEntry> drives;
        std::string message;  // empty: none
        std::vector<bool> ignored;
    };
    const SCase cases[] = {
        {"two incompatible drives",
         {virtualDrive("VIRTUAL CD-ROM A"), usableDrive("TARNWELL BD WRITER (/dev/sr0)"),
          virtualDrive("VIRTUAL DVD-ROM B")},
         std::string(kIntro) + "VIRTUAL CD-ROM A\nVIRTUAL DVD-ROM B\n",
         {true, false, true}},
        {"a name from the string table",
         {{{"", zubspti::kTextUnnamedDrive}, zubspti::kStateVirtual, {}}},
         std::string(kIntro) + "Optical drive\n",
         {true}},
        {"only usable drives",
         {usableDrive("A"), {{"B", 0}, zubspti::kStateNoAccess, {}}},
         "",
         {false, false}},
        {"no drives", {}, "", {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_app->shown.clear();
        m_app->styles.clear();
        zubspti::InitWmiDrives(test.drives);
        CDrivesManager(*m_app).ReportIncompatibleVirtualDrives();
        if (test.message.empty()) {
            EXPECT_TRUE(m_app->shown.empty());
        } else {
            EXPECT_EQ(m_app->shown, std::vector<std::string>{test.message});
            EXPECT_EQ(m_app->styles, std::vector<std::uint32_t>{CKelvadApp::kMbIconWarning});
        }
        for (std::size_t index = 0; index < test.ignored.size(); ++index) {
            EXPECT_EQ(zubspti::GetWmiCDRomObject(static_cast<std::int32_t>(index))->IsIgnored(),
                      test.ignored[index])
                << index;
        }
    }
}

// The library counts more drives than it hands out objects for.
class CCountingTooMany : public CDrivesManager {
public:
    using CDrivesManager::CDrivesManager;
    std::int32_t GetWmiCDRomCount() const override {
        return CDrivesManager::GetWmiCDRomCount() + 2;
    }
};

TEST_F(IncompatibleDrives, ACountedDriveWithoutAnObjectIsPassedOver) {
    zubspti::InitWmiDrives({virtualDrive("VIRTUAL CD-ROM")});
    CCountingTooMany(*m_app).ReportIncompatibleVirtualDrives();
    EXPECT_EQ(m_app->shown, std::vector<std::string>{std::string(kIntro) + "VIRTUAL CD-ROM\n"});
}

// The program's own message box, from the main window's post-show work.
TEST_F(IncompatibleDrives, TheWarningAsTheProgramShowsIt) {
    m_app.reset();
    // With the control skin (feature 81) the message boxes are the program's own windows.
    const BoxShowingTestAppPtr app = makeBoxShowingTestApp(m_folder.string(), CFeatureSet{81});
    ASSERT_TRUE(app->LoadEngine());
    InstallIncompatibleDriveWarning();
    zubspti::InitWmiDrives({virtualDrive("TWVIRT VIRTUAL CD-ROM (/dev/sr3)"),
                            usableDrive("TARNWELL BD WRITER (/dev/sr0)"),
                            virtualDrive("TWVIRT VIRTUAL DVD (/dev/sr4)")});
    std::string saved;
    app->onRun = [&](wxDialog&) {
        wxTimer timer;
        bool ending = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* const dialog = dynamic_cast<common::skin::CSkinnedMessageDialog*>(window);
                if (dialog && dialog->IsShown() && dialog->IsModal() && !ending) {
                    ending = true;
                    gt::yieldToEvents();
                    saved = gt::saveScreenshot(gt::captureWindow(*dialog), "incompatible-drives");
                    dialog->EndModal(wxID_OK);
                }
            }
        });
        timer.Start(100);
        checkVirtualDrives(*app);
        timer.Stop();
    };
    EXPECT_EQ(app->RunGui(), 0);
    setVirtualDriveCheck({});
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(app->shown,
              std::vector<std::string>{std::string(kIntro) + "TWVIRT VIRTUAL CD-ROM (/dev/sr3)\n"
                                                             "TWVIRT VIRTUAL DVD (/dev/sr4)\n"});
}

}  // namespace
