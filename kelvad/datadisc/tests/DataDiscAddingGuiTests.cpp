// Adding to the compilation: a cancel while adding, by the dialog or by a drop, keeps what was
// added and stops there; the wait window while a large folder is read; the replace question
// for what the compilation holds already.
#include <wx/modalhook.h>

#include <fstream>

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

// Answers each replace question with its button; while the question is asked, it stands over
// the middle of the main window, and with a picture name that scene is pictured first.
class CReplaceAnswer : public wxModalDialogHook {
public:
    CReplaceAnswer(wxWindow& main, int button, std::string picture = {})
        : m_main(main), m_button(button), m_picture(std::move(picture)) {
        Register();
    }
    ~CReplaceAnswer() override { Unregister(); }
    CReplaceAnswer(const CReplaceAnswer&) = delete;
    CReplaceAnswer& operator=(const CReplaceAnswer&) = delete;

    int Enter(wxDialog* dialog) override {
        auto* const question = dynamic_cast<CConfirmReplaceDlg*>(dialog);
        if (!question) {
            ++others;
            return wxID_CANCEL;
        }
        messages.push_back(question->GetMessageText()->GetLabel().utf8_string());
        infos.push_back(question->GetExistingInfo()->GetLabel().utf8_string() + " | " +
                        question->GetAddedInfo()->GetLabel().utf8_string());
        const wxRect main = m_main.GetScreenRect();
        question->Move(main.x + (main.width - question->GetSize().x) / 2,
                       main.y + (main.height - question->GetSize().y) / 2);
        question->CallAfter([this, question] {
            if (!m_picture.empty()) {
                namespace gt = vanto::gui::win32::testing;
                gt::yieldToEvents();
                wxImage scene = gt::captureWindow(m_main);
                const wxPoint at = m_main.ScreenToClient(question->GetScreenPosition());
                scene.Paste(gt::captureWindow(*question), at.x, at.y);
                gt::saveScreenshot(scene, m_picture);
            }
            wxButton* const button =
                m_button == CConfirmDialogBase::kAnswerYes  ? question->GetYesButton()
                : m_button == CConfirmDialogBase::kAnswerNo ? question->GetNoButton()
                                                            : question->GetCancelButton();
            insertpagestest::click(*button);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    // "existing | added" info texts of each question.
    std::vector<std::string> infos;
    int others = 0;

private:
    wxWindow& m_main;
    int m_button;
    std::string m_picture;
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
    // The sizes of the root's files, by name.
    static std::vector<std::pair<std::string, std::uint64_t>> rootFiles(CAddFilesAndDirsDlg& page) {
        std::vector<std::pair<std::string, std::uint64_t>> files;
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(page.GetVolume()->GetRootDirectory());
        for (const auto& child : datadisc::childrenOf(root.get(), vorx::kEnumFiles)) {
            files.emplace_back(
                vanto::String::copyOf(datadisc::nodeName(child.get()).c_str()).toStdString(),
                child->GetSize());
        }
        return files;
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

// A file dropped again asks whether the compilation's file is to be replaced: Yes puts the
// new one in its place, No keeps the one there; the compilation holds the name once.
TEST_F(DataDiscAdding, AddingAFileAgainAsksWhetherToReplaceIt) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = source({{"notes.txt", "first\n"}});
    ASSERT_TRUE(drop(*page, {src / "notes.txt"}));
    using Files = std::vector<std::pair<std::string, std::uint64_t>>;
    ASSERT_EQ(rootFiles(*page), (Files{{"notes.txt", 6}}));

    struct Case {
        const char* what;
        int button;
        const char* contents;
        const char* picture;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"yes replaces", CConfirmDialogBase::kAnswerYes, "second, longer\n", "datadisc-replace",
         15},
        {"no keeps", CConfirmDialogBase::kAnswerNo, "third\n", "", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(src / "notes.txt", std::ios::trunc) << c.contents;
        CReplaceAnswer answer(*window, c.button, c.picture);
        ASSERT_TRUE(drop(*page, {src / "notes.txt"}));
        ASSERT_EQ(answer.messages.size(), 1u);
        EXPECT_NE(answer.messages[0].find("A file with the name 'notes.txt' already exists"),
                  std::string::npos)
            << answer.messages[0];
        EXPECT_EQ(answer.others, 0);
        EXPECT_EQ(rootFiles(*page), (Files{{"notes.txt", c.size}}));
        EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"notes.txt"}));
        EXPECT_FALSE(shownMessage("could not be added")) << allMessages();
    }

    // A folder dropped again merges into the one there: its new file comes in beside the
    // others, and its file of a name the folder holds is asked about in turn.
    source({{"photos/one.jpg", "one\n"}});
    ASSERT_TRUE(drop(*page, {src / "photos"}));
    source({{"photos/two.jpg", "two\n"}});
    CReplaceAnswer yes(*window, CConfirmDialogBase::kAnswerYes);
    ASSERT_TRUE(drop(*page, {src / "photos"}));
    ASSERT_EQ(yes.messages.size(), 2u);
    EXPECT_NE(yes.messages[0].find("A folder with the name 'photos' already exists"),
              std::string::npos)
        << yes.messages[0];
    EXPECT_NE(yes.messages[1].find("'one.jpg'"), std::string::npos) << yes.messages[1];
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"notes.txt", "photos/", "photos/one.jpg",
                                                       "photos/two.jpg"}));
    EXPECT_FALSE(shownMessage("could not be added")) << allMessages();
}

}  // namespace
}  // namespace pagetest
