// Adding to the compilation: a cancel while adding, by the dialog or by a drop, keeps what was
// added and stops there; the wait window while a large folder is read.
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"

namespace pagetest {
namespace {

// Cancels the wait window, as its Cancel button does, once it shows while the folder "many"
// is being read into the compilation (so that what came before it is in).
class CCancelWhileReading : public wxTimer {
public:
    using Picture = std::function<void(CPleaseWaitDlg& wait)>;
    explicit CCancelWhileReading(CAddFilesAndDirsDlg& page, Picture picture = {})
        : m_page(page), m_picture(std::move(picture)) {
        Start(20);
    }
    ~CCancelWhileReading() override { Stop(); }
    CCancelWhileReading(const CCancelWhileReading&) = delete;
    CCancelWhileReading& operator=(const CCancelWhileReading&) = delete;

    void Notify() override {
        if (cancelled || !m_page.GetVolume()) {
            return;
        }
        const auto root =
            vorx::Ref<vorx::IDirectory>::adopt(m_page.GetVolume()->GetRootDirectory());
        if (!datadisc::findChildDirectory(root.get(), u"many")) {
            return;
        }
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const wait = dynamic_cast<CPleaseWaitDlg*>(window);
            if (wait && wait->IsShownOnScreen()) {
                if (m_picture) {
                    m_picture(*wait);
                }
                cancelled = true;
                wait->OnCancel();
                return;
            }
        }
    }

    bool cancelled = false;

private:
    CAddFilesAndDirsDlg& m_page;
    Picture m_picture;
};

class DataDiscAdding : public ::testing::Test, public CDataDiscFlow {
protected:
    // Below "src": a small folder "a", a folder "many" of 2,000 files in 40 folders, a file
    // "c.txt".
    stdfs::path sources() {
        source({{"a/1.txt", "1\n"}, {"c.txt", "3\n"}});
        for (int i = 0; i < 40; ++i) {
            std::vector<std::pair<std::string, std::string>> files;
            for (int j = 0; j < 50; ++j) {
                files.emplace_back(
                    "many/part" + std::to_string(i) + "/file" + std::to_string(j) + ".txt", "x");
            }
            statusflowtest::writeTree(folder / "src", files);
        }
        return folder / "src";
    }
    static bool holds(const std::vector<std::string>& tree, const std::string& name) {
        return std::find(tree.begin(), tree.end(), name) != tree.end();
    }
};

// Cancel while "many" is read: "a" and "many" stay (a path that is not one of the reporting
// ones is read to its end), "c.txt" is not handed on, and the dialog is told to close.
TEST_F(DataDiscAdding, CancelInTheDialogKeepsWhatWasAddedAndStops) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = sources();
    // The picture of the main window with the wait window over it (each read from the display
    // with its own window on top).
    CCancelWhileReading cancel(*page, [this](CPleaseWaitDlg& wait) {
        namespace gt = vanto::gui::win32::testing;
        // The wait window stands in the middle of the screen; the main window of the test
        // lies in a corner: the picture shows it over the middle of the main window.
        const wxRect main = window->GetScreenRect();
        wait.Move(main.x + (main.width - wait.GetSize().x) / 2,
                  main.y + (main.height - wait.GetSize().y) / 2);
        wxImage picture = gt::captureWindow(*window);
        const wxImage over = gt::captureWindow(wait);
        const wxPoint at = window->ScreenToClient(wait.ClientToScreen(wxPoint(0, 0)));
        picture.Paste(over, at.x, at.y);
        gt::saveScreenshot(picture, "datadisc-adding");
    });
    EXPECT_EQ(addByDialog(*page, {{src / "a", src / "many", src / "c.txt"}, {src / "c.txt"}}),
              (std::vector<bool>{true}));
    ASSERT_TRUE(cancel.cancelled);
    const std::vector<std::string> tree = treeOf(*page);
    EXPECT_TRUE(holds(tree, "a/1.txt"));
    EXPECT_TRUE(holds(tree, "many/"));
    EXPECT_FALSE(holds(tree, "c.txt"));
    EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"a", "many"}));
    EXPECT_TRUE(isEnabled(wizard::kNext));
}

// A drop stops at a cancel the same way (the drop once went on with the remaining paths).
TEST_F(DataDiscAdding, CancelDuringADropKeepsWhatWasAddedAndStops) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = sources();
    {
        CCancelWhileReading cancel(*page);
        ASSERT_TRUE(drop(*page, {src / "a", src / "many", src / "c.txt"}));
        ASSERT_TRUE(cancel.cancelled);
    }
    std::vector<std::string> tree = treeOf(*page);
    EXPECT_TRUE(holds(tree, "a/1.txt"));
    EXPECT_FALSE(holds(tree, "c.txt"));

    // Without a cancel a drop brings folders with their contents, files alone, never a
    // sibling whose name starts with the folder's, and passes over a path that is gone.
    source({{"d/4.txt", "4\n"}, {"dx.txt", "not dropped\n"}, {"e.txt", "5\n"}});
    ASSERT_TRUE(drop(*page, {src / "d", src / "e.txt", src / "missing"}));
    tree = treeOf(*page);
    EXPECT_TRUE(holds(tree, "d/4.txt"));
    EXPECT_TRUE(holds(tree, "e.txt"));
    EXPECT_FALSE(holds(tree, "dx.txt"));
    EXPECT_TRUE(page->IsModified());
    EXPECT_FALSE(shownMessage("could not be added")) << allMessages();
}

}  // namespace
}  // namespace pagetest
