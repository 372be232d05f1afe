#pragma once
// The backup task from the start page to the written backup, by clicks, over the program's
// application with its engine, its backup manager, the default skin, the main window and the
// fake drives: a home folder whose documents hold the tree to back up (outside the temporary
// folders, which the built-in rules leave out), the project page's state icons clicked, the
// exclusion, password and error dialogs answered by the test, and what was written read back
// with outside tools: the archive format's harness (extract) with diff -r for part files, and
// xorriso for discs and image files. A marker password is looked for everywhere the program
// writes afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/RuleKinds.h"
#include "kelvad/backup/dialogs/PasswordDlg.h"
#include "kelvad/backup/exclusions/EditSimpleExclusionRuleDlg.h"
#include "kelvad/backup/exclusions/SimpleExclusionRulesDlg.h"
#include "kelvad/backup/pages/BackupOptionsPage.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/backup/pages/BackupProjectPage.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/shellviews/tests/ShellTestSupport.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Registry.h"
#include "wxutil/DpiScale.h"

namespace backuproad {

namespace stdfs = std::filesystem;
using statusflowtest::quoted;
using statusflowtest::runCommand;
using statusflowtest::SCommandResult;
using vanto::gui::win32::testing::yieldToEvents;

// The password of the roads: a text that shows wherever it is stored or logged.
inline constexpr const char* kMarkerPassword = "Mq7rk-Zpw-4471";
// The split of the roads: parts of 5 MiB ("debug"/"MaxPartSize" in KiB).
inline constexpr std::int32_t kPartKiB = 5120;
// The ids of the exclusion rules dialog's buttons.
inline constexpr int kNewRule = 1182;

// -- The source tree --

// The folder below which the roads write their homes: the build tree, since the built-in
// exclusions leave the temporary folders out of every backup.
inline stdfs::path roadRoot() {
#ifdef TW_ROAD_DIR
    return stdfs::path(TW_ROAD_DIR);
#else
    return stdfs::current_path() / "backup-road";
#endif
}

// The tree to back up, below root ("Records"): texts, a large pattern file (incompressible,
// so that 5 MiB parts give three of them), an empty folder, "*.tmp" files at two levels and
// the subfolder "Cache" that the road unticks.
inline void writeSourceTree(const stdfs::path& root, std::size_t largeBytes = 12 * 1024 * 1024) {
    statusflowtest::writeTree(root, {{"letters/to-ann.txt", "Dear Ann,\nthe boat is ready.\n"},
                                     {"letters/draft.tmp", "scratch\n"},
                                     {"letters/old/1999.txt", "an old letter\n"},
                                     {"notes.txt", "notes\n"},
                                     {"session.tmp", "temporary\n"},
                                     {"Cache/thumbs.db", "thumbnails\n"},
                                     {"Cache/deep/page.html", "<p>cached</p>\n"}});
    statusflowtest::writePatternFile(root / "photos" / "harbour.raw", largeBytes, 5);
    statusflowtest::writePatternFile(root / "photos" / "pier.raw", 300 * 1024, 6);
    stdfs::create_directories(root / "empty");
}

// What a backup of the source must hold: a copy of its folders and regular files without the
// excluded subfolder and the "*.tmp" files, made below into.
inline stdfs::path expectedTree(const stdfs::path& source, const stdfs::path& excluded,
                                const stdfs::path& into) {
    std::error_code ignored;
    stdfs::remove_all(into, ignored);
    stdfs::create_directories(into);
    for (auto entry = stdfs::recursive_directory_iterator(source);
         entry != stdfs::recursive_directory_iterator(); ++entry) {
        const stdfs::path relative = stdfs::relative(entry->path(), source);
        if (entry->path() == excluded) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_directory()) {
            stdfs::create_directories(into / relative);
        } else if (entry->is_regular_file() && entry->path().extension() != ".tmp") {
            stdfs::copy_file(entry->path(), into / relative);
        }
    }
    return into;
}

// -- Reading the backup back --

// The names in a folder, sorted (none when it is missing).
inline std::vector<std::string> namesIn(const stdfs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string readBytes(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of a folder by name with their bytes.
inline std::map<std::string, std::string> contentsOf(const stdfs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(folder)) {
        if (stdfs::is_regular_file(folder / name)) {
            files[name] = readBytes(folder / name);
        }
    }
    return files;
}

// The password in a file of its own for the harness (outside every folder the program writes
// to, so that the search for it finds only what the program wrote).
inline stdfs::path passwordFile(const std::string& password) {
    const stdfs::path file = roadRoot() / ("password-" + std::to_string(::getpid()) + ".txt");
    stdfs::create_directories(file.parent_path());
    std::ofstream(file) << password << "\n";
    return file;
}

// Extracts the backup whose first part (or single file) is prefix + ".zubbak" or
// prefix + ".001.zubbak" with the archive format's harness below dest, and compares what it
// restored of source (at dest + source's path) with the expected tree (diff -r).
inline ::testing::AssertionResult extractsEqual(const stdfs::path& prefix, const stdfs::path& dest,
                                                const stdfs::path& source,
                                                const stdfs::path& expected,
                                                const std::string& password = {}) {
    std::error_code ignored;
    stdfs::remove_all(dest, ignored);
    std::string command =
        std::string(ZUBARC_HARNESS) + " extract --in " + quoted(prefix) + " --dest " + quoted(dest);
    stdfs::path secret;
    if (!password.empty()) {
        secret = passwordFile(password);
        command += " --password-file " + quoted(secret);
    }
    const SCommandResult extracted = runCommand(command);
    if (!secret.empty()) {
        stdfs::remove(secret, ignored);
    }
    if (extracted.status != 0) {
        return ::testing::AssertionFailure()
               << "the harness could not extract " << prefix << ": " << extracted.output;
    }
    const SCommandResult compared =
        runCommand("diff -r " + quoted(expected) + " " +
                   statusflowtest::quoted(stdfs::path(dest.string() + source.string())));
    if (compared.status != 0) {
        return ::testing::AssertionFailure() << compared.output;
    }
    return ::testing::AssertionSuccess();
}

// -- Media --

// The files a disc image holds as xorriso finds them (folders end in a slash).
inline std::set<std::string> xorrisoFind(const stdfs::path& image) {
    return roadtest::xorrisoTree(image);
}

// Copies the whole file tree of the disc image below into (osirrox).
inline ::testing::AssertionResult osirroxExtract(const stdfs::path& image,
                                                 const stdfs::path& into) {
    std::error_code ignored;
    stdfs::remove_all(into, ignored);
    const SCommandResult extracted = runCommand("xorriso -osirrox on -indev " + quoted(image) +
                                                " -extract / " + quoted(into) + " 2>&1");
    if (extracted.status != 0) {
        return ::testing::AssertionFailure() << extracted.output;
    }
    return ::testing::AssertionSuccess();
}

// -- Secrets --

// Lowercase hex of the bytes.
inline std::string hexOf(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// The text as UTF-16 LE bytes (ASCII only).
inline std::string utf16Bytes(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Where the secret stands: files below the folders holding it as UTF-8 or UTF-16 text, and the
// settings store's dump (sqlite3 .dump, whose values may stand as hex) holding it in any form.
inline std::vector<std::string> placesHolding(const std::string& secret,
                                              const std::vector<stdfs::path>& folders) {
    std::vector<std::string> places;
    for (const stdfs::path& folder : folders) {
        for (const std::string& form : {secret, utf16Bytes(secret)}) {
            for (const stdfs::path& file : statusflowtest::filesContaining(folder, form)) {
                places.push_back(file.string());
            }
        }
    }
    const SCommandResult dump =
        runCommand("sqlite3 " + quoted(stdfs::path(vanto::win32::userRegistryFile())) + " .dump");
    std::string lower = dump.output;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string lowerSecret = secret;
    std::transform(lowerSecret.begin(), lowerSecret.end(), lowerSecret.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string& form : {lowerSecret, hexOf(secret), hexOf(utf16Bytes(secret))}) {
        if (lower.find(form) != std::string::npos) {
            places.push_back("settings store (sqlite3 .dump)");
        }
    }
    return places;
}

// -- The home folder --

// The user's home for the shell views, below the road root: Documents (the folder the
// project page's tree opens) with the source tree "Records", and Music beside it.
class CBackupHome {
public:
    CBackupHome()
        : home(roadRoot() / ("home-" + std::to_string(::getpid())) / "ann"),
          m_home("HOME", home.string()) {
        std::error_code ignored;
        stdfs::remove_all(home.parent_path(), ignored);
        stdfs::create_directories(home / "Music");
        writeSourceTree(source());
        const char* const config = std::getenv("XDG_CONFIG_HOME");
        m_userDirs = stdfs::path(config != nullptr ? config : "") / "user-dirs.dirs";
        stdfs::create_directories(m_userDirs.parent_path());
        std::ofstream(m_userDirs) << "XDG_DOCUMENTS_DIR=\"" << documents().string()
                                  << "\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
        const std::string homeText = home.string();
        const std::string documentsText = documents().string();
        const std::string music = (home / "Music").string();
        vanto::win32::setShellUserFolderSource([homeText, documentsText, music] {
            return std::vector<std::string>{homeText, documentsText, music};
        });
        vanto::win32::setShellVolumeSource([] {
            return std::vector<vanto::win32::ShellVolumeFacts>{{"/", "ext4"}};
        });
    }
    ~CBackupHome() {
        vanto::win32::setShellUserFolderSource(nullptr);
        vanto::win32::setShellVolumeSource(nullptr);
        std::error_code ignored;
        stdfs::remove(m_userDirs, ignored);
        stdfs::remove_all(home.parent_path(), ignored);
    }
    CBackupHome(const CBackupHome&) = delete;
    CBackupHome& operator=(const CBackupHome&) = delete;

    stdfs::path documents() const { return home / "Documents"; }
    stdfs::path source() const { return documents() / "Records"; }
    stdfs::path unticked() const { return source() / "Cache"; }

    stdfs::path home;

private:
    shellviews::testing::CScopedVariable m_home;
    stdfs::path m_userDirs;
};

// -- The road --

class CBackupRoadFlow : public roadtest::CRoadFlow {
public:
    CBackupRoadFlow() {
        m_shotPrefix = "backup-road";
        shellviews::testing::registerImageLoaders();
        InstallBackupPages(*app);
        app->WriteProfileInt(vanto::String(u"debug"), vanto::String(u"MaxPartSize"), kPartKiB);
        scratch = folder / "scratch";
        stdfs::create_directories(scratch);
    }
    ~CBackupRoadFlow() { window->ClearPages(); }
    CBackupRoadFlow(const CBackupRoadFlow&) = delete;
    CBackupRoadFlow& operator=(const CBackupRoadFlow&) = delete;

    CBackupManager* manager() const { return backupManagerOf(*app); }

    // The start page's "Backup Files" of the backups group; the project page it leads to.
    CBackupProjectPage* startBackup() {
        standInForMissingPages();
        if (!clickStartEntry("Backup", "Backup Files")) {
            return nullptr;
        }
        waitUpTo(5000, [&] { return current<CBackupProjectPage>() != nullptr; });
        EXPECT_EQ(app->GetProjectType(), CBackupManager::kProjectType);
        CBackupProjectPage* const page = current<CBackupProjectPage>();
        if (page != nullptr && roadBelowTemporaryFolder()) {
            dropTemporaryFolderRules();
            page->GetTreeListPage().RefreshStates();
        }
        return page;
    }

    // Whether the roads' homes lie below a folder for temporary files (a build tree in /tmp),
    // which the built-in exclusions leave out of every backup.
    static bool roadBelowTemporaryFolder() {
        std::vector<std::string> folders = {"/tmp/", "/var/tmp/"};
        if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != 0) {
            folders.push_back(stdfs::weakly_canonical(tmpdir).string() + "/");
        }
        const std::string root = stdfs::weakly_canonical(roadRoot()).string() + "/";
        return std::ranges::any_of(
            folders, [&](const std::string& folder) { return root.starts_with(folder); });
    }

    // The built-in rules of the temporary folders go, as a user whose files lie there removes
    // them in the exclusion rules dialog.
    void dropTemporaryFolderRules() const {
        const auto list = manager()->GetRuleList();
        for (std::int32_t i = list->getRuleCount() - 1; i >= 0; --i) {
            if (CBackupRules::GetRuleKind(*list->getRule(i)) == kTemporaryFilesRuleKind) {
                list->removeRule(i);
            }
        }
    }

    // -- The project page's views --

    static wxTreeCtrl& tree(CBackupProjectPage& page) {
        return *page.GetTreeListPage().GetTree().GetWindow();
    }
    static wxListCtrl& list(CBackupProjectPage& page) {
        return *page.GetTreeListPage().GetList().GetWindow();
    }
    static wxTreeItemId childNamed(wxTreeCtrl& view, const wxTreeItemId& parent,
                                   const std::string& name) {
        if (!parent.IsOk()) {
            return {};
        }
        view.Expand(parent);
        yieldToEvents();
        std::string seen;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = view.GetFirstChild(parent, cookie); child.IsOk();
             child = view.GetNextChild(parent, cookie)) {
            if (view.GetItemText(child).utf8_string() == name) {
                return child;
            }
            seen += " '" + view.GetItemText(child).utf8_string() + "'";
        }
        ADD_FAILURE() << "no tree item " << name << " among" << seen;
        return {};
    }
    static int treeState(CBackupProjectPage& page, const wxTreeItemId& item) {
        return tree(page).GetItemState(item);
    }
    static long rowOf(wxListCtrl& view, const std::string& name) {
        for (long row = 0; row < view.GetItemCount(); ++row) {
            if (view.GetItemText(row, 0).utf8_string() == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    static int listState(CBackupProjectPage& page, long row) {
        // The list's pictures put the state icon at state + 1.
        return page.GetTreeListPage().GetList().RowStateImage(row) - 1;
    }

    // A left button press on the item's state icon, as the user clicks it.
    static void clickTreeState(wxTreeCtrl& view, const wxTreeItemId& item) {
        view.EnsureVisible(item);
        yieldToEvents();
        wxRect rect;
        ASSERT_TRUE(view.GetBoundingRect(item, rect, false));
        for (int x = 0; x < view.GetClientSize().x; ++x) {
            const wxPoint point(x, rect.y + rect.height / 2);
            int flags = 0;
            if (view.HitTest(point, flags) == item && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
                press(view, point);
                return;
            }
        }
        FAIL() << "no state icon";
    }
    // A press on the left half of the row's picture: its state icon.
    static void clickListState(wxListCtrl& view, long row) {
        wxRect icon;
        ASSERT_TRUE(view.GetSubItemRect(row, 0, icon, wxLIST_RECT_ICON));
        const int x = icon.x + wxutil::dpiScale(16) / 2;
        wxWindow& inner = innerOf(view);
        for (int y = 0; y < inner.GetClientSize().y; ++y) {
            int flags = 0;
            if (view.HitTest(wxPoint(x, y), flags) == row) {
                press(inner, wxPoint(x, y + 1));
                return;
            }
        }
        FAIL() << "row " << row << " not hit";
    }

    // Opens "Edit Exclusion Rules...", adds a rule by New for each typed text in turn (a text
    // the edit dialog refuses is followed by the next one in the same dialog) and closes the
    // rules dialog; the rows it listed at the end.
    std::vector<std::string> addExclusions(CBackupProjectPage& page,
                                           const std::vector<std::string>& typed) {
        std::vector<std::string> rows;
        pagetest::CDialogAnswer<CSimpleExclusionRulesDlg> rules(
            [&](CSimpleExclusionRulesDlg& dialog) {
                std::size_t next = 0;
                pagetest::CDialogAnswer<CEditSimpleExclusionRuleDlg> edit(
                    [&](CEditSimpleExclusionRuleDlg& rule) {
                        if (next >= typed.size()) {
                            rule.EndModal(wxID_CANCEL);
                            return;
                        }
                        rule.GetExtensionsEdit().SetValue(wxString::FromUTF8(typed[next++]));
                        pressButton(rule, wxID_OK);
                        if (next >= typed.size() && rule.IsModal()) {
                            // The last text was refused as well.
                            rule.EndModal(wxID_CANCEL);
                        }
                    });
                pressButton(dialog, kNewRule);
                if (pictures) {
                    // The new rule, last in the list, selected where it shows.
                    wxListCtrl& shown = dialog.GetRuleList();
                    const long last = shown.GetItemCount() - 1;
                    shown.EnsureVisible(last);
                    shown.SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                    dialog.Raise();
                    yieldToEvents();
                    vanto::gui::win32::testing::saveScreenshot(
                        vanto::gui::win32::testing::captureWindow(dialog),
                        m_shotPrefix + "-exclusions");
                }
                for (long row = 0; row < dialog.GetRuleList().GetItemCount(); ++row) {
                    rows.push_back(dialog.GetRuleList().GetItemText(row).utf8_string());
                }
                pressButton(dialog, wxID_CLOSE);
                if (dialog.IsModal()) {
                    dialog.EndModal(wxID_CLOSE);
                }
            });
        insertpagestest::click(page.GetTreeListPage().GetExclusionRulesButton());
        yieldToEvents();
        EXPECT_EQ(rules.seen, 1) << "no exclusion rules dialog";
        return rows;
    }

    // -- The options page --

    // Next from the project page; the options page it leads to.
    CBackupOptionsPage* toOptions() {
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the project page";
            return nullptr;
        }
        return waitForPage<CBackupOptionsPage>(5000);
    }

    // A click on the radio button, as the button reports it.
    static void choose(wxRadioButton& option) {
        option.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, option.GetId());
        event.SetEventObject(&option);
        event.SetInt(1);
        option.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }

    // The folder target at the path, the password box as asked, "Automatic" split size (the
    // parts' size comes from the road's setting).
    void chooseFolderTarget(CBackupOptionsPage& page, const stdfs::path& target, bool password) {
        choose(page.GetFolderOption());
        page.GetPathBox().SetValue(wxString::FromUTF8(target.string()));
        check(page.GetPasswordBox(), password);
        insertpagestest::chooseEntry(page.GetSplitSizeList(), 0);
        yieldToEvents();
    }

    // Next on the options page with the password dialog answered by the texts in turn (each
    // typed twice and confirmed with OK; the dialog stays open after a refused one), or
    // cancelled when the texts are used up; the number of times it was answered.
    int nextWithPasswords(const std::vector<std::string>& passwords) {
        std::size_t next = 0;
        pagetest::CDialogAnswer<CPasswordDlg> answer([&](CPasswordDlg& dialog) {
            if (next >= passwords.size()) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            const wxString typed = wxString::FromUTF8(passwords[next++]);
            dialog.GetPasswordEdit()->SetValue(typed);
            dialog.GetConfirmationEdit()->SetValue(typed);
            if (pictures && next == passwords.size()) {
                dialog.Raise();
                yieldToEvents();
                vanto::gui::win32::testing::saveScreenshot(
                    vanto::gui::win32::testing::captureWindow(dialog), m_shotPrefix + "-password");
            }
            pressButton(dialog, dialog.GetOkButton()->GetId());
        });
        EXPECT_TRUE(this->next()) << "Next cannot be clicked on the options page";
        waitUpTo(3000, [&] { return next >= passwords.size() && answer.seen > 0; });
        yieldToEvents();
        return answer.seen;
    }

    // -- The run --

    // Waits until the run of the status page has ended (the manager's state 5 or 6 and the
    // page idle); the manager's state then, -1 when it did not end in time.
    int waitForEnd(int ms = 60000) {
        CBackupManager* const backup = manager();
        const bool ended = waitUpTo(ms, [&] {
            auto* const page = current<CWriteStatusDlg>();
            const int state = backup ? backup->GetState() : -1;
            return page && (state == kBackupSucceeded || state == kBackupFailed) &&
                   !page->IsWriting() && !page->IsPreparing() && isEnabled(wizard::kExit);
        });
        yieldToEvents();
        return ended && backup ? backup->GetState() : -1;
    }

    static void pressButton(wxWindow& dialog, int id) {
        wxWindow* const button = dialog.FindWindow(id);
        ASSERT_TRUE(button) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    CBackupHome home;
    // Files the checks make (extracted trees, expected trees, disc images).
    stdfs::path scratch;

private:
    // Pages of the flow that this build does not make yet stand as plain pages, so that the
    // task starts and the pages that exist can be travelled.
    void standInForMissingPages() {
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(CBackupManager::kProjectType, &missing);
        for (const std::string& name : missing) {
            CPageFactoryRegistry& factories = app->GetPageFactories();
            if (!factories.hasPage(name) && !factories.hasCallback(name)) {
                factories.registerPage(
                    name,
                    [this, name](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<flowtest::CFakePage>(name, m_standInLog);
                    });
            }
        }
    }

    std::vector<std::string> m_standInLog;

    static wxWindow& innerOf(wxListCtrl& view) {
        for (wxWindow* const child : view.GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return *child;
            }
        }
        return view;
    }
    static void press(wxWindow& target, const wxPoint& point) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(point);
        event.SetEventObject(&target);
        target.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
};

}  // namespace backuproad
