#pragma once
// The data-disc task over the program's application with its engine, the shipped default skin
// and the main window (the flow support of the write pages), with the compilation page of the
// program's factory: source trees written below the test folder, the add dialog answered by
// the test while it stays open, and the page's controls driven through their events.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/ContentListView.h"
#include "kelvad/datadisc/DataDiscPages.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/filedialog/FileOpenDialogEx.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "vanto/core/Array.h"
#include "vanto/core/URI.h"

namespace pagetest {

namespace stdfs = std::filesystem;
using statusflowtest::kCmdDataDisc;
using statusflowtest::kTypeData;

// Answers the add dialog once it runs modally: the test's action gets the dialog; the dialog
// is closed afterwards, as the Close button does.
class CAddDialogAnswer : public wxTimer {
public:
    using Action = std::function<void(kelvat::CFileOpenDialogEx& dialog)>;
    CAddDialogAnswer(CAddFilesAndDirsDlg& page, Action action)
        : m_page(page), m_action(std::move(action)) {
        Start(50);
    }
    ~CAddDialogAnswer() override { Stop(); }
    CAddDialogAnswer(const CAddDialogAnswer&) = delete;
    CAddDialogAnswer& operator=(const CAddDialogAnswer&) = delete;

    void Notify() override {
        auto* const dialog = dynamic_cast<kelvat::CFileOpenDialogEx*>(m_page.GetAddDialog().get());
        const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        if (!dialog || !dialog->GetDialog().isModal() || !loop || loop->IsYielding()) {
            return;
        }
        Stop();
        answered = true;
        m_action(*dialog);
        dialog->GetDialog().endModal(wxID_CANCEL);
    }

    bool answered = false;

private:
    CAddFilesAndDirsDlg& m_page;
    Action m_action;
};

// The first descendant of the window whose text holds the part (labels and the skin's texts).
inline bool showsText(wxWindow& window, const std::string& part) {
    const wxString own = dynamic_cast<CTransparentStatic*>(&window)
                             ? static_cast<CTransparentStatic&>(window).GetText()
                             : window.GetLabel();
    if (window.IsShown() && own.utf8_string().find(part) != std::string::npos) {
        return true;
    }
    for (wxWindow* const child : window.GetChildren()) {
        if (showsText(*child, part)) {
            return true;
        }
    }
    return false;
}

// The URIs of local paths, as the dialog hands them on.
inline vanto::P<vanto::IArray> urisOf(const std::vector<stdfs::path>& paths) {
    vanto::P<vanto::IArray> uris = vanto::CArray::create(static_cast<std::int32_t>(paths.size()));
    for (const stdfs::path& path : paths) {
        std::string text = path.string();
        if (stdfs::is_directory(path) && text.back() != '/') {
            text += '/';
        }
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromParts(uri, vanto::String("file"), vanto::String::fromUTF8Bytes(text),
                               vanto::String(""), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null));
        uris->add(uri.get());
    }
    return uris;
}

class CDataDiscFlow : public statusflowtest::CStatusFlow {
public:
    CDataDiscFlow() { InstallDataDiscPages(*app); }
    explicit CDataDiscFlow(CFeatureSet features)
        : statusflowtest::CStatusFlow(std::move(features)) {
        InstallDataDiscPages(*app);
    }

    // Starts the data-disc task; its compilation page.
    CAddFilesAndDirsDlg* startDataDisc() {
        EXPECT_TRUE(start(kCmdDataDisc, kTypeData));
        return waitForPage<CAddFilesAndDirsDlg>();
    }

    // Writes the files (relative path -> contents) below "src" of the test folder.
    stdfs::path source(const std::vector<std::pair<std::string, std::string>>& files) {
        statusflowtest::writeTree(folder / "src", files);
        return folder / "src";
    }

    // Clicks Add and, while the dialog stays open, adds each selection in turn, as long as
    // the page keeps the dialog open; what the page answered to close it after each one
    // (nothing when the dialog did not run).
    std::vector<bool> addByDialog(CAddFilesAndDirsDlg& page,
                                  const std::vector<std::vector<stdfs::path>>& selections) {
        std::vector<bool> closeAnswers;
        CAddDialogAnswer answer(page, [&](kelvat::CFileOpenDialogEx& dialog) {
            for (const auto& selection : selections) {
                bool close = false;
                bool reset = false;
                dialog.onAccept(urisOf(selection), &close, &reset);
                closeAnswers.push_back(close);
                if (close) {
                    break;
                }
            }
        });
        wxWindow* const add = page.GetButton(addfilesids::kAdd);
        if (!add || !add->IsEnabled()) {
            return {};
        }
        insertpagestest::click(*add);
        vanto::gui::win32::testing::yieldToEvents();
        return closeAnswers;
    }

    // Drops the paths on the page through its drop target (the test display cannot drive a
    // drag of the desktop's file manager, so the test calls the target as the toolkit does).
    static bool drop(CAddFilesAndDirsDlg& page, const std::vector<stdfs::path>& paths) {
        auto* const target = dynamic_cast<wxFileDropTarget*>(page.GetDropTarget());
        if (!target) {
            return false;
        }
        wxArrayString names;
        for (const stdfs::path& path : paths) {
            names.Add(wxString::FromUTF8(path.string()));
        }
        const bool taken = target->OnDropFiles(10, 10, names);
        vanto::gui::win32::testing::yieldToEvents();
        return taken;
    }

    // The names of the current folder's rows, in list order.
    static std::vector<std::string> rowNames(const CAddFilesAndDirsDlg& page) {
        std::vector<std::string> names;
        for (const auto& entry : page.GetEntries()) {
            names.push_back(
                vanto::String::copyOf(datadisc::nodeName(entry.get()).c_str()).toStdString());
        }
        return names;
    }

    // The names below the volume's root as "a/", "a/b.txt", depth first in engine order.
    static std::vector<std::string> treeOf(CAddFilesAndDirsDlg& page) {
        std::vector<std::string> names;
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(page.GetVolume()->GetRootDirectory());
        std::function<void(vorx::IDirectory*, const std::string&)> walk =
            [&](vorx::IDirectory* folder, const std::string& prefix) {
                for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
                    const std::string name =
                        prefix + vanto::String::copyOf(datadisc::nodeName(child.get()).c_str())
                                     .toStdString();
                    if (const auto sub = datadisc::asDirectory(child.get())) {
                        names.push_back(name + "/");
                        walk(sub.get(), name + "/");
                    } else {
                        names.push_back(name);
                    }
                }
            };
        walk(root.get(), "");
        std::sort(names.begin(), names.end());
        return names;
    }

    // Selects exactly the rows of the names in the content list.
    static void selectRows(CAddFilesAndDirsDlg& page, const std::vector<std::string>& names) {
        CContentListView& list = *page.GetContentList();
        const std::vector<std::string> rows = rowNames(page);
        for (long row = 0; row < static_cast<long>(rows.size()); ++row) {
            const bool wanted = std::find(names.begin(), names.end(),
                                          rows[static_cast<std::size_t>(row)]) != names.end();
            list.Select(row, wanted);
        }
        page.SetFocusPane(2);
        vanto::gui::win32::testing::yieldToEvents();
        page.UpdateButtons();
    }

    static void press(CAddFilesAndDirsDlg& page, int id) {
        wxWindow* const button = page.GetButton(id);
        ASSERT_NE(button, nullptr);
        insertpagestest::click(*button);
        vanto::gui::win32::testing::yieldToEvents();
    }
};

}  // namespace pagetest
