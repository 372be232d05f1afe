#pragma once
// The data-disc task from the start page to the written disc or image file, by clicks: the
// start menu of the program's start page, the compilation page with its add dialog answered by
// the test, its drop target, its buttons and label edits, the options page, the image options
// page and the write page; and the outside tools that read what was written (isovfy, isoinfo,
// xorriso, 7z).

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/tests/OtherProgramWindow.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/listctrl/ListCtrlExEdit.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startmenu/MenuItem.h"
#include "kelvad/startmenu/SubMenuMoving.h"
#include "kelvad/startpage/tests/StartPageTestSupport.h"
#include "kelvad/status/DumpImageOptionsPage.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/ScsiBus.h"

namespace roadtest {

namespace stdfs = std::filesystem;
using statusflowtest::quoted;
using statusflowtest::runCommand;

// The controls of the image options page.
inline constexpr int kImagePath = 1102;
inline constexpr int kImageFormats = 1108;

// -- What the outside tools read --

// The paths below a folder as "a/", "a/b.txt" (folders end in a slash), sorted.
inline std::set<std::string> walk(const stdfs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
        const std::string relative = stdfs::relative(entry.path(), folder).generic_string();
        names.insert(entry.is_directory() ? relative + "/" : relative);
    }
    return names;
}

// A name as the Joliet tree gives it back: without the version ";1".
inline std::string withoutVersion(std::string name) {
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ";1") == 0) {
        name.resize(name.size() - 2);
    }
    return name;
}

// The paths of the Joliet tree as `isoinfo -l -J` lists them.
inline std::set<std::string> isoinfoTree(const stdfs::path& image) {
    const statusflowtest::SCommandResult listed = runCommand("isoinfo -l -J -i " + quoted(image));
    EXPECT_EQ(listed.status, 0) << listed.output;
    std::set<std::string> names;
    std::istringstream lines(listed.output);
    std::string line;
    std::string folder;
    while (std::getline(lines, line)) {
        static const std::string kHeading = "Directory listing of /";
        if (line.rfind(kHeading, 0) == 0) {
            folder = line.substr(kHeading.size());
            while (!folder.empty() && folder.back() == ' ') {
                folder.pop_back();
            }
            continue;
        }
        // "d---------   0    0    0    2048 Dec 20 2026 [     31 02]  name "
        const std::size_t bracket = line.find("]  ");
        if (line.size() < 2 || bracket == std::string::npos) {
            continue;
        }
        std::string name = line.substr(bracket + 3);
        while (!name.empty() && name.back() == ' ') {
            name.pop_back();
        }
        if (name == "." || name == "..") {
            continue;
        }
        names.insert(folder + withoutVersion(name) + (line[0] == 'd' ? "/" : ""));
    }
    return names;
}

// The paths xorriso finds in the image's Joliet tree (the image has no Rock Ridge), folders
// with a slash.
inline std::set<std::string> xorrisoTree(const stdfs::path& image) {
    const auto find = [&](const std::string& test) {
        const statusflowtest::SCommandResult found = runCommand(
            "xorriso -joliet on -indev " + quoted(image) + " -find / " + test + " 2>/dev/null");
        EXPECT_EQ(found.status, 0) << found.output;
        std::set<std::string> paths;
        std::istringstream lines(found.output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() > 3 && line.front() == '\'' && line.back() == '\'') {
                paths.insert(withoutVersion(line.substr(2, line.size() - 3)));
            }
        }
        return paths;
    };
    const std::set<std::string> folders = find("-type d");
    std::set<std::string> names;
    for (const std::string& path : find("")) {
        names.insert(folders.count(path) ? path + "/" : path);
    }
    return names;
}

// Whether the image passes isovfy.
inline ::testing::AssertionResult passesIsovfy(const stdfs::path& image) {
    const statusflowtest::SCommandResult checked = runCommand("isovfy " + quoted(image));
    if (checked.status != 0 || checked.output.find("No errors found") == std::string::npos) {
        return ::testing::AssertionFailure() << checked.output;
    }
    return ::testing::AssertionSuccess();
}

// The files 7z extracts from the image against the sources (relative path on the disc ->
// source file): the same paths and the same bytes.
inline ::testing::AssertionResult extractsAs(const stdfs::path& image, const stdfs::path& into,
                                             const std::map<std::string, stdfs::path>& files,
                                             const std::set<std::string>& tree) {
    const statusflowtest::SCommandResult extracted =
        runCommand("7z x -y -o" + quoted(into) + " " + quoted(image));
    if (extracted.status != 0) {
        return ::testing::AssertionFailure() << extracted.output;
    }
    std::set<std::string> found;
    for (const std::string& name : walk(into)) {
        found.insert(withoutVersion(name));
    }
    if (found != tree) {
        std::string listed;
        for (const std::string& name : found) {
            listed += " " + name;
        }
        return ::testing::AssertionFailure() << "7z extracts" << listed;
    }
    for (const auto& [name, source] : files) {
        stdfs::path extractedFile = into / name;
        if (!stdfs::exists(extractedFile)) {
            extractedFile = into / (name + ";1");
        }
        const ::testing::AssertionResult same = statusflowtest::sameFile(extractedFile, source);
        if (!same) {
            return ::testing::AssertionFailure() << name << ": " << same.message();
        }
    }
    return ::testing::AssertionSuccess();
}

using insertpagestest::SNoDrives;

// -- The road --

class CRoadFlow : public pagetest::CDataDiscFlow {
public:
    CRoadFlow() : m_menuHost(*app) {
        setTaskMenuHost(&m_menuHost);
        m_menuHost.mainWindow = window;
        m_menus = std::make_unique<CMainMenus>(m_menuHost);
        m_menus->FillMainMenus();
        setMainMenus(m_menus.get());
        InstallStartPages(*app);
    }
    ~CRoadFlow() {
        window->ClearPages();
        vanto::gui::win32::testing::yieldToEvents();
        setMainMenus(nullptr);
        setTaskMenuHost(nullptr);
    }
    CRoadFlow(const CRoadFlow&) = delete;
    CRoadFlow& operator=(const CRoadFlow&) = delete;

protected:
    // The name the road's step screenshots begin with: each road keeps its own pictures.
    std::string m_shotPrefix = "datadisc-road";

public:
    // Shows the start page and clicks its menu entry of the data-disc group ("New Disc" unless
    // another is named), as the user does; the compilation page it leads to, or null.
    CAddFilesAndDirsDlg* startFromStartPage(const std::string& entry = "New Disc") {
        if (!clickStartEntry("Data", entry)) {
            return nullptr;
        }
        waitUpTo(5000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; });
        return current<CAddFilesAndDirsDlg>();
    }

    // Shows the start page and clicks the entry of the title in the group whose title holds
    // the part, as the user does; false (and the entries seen) when there is none.
    bool clickStartEntry(const std::string& group, const std::string& entry) {
        app->StartRequestedProject();
        vanto::gui::win32::testing::yieldToEvents();
        auto* const start = dynamic_cast<CSelectProjectTypeDlg*>(window->GetCurrentPage());
        if (!start) {
            ADD_FAILURE() << "no start page";
            return false;
        }
        shoot(m_shotPrefix + "-start");
        std::string seen;
        if (!clickEntry(*start, group, entry, seen)) {
            ADD_FAILURE() << "no entry " << entry << " among" << seen;
            return false;
        }
        return true;
    }

    // Adds the selections through the add dialog; true when the dialog ran and stayed open
    // after every one of them (nothing was cancelled).
    bool addAll(CAddFilesAndDirsDlg& page,
                const std::vector<std::vector<stdfs::path>>& selections) {
        const std::vector<bool> closed = addByDialog(page, selections);
        return closed.size() == selections.size() &&
               std::none_of(closed.begin(), closed.end(), [](bool close) { return close; });
    }

    // Drops the paths on the page through its drop target, as a drop of a file manager
    // reaches it (the test display cannot drive a drag and drop between programs).
    bool dropOn(CAddFilesAndDirsDlg& page, const std::vector<stdfs::path>& paths) {
        auto* const target = dynamic_cast<wxFileDropTarget*>(page.GetDropTarget());
        if (!target) {
            ADD_FAILURE() << "the page takes no dropped files";
            return false;
        }
        wxArrayString names;
        for (const stdfs::path& path : paths) {
            names.Add(wxString::FromUTF8(path.string()));
        }
        const wxPoint middle = page.GetContentList()->Window()->GetScreenRect().GetPosition();
        const bool taken = target->OnDropFiles(middle.x + 20, middle.y + 20, names);
        vanto::gui::win32::testing::yieldToEvents();
        return taken;
    }

    // Types the name into the content list's label edit once it is open and presses Enter;
    // false when no edit opened.
    static bool typeLabel(CAddFilesAndDirsDlg& page, const std::string& name) {
        CListCtrlEx* const list = page.GetContentList()->Window();
        wxTextCtrl* edit = nullptr;
        waitUpTo(2000, [&] {
            edit = list->GetEditControl();
            return edit != nullptr;
        });
        if (!edit) {
            return false;
        }
        edit->SetValue(wxString::FromUTF8(name));
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(enter);
        vanto::gui::win32::testing::yieldToEvents();
        waitUpTo(2000, [&] { return list->GetEditControl() == nullptr; });
        vanto::gui::win32::testing::yieldToEvents();
        return true;
    }

    // The capacity bar's value and the size caption of its group.
    double barValue() const {
        CMainPage* const page = window->GetCurrentMainPage();
        wxWindow* const bar = page ? page->FindWindow(addfilesids::kCapacityBar) : nullptr;
        if (auto* const gauge = dynamic_cast<wxGauge*>(bar)) {
            return gauge->GetValue();
        }
        if (auto* const time = dynamic_cast<CTimeOnCDCtrl*>(bar)) {
            return time->GetValue();
        }
        ADD_FAILURE() << "no capacity bar";
        return -1;
    }
    std::string sizeCaption() const { return textOf(addfilesids::kCapacityGroup).utf8_string(); }
    // The texts of the fits-on labels that show.
    std::vector<std::string> fitsOn() const {
        std::vector<std::string> shown;
        for (const int id : addfilesids::kFitsOnLabels) {
            if (isShown(id)) {
                shown.push_back(textOf(id).utf8_string());
            }
        }
        return shown;
    }

    // From the compilation page to the write page of an ISO file at target: Next, the image
    // file box on the options page, Next, the path and the ISO format on the image options
    // page, Next.
    CWriteStatusDlg* writeIsoFile(const stdfs::path& target) {
        // Without any recorder the options page passes itself on to the image options.
        IMainPage* const compilation = window->GetCurrentPage();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the compilation page";
            return nullptr;
        }
        waitUpTo(5000, [&] { return window->GetCurrentPage() != compilation; });
        return writeIsoFileFromOptions(target);
    }

    // From the options page (or the image options page it passes itself on to) to the write
    // page of an ISO file at target.
    CWriteStatusDlg* writeIsoFileFromOptions(const stdfs::path& target) {
        if (auto* const options = current<CInsertAndOptionsPage>()) {
            if (options->GetImageFileBox()->IsShown() && !options->GetImageFileBox()->GetValue()) {
                check(*options->GetImageFileBox(), true);
            }
            EXPECT_TRUE(options->IsWritingToImage());
            vanto::gui::win32::testing::yieldToEvents();
            EXPECT_TRUE(options->GetInstructionText().isEmpty())
                << "no disc is asked for while an image file is written: "
                << options->GetInstructionText().toUTF8().toStdString();
            if (pictures) {
                shoot(m_shotPrefix + "-options");
            }
        }
        auto* const imageOptions = nextUntil<CDumpImageOptionsPage>(2);
        if (!imageOptions) {
            ADD_FAILURE() << "no image options page: " << allMessages();
            return nullptr;
        }
        type(kImagePath, wxString::FromUTF8(target.string()));
        EXPECT_TRUE(chooseFormat("ISO")) << formatLabels();
        if (pictures) {
            shoot(m_shotPrefix + "-image-options");
        }
        before = app->shown.size();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the image options page";
            return nullptr;
        }
        return waitForPage<CWriteStatusDlg>();
    }

    // Chooses the entry of the image options page's format list that holds the text.
    bool chooseFormat(const std::string& label) {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list =
            page ? dynamic_cast<wxChoice*>(page->FindWindow(kImageFormats)) : nullptr;
        for (unsigned int i = 0; list && i < list->GetCount(); ++i) {
            if (list->GetString(i).utf8_string().find(label) != std::string::npos) {
                if (list->GetSelection() != static_cast<int>(i)) {
                    insertpagestest::chooseEntry(*list, static_cast<int>(i));
                    vanto::gui::win32::testing::yieldToEvents();
                }
                return true;
            }
        }
        return false;
    }
    std::string formatLabels() const {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list =
            page ? dynamic_cast<wxChoice*>(page->FindWindow(kImageFormats)) : nullptr;
        std::string labels;
        for (unsigned int i = 0; list && i < list->GetCount(); ++i) {
            labels += "[" + list->GetString(i).utf8_string() + "]";
        }
        return labels;
    }

    // Waits for a message shown since the write page was entered.
    int outcome(const std::string& part, int ms = 120000) {
        return waitForMessage(part, ms, before);
    }

    std::size_t before = 0;
    // Pictures of the pages on the way (a timed road takes none).
    bool pictures = true;

private:
    // Clicks the start menu's data-disc entry of the title (in its group's submenu or on the
    // menu itself).
    bool clickEntry(CSelectProjectTypeDlg& start, const std::string& wantedGroup,
                    const std::string& wanted, std::string& seen) {
        diraredezu4::CMenu* const menu = start.GetTaskMenu().GetBuiltMenu().get();
        if (!menu) {
            return false;
        }
        const auto titleOf = [](diraredezu4::IMenuItem& item) {
            const auto* const base = dynamic_cast<diraredezu4::CMenuItem*>(&item);
            return base ? base->getTitle().toStdString() : std::string();
        };
        const auto items = dynamic_cast<diraredezu4::CMenuBase&>(*menu).getItems();
        for (const auto& item : items) {
            const std::string group = titleOf(*item);
            auto* const sub = dynamic_cast<diraredezu4::CSubMenuItem*>(item.get());
            if (!sub) {
                seen += " [" + group + "]";
                if (group == wanted || (wanted == "New Disc" && group == "Data Disc")) {
                    startpagetest::clickMenuItem(menu->getNativeWindow(), *item);
                    return true;
                }
                continue;
            }
            sub->openSubMenu();
            auto* const inner = dynamic_cast<diraredezu4::CSubMenuMoving*>(sub->getSubMenu().get());
            if (!inner) {
                continue;
            }
            vanto::gui::win32::testing::waitFor([inner] { return inner->isVisible(); });
            for (const auto& entry : inner->getItems()) {
                const std::string title = titleOf(*entry);
                seen += " [" + group + " > " + title + "]";
                if (group.find(wantedGroup) != std::string::npos && title == wanted) {
                    if (wanted == "New Disc" || wantedGroup != "Data") {
                        shoot(m_shotPrefix + "-start-menu");
                    }
                    startpagetest::clickMenuItem(inner->getNativeWindow(), *entry);
                    return true;
                }
            }
            // Not in this group: its submenu closes, as when the pointer moves on.
            inner->hide();
            vanto::gui::win32::testing::yieldToEvents();
        }
        return false;
    }

    startpagetest::CTestTaskMenuHost m_menuHost;
    std::unique_ptr<CMainMenus> m_menus;
};

}  // namespace roadtest
