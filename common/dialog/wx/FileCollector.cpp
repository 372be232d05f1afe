/*
 * Sorts the chosen URIs into files and folders, has a worker thread search the folders, and joins
 * the results. The search object is shared by dialog, worker and collector: the worker walks it, a
 * timer shows its progress, and its signals carry the cancel request one way and the end of the
 * search the other. collect stays on the GUI thread and dispatches events while it waits, so the
 * dialog remains responsive. The worker is joined before the search's error, cancel state and
 * results are read.
 */
#include "common/dialog/wx/FileCollector.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <memory>
#include <optional>
#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "wxutil/DpiScale.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

using vanto::IURI;
using vanto::P;

namespace {
// Room of the chosen-file and chosen-folder lists before they grow.
constexpr std::int32_t kInitialRoom = 10;
// The layout's size, and the dialog's size at 96 DPI.
constexpr int kBaseWidth = 552;
constexpr int kBaseHeight = 158;
constexpr int kWidth = 600;
constexpr int kHeight = 200;
// The longest the wait sleeps in the event loop before it looks at the search again; the
// worker wakes it sooner when it ends.
constexpr int kWaitSliceMs = 100;

wxString text(const char* key, const char* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

std::vector<vanto::String> toFrameworkTexts(const wxArrayString& texts) {
    std::vector<vanto::String> out;
    out.reserve(texts.size());
    for (const wxString& item : texts) {
        out.push_back(wxutil::fromWxString(item));
    }
    return out;
}
}  // namespace

CFileCollector::CFileCollectorDialog::CFileCollectorDialog(wxWindow* parent)
    : CFileCollectorDialogBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               wxSize(kBaseWidth, kBaseHeight), wxDEFAULT_DIALOG_STYLE),
      m_timer(this, kTimerId) {
    m_folderText->SetLabel(
        text("med.CFileCollectorDialog.CheckingForDirectories", "Checking folders..."));
    m_countText->SetLabel(wxS("0"));
    SetTitle(text("med.CFileCollectorDialog.Title", "Searching for files"));
    Bind(wxEVT_TIMER, &CFileCollectorDialog::onTimer, this, kTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CFileCollectorDialog::onClose, this);
    SetSize(wxutil::dpiScale(kWidth), wxutil::dpiScale(kHeight));
    Layout();
}

CFileCollector::CFileCollectorDialog::~CFileCollectorDialog() {
    m_timer.Stop();
    if (m_search) {
        // A search that still runs ends at its next folder.
        m_search->getCancelSignal()->set();
    }
}

P<CFileCollectorSearch> CFileCollector::CFileCollectorDialog::start(
    const vanto::IArray& folders, const wxArrayString& extensions) {
    // Each run gets a new search, so a cancel or a count from an earlier run does not carry over.
    m_search = vanto::newObject<CFileCollectorSearch>(toFrameworkTexts(extensions));
    m_search->setFolders(folders);
    m_timer.Start(kRefreshMs, wxTIMER_CONTINUOUS);
    return m_search;
}

void CFileCollector::CFileCollectorDialog::stop() {
    m_timer.Stop();
    // The last timer tick may be out of date, so the final count is shown once more. The search
    // itself is kept.
    showProgress();
    Hide();
}

void CFileCollector::CFileCollectorDialog::onCancel(wxCommandEvent&) {
    if (m_search) {
        // This only asks the search to end. The dialog stays until collect sees the search done
        // and hides it.
        m_search->getCancelSignal()->set();
    }
}

void CFileCollector::CFileCollectorDialog::onClose(wxCloseEvent& event) {
    // Vetoing keeps the window alive for the collector, which still holds a pointer to it. A close
    // that cannot be vetoed goes on to wx.
    if (m_search && event.CanVeto()) {
        m_search->getCancelSignal()->set();
        event.Veto();
        return;
    }
    event.Skip();
}

void CFileCollector::CFileCollectorDialog::onTimer(wxTimerEvent&) {
    showProgress();
}

void CFileCollector::CFileCollectorDialog::showProgress() {
    if (!m_search) {
        return;
    }
    const vanto::String folder = m_search->getCurrentFolder();
    // Until the search names a folder, the text set in the constructor stays visible.
    if (!folder.isEmpty()) {
        m_folderText->SetLabel(wxutil::toWxString(folder));
    }
    m_countText->SetLabel(wxString::Format(wxS("%d"), m_search->getFoundCount()));
    m_infoPanel->Layout();
}

CFileCollector::CFileCollectorDialogThread::CFileCollectorDialogThread(
    P<CFileCollectorSearch> search)
    : wxThread(wxTHREAD_JOINABLE), m_search(std::move(search)) {}

wxThread::ExitCode CFileCollector::CFileCollectorDialogThread::Entry() {
    // TestDestroy turns true when the thread is asked to end, which gives the walk a second way to
    // stop besides the cancel signal.
    m_search->walk([this] { return TestDestroy(); });
    // Wakes the GUI's event loop so that waitForSearch checks the done signal without sleeping out
    // its slice.
    wxWakeUpIdle();
    return nullptr;
}

CFileCollector::CFileCollector(wxWindow* parent, bool)
    : m_dialog(new CFileCollectorDialog(parent)),
      m_files(vanto::newObject<vanto::CArray>(kInitialRoom)),
      m_folders(vanto::newObject<vanto::CArray>(kInitialRoom)) {
    m_dialog->CentreOnParent(wxBOTH);
}

CFileCollector::~CFileCollector() {
    // Destroy, not delete: wx puts off deleting a top-level window until its pending events have
    // been handled.
    m_dialog->Destroy();
}

void CFileCollector::collect(const vanto::IArray& chosen, const wxArrayString& extensions,
                             vanto::IArray& out) {
    m_extensions = extensions;
    // chosen and out must be different arrays, because out is emptied before chosen is read.
    out.removeAll();
    m_files->removeAll();
    m_folders->removeAll();
    for (std::int32_t i = 0; i < chosen.getCount(); ++i) {
        const IURI* const uri = vanto::interfaceCast<IURI>(chosen.get(i));
        // Entries that are not URIs are skipped without an error.
        if (uri == nullptr) {
            continue;
        }
        (uri->isFolder() ? m_folders : m_files)->add(chosen.get(i));
    }

    if (m_folders->getCount() > 0) {
        const P<CFileCollectorSearch> search = m_dialog->start(*m_folders, m_extensions);
        m_folders->removeAll();
        m_dialog->Show();
        const auto worker = std::make_unique<CFileCollectorDialogThread>(search);
        // If the thread did not start there is nothing to join, so the dialog is hidden and the
        // error raised at once.
        if (worker->Run() != wxTHREAD_NO_ERROR) {
            m_dialog->stop();
            throw vanto::CError(vanto::String("The search for files could not be started."));
        }
        // Other GUI handlers can run inside this call. They must not enter collect again, which
        // would empty m_files and replace the dialog's search.
        waitForSearch(*search);
        // The search is done; the worker only has to return. Joining it here means no worker
        // of ours is still ending when the program or its toolkit shuts down.
        worker->Wait();
        m_dialog->stop();
        // An error takes precedence over a cancel. In both cases out is still empty, as results
        // are appended only below.
        if (const P<vanto::CException> error = search->getError()) {
            throw vanto::CException(*error);
        }
        if (search->getCancelSignal()->isSet()) {
            return;
        }
        search->appendFound(out);
    }
    // For a chosen a.mp3 and a folder in which b.mp3 and c.mp3 are found, out holds b, c, a.
    out.addAll(*m_files);
}

void CFileCollector::waitForSearch(CFileCollectorSearch& search) {
    const P<vanto::ISignal>& done = search.getDoneSignal();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxGUIEventLoop> ownLoop;
    std::optional<wxEventLoopActivator> activator;
    // Without an active loop nothing would dispatch events, so a temporary one is made. The
    // activator is declared after ownLoop and therefore destroyed first, restoring the previous
    // state before the loop is deleted.
    if (loop == nullptr) {
        ownLoop = std::make_unique<wxGUIEventLoop>();
        activator.emplace(ownLoop.get());
        loop = ownLoop.get();
    }
    while (!done->isSet()) {
        loop->DispatchTimeout(kWaitSliceMs);
        if (wxTheApp != nullptr) {
            // Events queued for later handling sit in a pending list that dispatching a native
            // event does not empty, so it is processed here on every turn.
            wxTheApp->ProcessPendingEvents();
        }
    }
}

}  // namespace common::dialog::wx
