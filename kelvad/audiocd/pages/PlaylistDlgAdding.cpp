// Adding tracks to the audio-CD page: the Add dialog that opens again after every pass until
// the user closes it, files, folders and playlists dropped on the list, the resolver that
// turns them into audio files, and the wait window while the application adds them.
#include <algorithm>
#include <filesystem>

#include <wx/dnd.h>
#include <wx/utils.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/AudioPlaylistResolver.h"
#include "kelvad/audiocd/PlaylistPageRules.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"
#include "kelvad/audiocd/pages/PlaylistPageSupport.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "vanto/core/Array.h"

using playlistpage::text;

// Files dropped on the track list.
class CPlaylistDlg::CDropTarget : public wxFileDropTarget {
public:
    explicit CDropTarget(CPlaylistDlg& page) : m_page(page) {}

    // The page adds the files before this returns, so the drop source gets its answer only after
    // the last one. The answer is true even if no file was usable.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::u16string> paths;
        for (const wxString& name : names) {
            paths.push_back(playlistpage::u16(name));
        }
        m_page.OnDropFiles(paths);
        return true;
    }

private:
    CPlaylistDlg& m_page;
};

void CPlaylistDlg::InstallDropTarget() {
    // wxWidgets takes ownership of the drop target and deletes it with the list window, so the
    // page must not keep or free it.
    m_list->SetDropTarget(new CDropTarget(*this));
}

namespace {

// The file-dialog filter of the engine's decodable formats, for the plain page.
playlistpage::SAudioFilters engineFilters(CKelvadApp& app) {
    return playlistpage::buildAudioFileFilters(
        playlistpage::extensionsOfList(app.GetAudioExtensionList(false).toStdU16String()));
}

}  // namespace

std::u16string CPlaylistDlg::AddDialogFilter() {
    if (m_variant.imageButtons) {
        return m_app.GetAudioFileFilter(true, true).toStdU16String();
    }
    return playlistpage::addDialogFilter(engineFilters(m_app), {});
}

// Draws on the same two sources as AddDialogFilter. Both branches append the closing bar here
// because ResolveFiles passes the text on unchanged.
std::u16string CPlaylistDlg::ResolverFilter() {
    if (m_variant.imageButtons) {
        return m_app.GetAudioFileFilter(false, false).toStdU16String() + u"|";
    }
    return engineFilters(m_app).filter + u"|";
}

std::vector<std::u16string> CPlaylistDlg::ChooseFiles(const kelvat::SFileRequest& request) {
    // A chooser set from outside replaces the dialog completely, including its button texts.
    if (m_chooser) {
        return m_chooser(this, request);
    }
    const vanto::P<kelvat::IFileOpenDialogEx> dialog = kelvat::createFileOpenDialog(
        nullptr, this, request, true, true, nullptr, kelvat::kUserFolderMusic);
    // Without a dialog the result is empty, which OnAdd takes as Close, so its loop ends instead
    // of spinning.
    if (!dialog) {
        return {};
    }
    dialog->SetOkButtonText(vanto::String(text(u"CPlaylistDlg.ctrlAdd", u"&Add").c_str()));
    dialog->SetCancelButtonText(vanto::String(text(u"Global.CloseButton", u"&Close").c_str()));
    std::vector<std::u16string> paths;
    if (dialog->ShowModal() == kelvat::kDialogOk) {
        const wxBusyCursor busy;
        const vanto::P<vanto::IArray> uris = dialog->GetSelection();
        // The null check sits in the loop condition, so a missing selection gives no paths.
        // Entries that are not URIs are passed over.
        for (std::int32_t i = 0; uris && i < uris->getCount(); ++i) {
            if (const auto uri = vanto::interfaceCast<vanto::IURI>(uris->get(i))) {
                paths.push_back(kelvat::localPathOf(*uri));
            }
        }
    }
    return paths;
}

std::vector<std::u16string> CPlaylistDlg::ResolveFiles(const std::vector<std::u16string>& paths,
                                                       bool) {
    // Playlist files are opened and their entries taken in their order.
    const auto resolver = vanto::newObject<CAudioPlaylistResolver>(true);
    resolver->setFilter(vanto::String(ResolverFilter().c_str()));
    for (const std::u16string& path : paths) {
        const std::filesystem::path native(vanto::String::copyOf(path.c_str()).toStdString());
        // With an error code the file system calls report failure instead of throwing. A path that
        // cannot be examined counts as no directory and goes to the resolver as a file.
        std::error_code error;
        if (!std::filesystem::is_directory(native, error)) {
            resolver->addPath(path);
            continue;
        }
        // A folder gives the audio files below it that the filter takes.
        std::vector<std::u16string> found;
        // An error while walking ends the loop, and the files found up to then are still used.
        for (auto entry = std::filesystem::recursive_directory_iterator(
                 native, std::filesystem::directory_options::skip_permission_denied, error);
             !error && entry != std::filesystem::recursive_directory_iterator();
             entry.increment(error)) {
            const std::u16string file =
                vanto::String::fromUTF8Bytes(entry->path().string()).toStdU16String();
            // An error from this test only drops the one entry: the increment that follows sets
            // the error code anew before the loop condition reads it.
            if (entry->is_regular_file(error) && resolver->isAccepted(file)) {
                found.push_back(file);
            }
        }
        // Directory iteration has no defined order, so sorting makes the input repeatable. This
        // compares code units, which puts "10.mp3" before "2.mp3"; natural order is requested from
        // the resolver at the end.
        std::sort(found.begin(), found.end());
        for (const std::u16string& file : found) {
            resolver->addPath(file);
        }
    }
    return resolver->getFileList(CAudioPlaylistResolver::kSortNatural);
}

void CPlaylistDlg::OnAdd() {
    if (!m_playlist) {
        return;
    }
    kelvat::SFileRequest request;
    request.title = text(u"Filedialog.WindowText", u"Add Tracks");
    request.filterText = AddDialogFilter();
    request.moduleKey = m_variant.imageButtons ? u"CPlaylistDlgEx" : u"CPlaylistDlg";
    // Each pass adds what the user chose; Close ends the loop.
    for (;;) {
        const std::vector<std::u16string> chosen = ChooseFiles(request);
        // The test is on what the user chose, not on what was resolved: a pass whose files are all
        // filtered out still opens the dialog again.
        if (chosen.empty()) {
            break;
        }
        AddResolvedFiles(ResolveFiles(chosen, true), false);
    }
    UpdateControls();
}

void CPlaylistDlg::OnDropFiles(const std::vector<std::u16string>& paths) {
    if (!m_playlist) {
        return;
    }
    // The wait shows while folders and playlists are read.
    ShowAddingWait();
    // The wait is already open, so the ShowAddingWait inside AddResolvedFiles does nothing. With
    // rowsPerFile set that method also leaves the wait open, which is why it is closed here.
    AddResolvedFiles(ResolveFiles(paths, false), true);
    CloseAddingWait();
}

// Needs a playlist; both callers check for one first.
void CPlaylistDlg::AddResolvedFiles(const std::vector<std::u16string>& files, bool rowsPerFile) {
    const std::int32_t first = m_playlist->GetCount();
    ShowAddingWait();
    for (const std::u16string& file : files) {
        const std::int32_t before = m_playlist->GetCount();
        // With no adder set, every file counts as unreadable and is reported to the user.
        const bool added = m_adder && m_adder(file);
        if (!added) {
            // The message must not hide behind the wait window.
            CloseAddingWait();
            wxString message = playlistpage::wx(
                text(u"CPlaylistDlg.FileFormatNotRecognized", u"Could not read file: %s"));
            // Only the first %s is replaced, and the path goes in as plain text, so percent signs
            // in a file name stay as they are.
            message.Replace("%s", playlistpage::wx(file), false);
            m_app.ShowMessageNoCaption(message, 0);
            ShowAddingWait();
        } else if (rowsPerFile) {
            // Covers whatever the adder appended: with 5 entries before and 6 after, row 5 is
            // written.
            for (std::int32_t row = before; row < m_playlist->GetCount(); ++row) {
                SetTrackRow(row);
            }
            UpdateControls();
        }
        // Pumping keeps the wait window painted, but it also lets other events run in the middle
        // of this loop.
        if (m_wait) {
            m_wait->PumpMessages();
        }
    }
    // For the dialog this is the first time the new rows appear; for drops it writes them again.
    // With first at 3 and 5 entries now, rows 3 and 4 are written.
    for (std::int32_t row = first; row < m_playlist->GetCount(); ++row) {
        SetTrackRow(row);
    }
    if (!rowsPerFile) {
        CloseAddingWait();
    }
    UpdateControls();
}

void CPlaylistDlg::ShowAddingWait() {
    // Repeated calls keep the window that is already open, so callers need not know whether one is
    // showing.
    if (m_wait) {
        return;
    }
    m_wait = std::make_unique<CPleaseWait>(
        playlistpage::wx(text(u"CPlaylistDlg.PleaseWaitAddingFilesToList",
                              u"One moment please...\nAdding files to list.")),
        0, CPleaseWait::kInThread, -1, true, wxGetTopLevelParent(this));
    m_wait->ShowDialog();
    // Lets the window paint itself before the caller starts work that blocks the GUI thread.
    m_wait->PumpMessages();
}

void CPlaylistDlg::CloseAddingWait() {
    // Destroying the object takes the window away; without one this does nothing.
    m_wait.reset();
}
