#pragma once

#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"

namespace common::dialog::wx::testing {

using common::components::wx::testing::CScratchFolder;
using common::components::wx::testing::CVolumesFileSystem;

// A dialog whose message boxes the test answers (and writes down), and whose file collector
// runs are counted.
template <class Dialog>
class TTestDialog : public Dialog {
public:
    using Dialog::Dialog;

    struct SBox {
        std::string caption;
        std::string message;
        long style;
    };
    std::vector<SBox> boxes;
    int answer = wxID_YES;
    int collectorRuns = 0;

    wxTextCtrl* field() const { return this->getFileNameField(); }

protected:
    int showMessageBox(const wxString& message, const wxString& caption, long style) override {
        boxes.push_back({caption.utf8_string(), message.utf8_string(), style});
        return (style & wxYES_NO) != 0 ? answer : wxID_OK;
    }
    void collectFiles(const vanto::IArray& uris, const wxArrayString& extensions,
                      vanto::IArray& out) override {
        ++collectorRuns;
        Dialog::collectFiles(uris, extensions, out);
    }
};

using CTestFileDialog = TTestDialog<CFileFoldersCtrlDialog>;

// Writes down every accepted selection, as paths.
class CRecordingAcceptListener : public vanto::CObject, public IFileFoldersCtrlDialogListener {
public:
    std::vector<std::vector<std::string>> accepted;
    bool keepOpen = false;
    bool resetChecks = false;

    void onAccept(vanto::P<vanto::IArray> uris, bool* close, bool* reset) override {
        std::vector<std::string> paths;
        for (std::int32_t i = 0; i < uris->getCount(); ++i) {
            paths.push_back(
                vanto::interfaceCast<vanto::IURI>(uris->get(i))->toString().toStdString());
        }
        accepted.push_back(paths);
        if (keepOpen) {
            *close = false;
        }
        if (resetChecks) {
            *reset = true;
        }
    }
};

inline vanto::P<vanto::IIconFactory> icons() {
    return vanto::globalObject<vanto::IIconFactory>();
}

// The file system whose only root is the folder.
inline vanto::P<CVolumesFileSystem> fileSystemOver(const vanto::P<vanto::IURI>& root) {
    auto fileSystem = vanto::newObject<CVolumesFileSystem>();
    fileSystem->setRoots({root});
    return fileSystem;
}

// The real user of the process is a user without rights while it lives, so that the system's
// access checks treat the superuser's process as anyone else (the effective user stays).
class CPlainRealUser {
public:
    CPlainRealUser() : m_changed(::getuid() == 0 && ::setresuid(65534, 0, 0) == 0) {}
    ~CPlainRealUser() {
        if (m_changed) {
            [[maybe_unused]] const int restored = ::setresuid(0, 0, 0);
        }
    }
    CPlainRealUser(const CPlainRealUser&) = delete;
    CPlainRealUser& operator=(const CPlainRealUser&) = delete;

private:
    bool m_changed;
};

// Runs the dialog modally; the script runs inside its loop. A script that leaves the dialog
// open ends it with -2, so a failing test never hangs.
inline int runModal(CFileFoldersCtrlDialog& dialog, const std::function<void()>& script) {
    bool ran = false;
    wxTheApp->CallAfter([&] {
        script();
        ran = true;
        if (dialog.getModalData() && dialog.getModalData()->getReturnCode() == -1) {
            dialog.endModal(-2);
        }
    });
    const int code = dialog.showModal();
    EXPECT_TRUE(ran);
    return code;
}

// The control gains the focus, as a click on it would give it.
inline void focus(wxWindow& control) {
    wxFocusEvent event(wxEVT_SET_FOCUS, control.GetId());
    event.SetEventObject(&control);
    control.GetEventHandler()->ProcessEvent(event);
}

// A click on the button: it takes the focus first, as buttons do.
inline void click(wxButton& button) {
    focus(button);
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// Types the text into the file-name field (which takes the focus) and presses Enter.
inline void typeAndEnter(wxTextCtrl& field, const std::string& text) {
    focus(field);
    field.ChangeValue(wxString::FromUTF8(text));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field.GetId());
    enter.SetEventObject(&field);
    enter.SetString(field.GetValue());
    field.GetEventHandler()->ProcessEvent(enter);
}

// Waits until the list shows the folder completely (the tree reports a selection late).
inline bool waitListed(CFileFoldersCtrlDialog& dialog, const vanto::P<vanto::IURI>& folder) {
    auto* const list = dialog.getFileList();
    return common::components::wx::testing::waitLong([&] {
        const vanto::P<vanto::IURI> shown = list->getCurrentFolder();
        return shown && shown->toString() == folder->toString() && !list->isFetching();
    });
}

// Lets the tree report a selection it made (it waits for the selection to settle), after which
// the list shows that folder again.
inline void settleTree() {
    gt::waitFor([] { return false; });
}

// The names of the list's rows in order.
inline std::vector<std::string> rowNames(const CFileFoldersCtrlDialog& dialog) {
    std::vector<std::string> names;
    auto* const list = dialog.getFileList();
    for (long row = 0; row < list->GetItemCount(); ++row) {
        names.push_back(list->GetItemText(row).utf8_string());
    }
    return names;
}

inline long rowOf(const CFileFoldersCtrlDialog& dialog, const std::string& name) {
    auto* const list = dialog.getFileList();
    for (long row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row).utf8_string() == name) {
            return row;
        }
    }
    return -1;
}

// Selects the rows (and only them) as clicks with Ctrl held would.
inline void selectRows(CFileFoldersCtrlDialog& dialog, const std::vector<std::string>& names) {
    auto* const list = dialog.getFileList();
    focus(*list);
    for (long row = 0; row < list->GetItemCount(); ++row) {
        list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    for (const std::string& name : names) {
        const long row = rowOf(dialog, name);
        if (row >= 0) {
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    gt::yieldToEvents();
}

}  // namespace common::dialog::wx::testing
