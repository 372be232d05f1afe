// The folder browser as a real window: the initial folder is selected in its long form, the
// notifications reach a subclass that writes the free space into the status line (checked
// against df), virtual items disable OK and read-only folders keep it, Cancel and OK give
// their results; with a screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/dialogs/BrowseFolderDialog.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/FreeSpace.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"
#include "kelvad/support/tests/SupportTestSupport.h"

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// As the general settings' temporary folder does: the free space of every selection shown in
// the status line; the notifications counted.
class CFreeSpaceBrowse : public CBrowseFolder {
public:
    void OnInitialized() override {
        ++initialized;
        CBrowseFolder::OnInitialized();
    }
    void OnSelChanged(const SBrowseItem& item) override {
        selections.push_back(item.path);
        CBrowseFolder::OnSelChanged(item);
        SetStatusText(FreeSpaceText(item.path));
    }
    int initialized = 0;
    std::vector<std::u16string> selections;
};

// df's count of the bytes available on the folder's volume.
std::int64_t dfAvailable(const fs::path& folder) {
    const support_test::ToolResult result =
        support_test::runTool({"df", "-B1", "--output=avail", folder.string()});
    if (result.exitCode != 0) {
        return -2;
    }
    const std::size_t line = result.output.find('\n');
    return line == std::string::npos ? -2 : std::stoll(result.output.substr(line + 1));
}

class BrowseFolderTest : public ::testing::Test {
protected:
    static double NumberOf(const std::string& text) {
        const std::size_t colon = text.find(": ");
        if (colon == std::string::npos) {
            return std::nan("");
        }
        return std::strtod(text.c_str() + colon + 2, nullptr);
    }
    static bool IsBetween(const std::u16string& status, std::int64_t low, std::int64_t high) {
        const std::string shown = utf8(status);
        return NumberOf(utf8(freeSpaceTextOfBytes(low))) <= NumberOf(shown) &&
               NumberOf(shown) <= NumberOf(utf8(freeSpaceTextOfBytes(high)));
    }

    // The status text is the free-space text of a count from low to high (each read by df).
    static void ExpectBetween(const std::u16string& status, std::int64_t low, std::int64_t high) {
        const std::string low_text = utf8(freeSpaceTextOfBytes(low));
        const std::string high_text = utf8(freeSpaceTextOfBytes(high));
        const std::string shown = utf8(status);
        const std::string prefix = "Free space in folder: ";
        ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
        const auto number = [&](const std::string& text) {
            return std::stod(text.substr(prefix.size()));
        };
        const auto unit = [&](const std::string& text) { return text.substr(text.find("  ")); };
        EXPECT_EQ(unit(shown), unit(low_text)) << shown << " / " << low_text;
        EXPECT_EQ(unit(shown), unit(high_text)) << shown << " / " << high_text;
        EXPECT_LE(number(low_text), number(shown)) << shown << " / " << low_text;
        EXPECT_GE(number(high_text), number(shown)) << shown << " / " << high_text;
    }

    // A home folder of our own, so that the tree shows what a user's would.
    void SetUp() override {
        for (const char* name : {"Documents", "Music", "Pictures", "Projects/Discs",
                                 "Projects/Covers", "Videos", "Locked", ".cache"}) {
            fs::create_directories(Home() / name);
        }
        ::chmod((Home() / "Locked").c_str(), 0555);
        const char* const home = std::getenv("HOME");
        m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("HOME", Home().c_str(), 1);
    }
    void TearDown() override {
        ::chmod((Home() / "Locked").c_str(), 0755);
        if (m_savedHome) {
            ::setenv("HOME", m_savedHome->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
        yieldToEvents();
    }
    fs::path Home() const { return folder.path() / "home" / "alex"; }
    std::u16string Path(const std::string& relative = std::string()) const {
        const fs::path path = relative.empty() ? Home() : Home() / relative;
        return utf8ToWstring(path.string());
    }

    controlstest::CShippedSkin skin;
    vanto::testing::TemporaryFolder folder;
    std::optional<std::string> m_savedHome;
};

TEST_F(BrowseFolderTest, TheFreeSpaceOfTheSelectionStandsInTheStatusLineAsDfCountsIt) {
    CFreeSpaceBrowse browse;
    browse.SetFlags(0x5F);
    browse.SetTitle(u"Please select a folder for temporary files:");
    // Not in its long form: "." and ".." levels and a trailing separator.
    browse.SetPath(Path("Music/../Projects/./Discs/"));
    std::u16string status;
    std::int64_t before = 0;
    std::int64_t after = 0;
    int result = 0;
    EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
        [&] { result = browse.Browse(nullptr); },
        [&](CBrowseFolderDialog& dialog) {
            EXPECT_EQ(browse.GetDialog(), &dialog);
            EXPECT_EQ(browse.initialized, 1);
            EXPECT_EQ(utf8(dialog.GetSelectedItem().path), utf8(Path("Projects/Discs")));
            // Below "Home", not below "File System"; hidden folders are not listed.
            wxTreeCtrl& tree = *dialog.GetTree();
            const wxTreeItemId projects = tree.GetItemParent(tree.GetSelection());
            EXPECT_EQ(utf8(tree.GetItemText(tree.GetItemParent(projects))), "Home");
            EXPECT_EQ(tree.GetChildrenCount(tree.GetItemParent(projects), false), 6u);
            ASSERT_TRUE(dialog.GetStatusLine());
            ASSERT_TRUE(dialog.GetEditBox());
            EXPECT_EQ(utf8(dialog.GetEditBox()->GetValue()), utf8(Path("Projects/Discs")));
            EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
            // Other programs write to the volume and free space again meanwhile: the count is
            // taken again until df's counts before and after it bracket it (or a few times).
            for (int attempt = 0; attempt < 5; ++attempt) {
                before = dfAvailable(Home() / "Projects" / "Discs");
                dialog.SelectPath(Path("Music"));
                dialog.SelectPath(Path("Projects/Discs"));
                status = dialogs::fromWx(dialog.GetStatusLine()->GetLabel());
                after = dfAvailable(Home() / "Projects" / "Discs");
                if (IsBetween(status, std::min(before, after), std::max(before, after))) {
                    break;
                }
            }
            dialog.SetSize(dialog.FromDIP(wxSize(420, 460)));
            dialog.Layout();
            yieldToEvents();
            saveScreenshot(captureWindow(dialog), "folder-browser");
            press(dialog, wxID_OK);
        }));
    EXPECT_EQ(result, kBrowseChosen);
    EXPECT_EQ(utf8(browse.GetPath()), utf8(Path("Projects/Discs")));
    EXPECT_EQ(browse.GetDialog(), nullptr);
    ASSERT_GE(before, 0);
    // The text shown lies between df's counts taken before and after, in the same format.
    ExpectBetween(status, std::min(before, after), std::max(before, after));
}

TEST_F(BrowseFolderTest, VirtualItemsDisableOkAndReadOnlyFoldersKeepIt) {
    CFreeSpaceBrowse browse;
    browse.SetFlags(0x59);
    browse.SetTitle(u"Select the folder");
    browse.SetPath(Path("Music"));
    int result = 0;
    EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
        [&] { result = browse.Browse(nullptr); },
        [&](CBrowseFolderDialog& dialog) {
            // 0x59: an edit box, no status line.
            EXPECT_FALSE(dialog.GetStatusLine());
            EXPECT_TRUE(dialog.GetEditBox());
            dialog.SelectComputer();
            EXPECT_TRUE(dialog.GetSelectedItem().path.empty());
            EXPECT_EQ(utf8(dialog.GetSelectedItem().displayName), "Computer");
            EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
            EXPECT_EQ(browse.selections.back(), u"");
            // OK is refused while disabled.
            press(dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_TRUE(dialog.SelectPath(Path("Locked")));
            EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
            EXPECT_FALSE(dialog.SelectPath(Path("Missing")));
            // Outside the home folder: below "File System".
            EXPECT_TRUE(dialog.SelectPath(utf8ToWstring(folder.path().string())));
            EXPECT_EQ(utf8(dialog.GetSelectedItem().path), folder.path().string());
            EXPECT_TRUE(dialog.SelectPath(Path("Locked")));
            EXPECT_EQ(utf8(dialog.GetSelectedItem().path), utf8(Path("Locked")));
            press(dialog, wxID_CANCEL);
        }));
    EXPECT_EQ(result, kBrowseCancelled);
    EXPECT_EQ(browse.initialized, 1);
    EXPECT_EQ(utf8(browse.selections.front()), utf8(Path("Music")));
}

TEST_F(BrowseFolderTest, AFolderTypedIntoTheEditBoxIsChosen) {
    CBrowseFolder browse;
    browse.SetFlags(0x5F);
    browse.SetPath(Path());
    int result = 0;
    EXPECT_TRUE(whileModal<CBrowseFolderDialog>([&] { result = browse.Browse(nullptr); },
                                                [&](CBrowseFolderDialog& dialog) {
                                                    // A name that is no folder keeps the dialog
                                                    // open.
                                                    dialog.GetEditBox()->SetValue("Nowhere");
                                                    press(dialog, wxID_OK);
                                                    EXPECT_TRUE(dialog.IsModal());
                                                    dialog.GetEditBox()->SetValue("Pictures");
                                                    press(dialog, wxID_OK);
                                                }));
    EXPECT_EQ(result, kBrowseChosen);
    EXPECT_EQ(utf8(browse.GetPath()), utf8(Path("Pictures")));
}

TEST_F(BrowseFolderTest, FreeBytesComeFromTheVolumeOrAreUnknown) {
    EXPECT_GE(CBrowseFolder::GetFreeBytes(Path()), 0);
    EXPECT_EQ(CBrowseFolder::GetFreeBytes(Path("Missing")), -1);
    EXPECT_EQ(utf8(CBrowseFolder::FreeSpaceText(Path("Missing"))), "");
}

}  // namespace
