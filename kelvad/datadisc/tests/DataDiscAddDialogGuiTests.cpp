// The compilation page's Add command with the classic dialog (dialog version 1): the add
// dialog hands a folder and a file chosen together to the page and stays open until Finish.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/filedialog/AddDialog.h"
#include "kelvad/filedialog/FileOpenDialogOld.h"

namespace pagetest {
namespace {

namespace gt = vanto::gui::win32::testing;

// Once the page's add dialog runs: shows the folder, selects the rows and clicks Add, then
// Finish.
class CClassicAddAnswer : public wxTimer {
public:
    // The timer runs from here on, so the object must exist before the press that opens the modal
    // dialog, and the page must outlive it.
    CClassicAddAnswer(CAddFilesAndDirsDlg& page, stdfs::path folder, std::vector<std::string> rows)
        : m_page(page), m_folder(std::move(folder)), m_rows(std::move(rows)) {
        Start(50);
    }
    ~CClassicAddAnswer() override { Stop(); }
    CClassicAddAnswer(const CClassicAddAnswer&) = delete;
    CClassicAddAnswer& operator=(const CClassicAddAnswer&) = delete;

    void Notify() override {
        auto* const classic =
            dynamic_cast<kelvat::CFileOpenDialogOld*>(m_page.GetAddDialog().get());
        const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        // The timer repeats, so a tick that comes too early just returns and the next one tries
        // again. With another type of dialog the cast gives null, and no tick gets past this
        // point.
        if (!classic || !classic->GetAddDialog().IsModal() || !loop || loop->IsYielding()) {
            return;
        }
        // The waits below let events run; a further tick would enter this method again in the
        // middle of the answer.
        Stop();
        kelvat::CAddDialog& dialog = classic->GetAddDialog();
        finishMode = dialog.IsFinishMode();
        dialog.ShowFolder(m_folder.u16string() + u"/");
        auto* const list = dialog.GetFileList();
        gt::waitFor([&] {
            // The row count rules out a list not yet filled. The fetch must be over too, since the
            // folder may hold more entries than are wanted, here three against two.
            return list->GetItemCount() >= static_cast<int>(m_rows.size()) && !list->isFetching();
        });
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const bool wanted = std::find(m_rows.begin(), m_rows.end(),
                                          list->GetItemText(row).utf8_string()) != m_rows.end();
            // Rows not wanted are cleared as well, so a selection that was there before doesn't
            // join in.
            list->SetItemState(row, wanted ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        }
        gt::waitFor([&] { return !dialog.GetNameBox()->IsEmpty(); });
        shown = dialog.GetNameBox()->GetValue().utf8_string();
        insertpagestest::click(*dialog.GetOkButton());
        gt::yieldToEvents();
        // Read after the events of Add have run and before Finish closes the dialog.
        openAfterAdd = dialog.IsModal();
        insertpagestest::click(*dialog.GetCancelButton());
        // Set last, so true means the whole sequence ran.
        answered = true;
    }

    bool answered = false;
    bool finishMode = false;
    bool openAfterAdd = false;
    std::string shown;

private:
    CAddFilesAndDirsDlg& m_page;
    stdfs::path m_folder;
    std::vector<std::string> m_rows;
};

class DataDiscClassicAdd : public ::testing::Test, public CDataDiscFlow {};

TEST_F(DataDiscClassicAdd, TheAddDialogHandsAFolderAndAFileToThePage) {
    app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"OpenFileDialogVersion"), 1);
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = source({{"a/1.txt", "1\n"}, {"b/2.txt", "2\n"}, {"c.txt", "3\n"}});
    CClassicAddAnswer answer(*page, src, {"a", "c.txt"});
    press(*page, addfilesids::kAdd);
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(answer.finishMode);
    EXPECT_EQ(answer.shown, "\"a\" \"c.txt\"");
    EXPECT_TRUE(answer.openAfterAdd);
    // The folder b was not selected, so b/2.txt is absent, while a brings its contents along.
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"a/", "a/1.txt", "c.txt"}));
}

}  // namespace
}  // namespace pagetest
