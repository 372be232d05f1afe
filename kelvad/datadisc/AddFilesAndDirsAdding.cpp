// Adding to the compilation: the add dialog that stays open while the user adds several
// selections, dropped files and folders, and the add loop both end in. Every path goes to the
// page's populator below the folder the list shows; the populate feedback shows the wait
// window, answers cancel and asks before an entry is replaced.
#include <sys/stat.h>

#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/ContentListView.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vanto/core/Array.h"
#include "vanto/core/Object.h"

using datadisc::localized;
using datadisc::localized16;

// Hands the add dialog's selections to the page while the dialog stays open.
class CAddFilesAndDirsDlg::CAddListener : public vanto::CObject,
                                          public kelvat::IFileDialogExListener {
public:
    explicit CAddListener(CAddFilesAndDirsDlg& page) : m_page(page) {}

    // Array entries that are not URIs are skipped, and a null array gives an empty list. The page
    // is still called then: it refreshes its list and does not mark itself modified.
    void OnItemsAdded(const vanto::P<vanto::IArray>& uris, bool* close, bool*) override {
        std::vector<std::u16string> paths;
        const std::int32_t count = uris ? uris->getCount() : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const vanto::P<vanto::IURI> uri = vanto::interfaceCast<vanto::IURI>(uris->get(i));
            if (uri) {
                paths.push_back(kelvat::localPathOf(*uri));
            }
        }
        // Starts as false because OnItemsSelected returns without writing it when the page has no
        // current folder; the dialog then stays open.
        bool cancelled = false;
        m_page.OnItemsSelected(paths, &cancelled);
        // The dialog stays open for the next selection unless the user cancelled.
        if (close) {
            *close = cancelled;
        }
    }

private:
    CAddFilesAndDirsDlg& m_page;
};

// Dropped files and folders.
class CAddFilesAndDirsDlg::CDropTarget : public wxFileDropTarget {
public:
    explicit CDropTarget(CAddFilesAndDirsDlg& page) : m_page(page) {}

    // The result is true whatever became of the single paths, because DropPaths does not pass
    // failures on; AddPaths tells the user about them while it runs.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::u16string> paths;
        for (const wxString& name : names) {
            paths.push_back(datadisc::fromWx(name));
        }
        return m_page.DropPaths(paths);
    }

private:
    CAddFilesAndDirsDlg& m_page;
};

// What one add operation gathers while its loop runs.
struct CAddFilesAndDirsDlg::SAddRun {
    // Cancel ends the loop (the dialog's selections); a drop of old went on.
    bool stopOnCancel = true;
    // Failures are reported once after the loop (dialog) or at once per path (drop).
    bool reportAtOnce = false;
    // Set when Populate returned false, or there was no populator, and the user had not cancelled.
    bool failed = false;
    // Set when an exception other than the user's own cancel ended a path; kept apart from failed
    // because it goes into the unreadable-files report.
    bool error = false;
    vorx::Ref<CPopulateDirectoryFeedback_Impl> feedback;
};

void CAddFilesAndDirsDlg::InstallDropTarget() {
    // The window takes ownership of the drop target and deletes it, so the reference to the page
    // inside it stays valid as long as the target exists.
    SetDropTarget(new CDropTarget(*this));
}

// Makes the one feedback that all selections of an add dialog share. OnAdd calls this before the
// dialog opens and resets the member once it has closed; a drop makes its own with MakeFeedback.
void CAddFilesAndDirsDlg::CreatePopulateFeedback() {
    m_pPopulateFeedback = MakeFeedback();
    if ((m_flags & addfiles::kConverting) && m_audio.conversion &&
        m_audio.conversion->GetConversionMode() == 1) {
        m_pPopulateFeedback->SetWaitText(
            localized(u"PopulateDirectoryFeedback.PleaseWaitConvertingMessage",
                      u"Please wait...\nthe data is currently being converted to:\n"));
    }
}

vorx::Ref<CPopulateDirectoryFeedback_Impl> CAddFilesAndDirsDlg::MakeFeedback() {
    auto feedback = vorx::Ref<CPopulateDirectoryFeedback_Impl>::adopt(
        new CPopulateDirectoryFeedback_Impl(App(), this, this, 2, 3));
    // A title source decides the type filter even when m_typeFilter is set; m_typeFilter counts
    // only without one.
    const std::u16string filter =
        m_audio.titleSource ? m_audio.titleSource->GetFileTypeFilter() : m_typeFilter;
    feedback->SetFileTypeFilter(filter);
    return feedback;
}

bool CAddFilesAndDirsDlg::DropPaths(const std::vector<std::u16string>& paths) {
    OnDropFiles(paths);
    return true;
}

void CAddFilesAndDirsDlg::OnAdd() {
    if (!m_pCurrentDirectory) {
        return;
    }
    std::u16string filter = m_addFilter;
    if (m_audio.titleSource) {
        // The title source's text replaces m_addFilter altogether, so an empty one falls back to
        // the all-files filter and not to m_addFilter.
        filter = m_audio.titleSource->GetFilterText();
        if (filter.empty()) {
            filter = datadisc::allFilesFilter();
        }
    }
    CreatePopulateFeedback();
    CMainDlg* const host = GetHost();
    // The wizard buttons are locked while the dialog is open, so that the user cannot leave the
    // page whose current folder the listener is still filling. They are released below, after the
    // dialog has gone.
    if (host) {
        host->EnableButton(wizard::kNext, false);
        host->EnableButton(wizard::kExit, false);
        host->EnableButton(wizard::kBack, false);
    }
    Disable();
    if (m_audio.conversion) {
        m_audio.conversion->ClearUnreadableFiles();
    }
    kelvat::SFileRequest request;
    request.title =
        localized16(u"CAddFilesAndDirsDlg.AddFilesAndFoldersDlg", u"Add Files and Folders");
    request.filterText = filter;
    request.moduleKey = u"AddFilesAndDirs";
    const auto listener = vanto::newObject<CAddListener>(*this);
    // A factory, when set, takes the place of the standard dialog. Both get the same request and
    // listener, so selections come back through OnItemsSelected either way.
    m_pAddDialog = m_addDialogFactory
                       ? m_addDialogFactory(this, request, listener)
                       : kelvat::createFileOpenDialog(nullptr, this, request, true, true, listener,
                                                      kelvat::kUserFolderDocuments);
    // The wait window stays hidden while the user is choosing; OnItemsSelected shows it for the
    // length of each add run.
    m_pPopulateFeedback->SetWaitVisible(false);
    if (m_pAddDialog) {
        m_pAddDialog->SetOkButtonText(
            vanto::String::copyOf(localized16(u"CPlaylistDlg.ctrlAdd", u"&Add").c_str()));
        m_pAddDialog->SetCancelButtonText(
            vanto::String::copyOf(localized16(u"Global.CloseButton", u"&Close").c_str()));
        // Blocks until the dialog closes. OnItemsSelected runs from inside this call, possibly
        // several times, and relies on m_pAddDialog and m_pPopulateFeedback still being set; so
        // both are cleared only afterwards.
        m_pAddDialog->ShowModal();
    }
    m_pAddDialog = nullptr;
    m_pPopulateFeedback.reset();
    if (m_audio.conversion) {
        m_audio.conversion->ClearUnreadableFiles();
    }
    Enable();
    if (host) {
        host->EnableButton(wizard::kNext, true);
        host->EnableButton(wizard::kExit, true);
        // Back has no target on the first page, so it comes back only for an index above 0.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
    }
    // The path combo and the tree are rebuilt once here; the single selections refreshed only the
    // content list and the controls.
    AfterAdd();
}

void CAddFilesAndDirsDlg::AfterAdd() {
    RefillContentList();
    RefillPathCombo();
    RebuildTree();
    UpdateControls(true);
}

// Returns the paths unchanged unless an audio flag is set and a resolver can be made. Otherwise
// the resolver's file list replaces them, so callers must not match the result to their input by
// index. With markEach, m_pCurrentDirectory must be set; both callers check it first.
std::vector<std::u16string> CAddFilesAndDirsDlg::ResolvePaths(std::vector<std::u16string> paths,
                                                              bool markEach) {
    if (!(m_flags & addfiles::kAudioMask) || !m_audio.makeResolver) {
        return paths;
    }
    const std::unique_ptr<IAudioPlaylistResolver> resolver = m_audio.makeResolver();
    if (!resolver) {
        return paths;
    }
    resolver->setFileTypeFilter(m_addFilter);
    for (const std::u16string& path : paths) {
        if (markEach) {
            App().SetNodeState(m_pCurrentDirectory.get(), 2, 3);
        }
        resolver->addPath(path);
    }
    return resolver->getFileList();
}

// Runs one selection from start to end: resolve, add, report, refresh, bring the dialog back.
// Without a current folder it returns at once and leaves *cancelled untouched, so the caller must
// initialise it.
void CAddFilesAndDirsDlg::OnItemsSelected(const std::vector<std::u16string>& chosen,
                                          bool* cancelled) {
    if (!m_pCurrentDirectory) {
        return;
    }
    wxBusyCursor busy;
    if (!chosen.empty()) {
        m_modified = true;
    }
    // Emptied before the paths are resolved, so that the report below names only files of this
    // selection.
    if (m_audio.conversion) {
        m_audio.conversion->ClearUnreadableFiles();
    }
    App().SetNodeState(m_pCurrentDirectory.get(), 2, 3);
    const std::vector<std::u16string> paths = ResolvePaths(chosen, true);
    SAddRun run;
    // Falls back to a feedback of its own when no add dialog session has set one.
    run.feedback = m_pPopulateFeedback ? m_pPopulateFeedback : MakeFeedback();
    run.feedback->SetWaitVisible(true);
    const bool completed = AddPaths(paths, run);
    run.feedback->UpdateNow();
    std::vector<std::u16string> unreadable;
    if (m_audio.conversion) {
        // The names are copied out first, because the list is cleared right after for the next
        // selection.
        const std::int32_t count = m_audio.conversion->GetUnreadableFileCount();
        for (std::int32_t i = 0; i < count; ++i) {
            unreadable.push_back(m_audio.conversion->GetUnreadableFile(i));
        }
        m_audio.conversion->ClearUnreadableFiles();
    }
    // With a conversion object this general message is left out, and only the report on unreadable
    // files can appear.
    if (run.failed && !m_audio.conversion) {
        App().ShowMessageNoCaption(localized(u"CAddFilesAndDirsDlg.AddWildCardFailed",
                                             u"Some files or folders could not be added.\n"),
                                   0);
    }
    const wxString report = datadisc::unreadableReport(unreadable, run.error);
    if (!report.empty()) {
        App().ShowMessageNoCaption(report, 0);
    }
    RefillContentList();
    UpdateControls(true);
    run.feedback->SetWaitVisible(false);
    if (m_pAddDialog) {
        m_pAddDialog->Show(true);
        m_pAddDialog->Enable(true);
        m_pAddDialog->SetFocus();
    }
    if (cancelled) {
        *cancelled = !completed || run.feedback->QueryCancel();
    }
}

// Unlike a selection, a drop reports each failure at once, so the result of AddPaths is not
// needed. The page is refreshed even when there is no current folder and nothing was added.
void CAddFilesAndDirsDlg::OnDropFiles(const std::vector<std::u16string>& dropped) {
    if (m_pCurrentDirectory) {
        if (!dropped.empty()) {
            m_modified = true;
        }
        App().SetNodeState(m_pCurrentDirectory.get(), 2, 3);
        const std::vector<std::u16string> paths = ResolvePaths(dropped, false);
        SAddRun run;
        run.reportAtOnce = true;
        run.feedback = MakeFeedback();
        AddPaths(paths, run);
    }
    AfterAdd();
}

// Returns true when the loop reached the end of the list, even if single paths failed or were
// skipped. False means a cancel or, without reportAtOnce, an exception; entries added before that
// stay in the compilation.
bool CAddFilesAndDirsDlg::AddPaths(const std::vector<std::u16string>& paths, SAddRun& run) {
    const std::int32_t interval = datadisc::progressInterval(paths.size());
    const auto translator = datadisc::translatorOf(m_pPopulateSettings.get());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string local = vanto::String::copyOf(paths[i].c_str()).toStdString();
        struct stat status {};
        // An empty path, or one that stat cannot reach, is passed over without setting failed, so
        // it causes no message. stat follows symbolic links, so a link to a folder is treated as a
        // folder.
        if (local.empty() || ::stat(local.c_str(), &status) != 0) {
            continue;
        }
        const datadisc::SPopulateSource source =
            datadisc::populateSourceOf(paths[i], S_ISDIR(status.st_mode));
        try {
            // The last argument is true for the first path and then once per interval: with an
            // interval of 5, for indexes 0, 5 and 10. A missing populator leaves added false and
            // counts as a failure.
            const bool added =
                m_pPopulator && m_pPopulator->Populate(App().MakeEngineString(source.text).get(),
                                                       m_pCurrentDirectory.get(), source.flags,
                                                       run.feedback.get(), translator.get(),
                                                       i % static_cast<std::size_t>(interval) == 0);
            // Reached whether or not Populate succeeded, but not when it threw.
            App().SetModified(true);
            // A false result after a cancel is the user's choice and not a failure.
            if (!added && !(run.feedback && run.feedback->IsCancelled())) {
                run.failed = true;
                if (run.reportAtOnce) {
                    App().ShowMessageNoCaption(
                        localized(u"CAddFilesAndDirsDlg.AddWildCardFailed",
                                  u"Some files or folders could not be added.\n"),
                        m_variant.iconButtons ? 0x10 : 0);
                }
            }
        } catch (const CAudioConverterException& error) {
            // The user's own cancel is no error: it falls through to the cancel check at the end
            // of the loop body.
            if (error.GetCode() != CAudioConverterException::kCancelledByUser) {
                run.error = true;
                // For the dialog the first exception ends the run, and OnItemsSelected reports it.
                // A drop names the path at once and goes on with the next one.
                if (!run.reportAtOnce) {
                    return false;
                }
                App().ShowMessageNoCaption(datadisc::couldNotRead(source.text), 0);
            }
        } catch (const std::exception&) {
            run.error = true;
            if (!run.reportAtOnce) {
                return false;
            }
            App().ShowMessageNoCaption(datadisc::couldNotRead(source.text), 0);
        }
        // A cancel ends every add: what was added so far stays.
        if (run.feedback && run.feedback->IsCancelled()) {
            // This holds after the last path too, so a late cancel still makes OnItemsSelected
            // report the run as cancelled.
            return false;
        }
    }
    return true;
}
