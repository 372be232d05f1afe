/*
 * Runs at most one scan per visit to a wizard page and turns its outcome into texts, an animation
 * or a step to the next page. Activation resets the state, asks the factory for a worker and hands
 * it the listener; the worker's calls come back through the listener as queued thread events,
 * which the GUI thread handles. Whichever comes first, the end of the scan or leaving the page,
 * takes the worker out of m_worker, and the other then finds none. Locals that receive the worker
 * are declared ahead of the lock guard, so that the page's reference is dropped once the lock is
 * free.
 */
#include "kelvad/backup/mobile/ManagedScanDlg.h"

#include <thread>

#include <wx/event.h>
#include <wx/statbox.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/mobile/ScanPageTexts.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "vanto/core/ScopedLock.h"
#include "wxutil/WxText.h"

namespace {

using pagetexts::localized;
namespace ids = scanpageids;

// The page's template in dialog units.
constexpr int kTemplateWidth = 392;
constexpr int kTemplateHeight = 212;
// How the texts and the animation follow the page's size.
constexpr std::int32_t kTextAnchor = anchor::kLeft | anchor::kRight | anchor::kCentreY;
constexpr std::int32_t kAnimationAnchor = anchor::kLeft | anchor::kCentreY;
// The worker's pause after each item it reported (paces the page's updates).
constexpr auto kItemPause = std::chrono::milliseconds(10);
// How often StopScan looks whether the worker's task has ended.
constexpr auto kStopPoll = std::chrono::milliseconds(100);

wxString scanningFrameText() {
    return localized(u"backupsyncerlib.CScanPanel.InitialFrameDescription", u"Currently scanning:");
}

wxString resultFrameText() {
    return localized(u"backupsyncerlib.CScanPanel.FrameDescription.Result", u"Result:");
}

// Whether the worker's task has ended (or there is none).
bool taskEnded(BackupSync::IMediaSyncerThread* worker) {
    if (!worker) {
        return true;
    }
    // The signal is preferred; isRunning is asked only of a worker that offers no idle signal.
    const vanto::P<vanto::ISignal> idle = worker->getIdleSignal();
    return idle ? idle->isSet() : !worker->isRunning();
}

}  // namespace

// ---- CManagedScanDlg

CManagedScanDlg::CManagedScanDlg(CKelvadApp& app,
                                 vanto::P<backupsyncerlib::CBackupConfiguration> configuration,
                                 ThreadFactory makeThread)
    : CMainPage(wxSize(kTemplateWidth, kTemplateHeight)),
      m_app(app),
      m_configuration(std::move(configuration)),
      m_makeThread(makeThread ? std::move(makeThread)
                              : ThreadFactory([](backupsyncerlib::CBackupConfiguration* c) {
                                    return BackupSync::createMediaSyncerThread(c);
                                })),
      m_lock(vanto::createMutex()) {
    // Made once and reused for each scan of this page, which is why OnActivatePage has to clear
    // its cancel flag again.
    m_listener = vanto::newObject<CScanProgressListener>(this, m_lock);
}

// Waits for a running task before anything is taken apart. DetachPage takes the shared lock, so a
// listener call that is already inside the page ends before the pointer is cleared.
CManagedScanDlg::~CManagedScanDlg() {
    StopScan();
    vanto::P<BackupSync::IMediaSyncerThread> worker;
    {
        vanto::CScopedLock guard(m_lock);
        worker = std::move(m_worker);
        m_scanning = false;
    }
    // The worker may still hold the listener for its last call: it no longer reaches the page.
    m_listener->SetCancelled(true);
    m_listener->DetachPage();
    // The child windows still exist here: wxWindow destroys them in its own destructor, which runs
    // after this one.
    if (m_animation != nullptr) {
        m_animation->Stop();
    }
}

bool CManagedScanDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Creates the controls as children of the page, which wx deletes with it, so the raw pointers are
// never deleted here. The rectangles line up in dialog units: the description ends at 14 + 364 =
// 378, as does the frame at 100 + 278, and the item (110 to 368, 76 to 120) lies inside the frame
// (100 to 378, 60 to 126).
void CManagedScanDlg::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect description = DialogRect(14, 14, 364, 30);
    m_description = new CTransparentStatic(this, ids::kDescription, wxString(),
                                           description.GetPosition(), description.GetSize());
    const wxRect animation = DialogRect(24, 62, 60, 60);
    m_animation =
        new CAnimation(this, ids::kAnimation, animation.GetPosition(), animation.GetSize());
    const wxRect frame = DialogRect(100, 60, 278, 66);
    m_itemFrame =
        new wxStaticBox(this, ids::kItemFrame, wxString(), frame.GetPosition(), frame.GetSize());
    const wxRect item = DialogRect(110, 76, 258, 44);
    m_item =
        new CTransparentStatic(this, ids::kItem, wxString(), item.GetPosition(), item.GetSize());
    m_item->SetEraseOnChange(true);
    CMainPage::OnInitDialog();

    m_description->SetText(localized(u"backupsyncerlib.CScanPanel.InitialDescription",
                                     u"Scanning the mobile device for new data..."));
    SetTexts(scanningFrameText(), wxS("..."));
    GetLayout().AddWindow(m_description, kTextAnchor);
    GetLayout().AddWindow(m_item, kTextAnchor);
    GetLayout().AddWindow(m_itemFrame, kTextAnchor);
    GetLayout().AddWindow(m_animation, kAnimationAnchor);
    // The control skin leaves the animation's drawing alone.
    m_app.ExcludeWindowFromSkin(m_animation);
    m_app.SkinWxWindow(this);
    // Both messages share the event type wxEVT_THREAD and are told apart by their id, so each
    // needs its own binding.
    Bind(wxEVT_THREAD, &CManagedScanDlg::OnScanItemMessage, this, scanpagemsg::kScanItem);
    Bind(
        wxEVT_THREAD, [this](wxThreadEvent&) { OnScanFinished(); }, scanpagemsg::kScanFinished);
}

void CManagedScanDlg::SetTexts(const wxString& frame, const wxString& item) {
    // Before OnInitDialog there are no controls to fill. The frame stands for the item as well,
    // since both are made there together.
    if (m_itemFrame != nullptr) {
        m_itemFrame->SetLabel(frame);
        m_item->SetText(item);
    }
}

void CManagedScanDlg::RunAnimation(const vanto::P<CAnimationFrames>& frames) {
    if (m_animation == nullptr) {
        return;
    }
    // A sequence may still be running, for example the search when the failure replaces it, so it
    // is stopped before its frames are exchanged.
    m_animation->Stop();
    m_animation->SetFrames(frames);
    m_animation->Start();
}

// Holds the lock to the end, so the callbacks of a worker started here wait until the page is
// fully set up. The failures on the way are shown on the page and do not change the returned
// value, which is the base class's.
bool CManagedScanDlg::OnActivatePage(bool forward) {
    vanto::CScopedLock guard(m_lock);
    m_scanning = true;
    const bool result = CMainPage::OnActivatePage(forward);
    m_searchFrames = createAnimationFrames(vanto::String(u"search_folder_*"), true);
    m_doneFrames = createAnimationFrames(vanto::String(u"backup_done_*"), false);
    m_failedFrames = createAnimationFrames(vanto::String(u"backup_failed_*"), false);
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() >= 1);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, false);
        host->SetHelpTopic(wxS("#210400"));
    }
    SetTexts(scanningFrameText(), wxS("..."));
    Refresh();
    RunAnimation(m_searchFrames);
    // Called ahead of the configuration check, so the owner hears of the page even when no scan
    // can be started.
    if (m_pageChanged) {
        m_pageChanged(this, forward);
    }
    // The previous visit's outcome goes before the first step that can fail; otherwise
    // GetOperations would still give the old scan's operations after an error.
    m_result = 0;
    m_operations = nullptr;
    // An earlier StopScan may have left the flag set, and the new scan would then be refused at
    // its first question.
    m_listener->SetCancelled(false);
    if (!m_configuration || !m_configuration->checkValid()) {
        m_result = MediaSync::MediaSyncResult::WrongOrInvalidConfiguration;
        ShowError(GetScanErrorText(m_result));
        return result;
    }
    if (m_worker) {
        return result;
    }
    // The factory gets a plain pointer; the page's own reference keeps the configuration alive for
    // as long as the page exists.
    m_worker = m_makeThread(m_configuration.get());
    if (!m_worker) {
        m_result = BackupSync::MediaSyncerThreadResult::NoWorkerThread;
        ShowError(GetScanErrorText(m_result));
        return result;
    }
    const std::int32_t started = m_worker->scan(true, m_listener.get());
    // A worker that could not start stays in m_worker and is released when the page is left.
    if (started != 0) {
        m_result = started;
        ShowError(GetScanErrorText(m_result));
    }
    return result;
}

// Clears the scanning flag first, then waits, then releases the worker. With the flag down,
// OnScanItem posts nothing more and an end message still in the queue is ignored by
// OnScanFinished. m_operations is kept, so the scan's operations can still be fetched after the
// page is left.
bool CManagedScanDlg::OnLeavePage(bool forward) {
    {
        vanto::CScopedLock guard(m_lock);
        m_scanning = false;
    }
    StopScan();
    // Released outside the lock: the worker's last call may still want it.
    vanto::P<BackupSync::IMediaSyncerThread> worker;
    {
        vanto::CScopedLock guard(m_lock);
        worker = std::move(m_worker);
    }
    worker = nullptr;
    if (m_animation != nullptr) {
        m_animation->Stop();
        m_animation->SetFrames(nullptr);
    }
    // With these references gone, IsShowingFailure and IsShowingDone answer false until the next
    // activation loads new frames.
    m_searchFrames = nullptr;
    m_doneFrames = nullptr;
    m_failedFrames = nullptr;
    const bool result = CMainPage::OnLeavePage(forward);
    if (m_pageChanged) {
        m_pageChanged(nullptr, forward);
    }
    return result;
}

void CManagedScanDlg::OnScanItem(std::int32_t, std::int32_t, const std::u16string& item) {
    vanto::CScopedLock guard(m_lock);
    if (!m_scanning || item.empty()) {
        return;
    }
    // wxQueueEvent takes ownership of the event and may be called from the worker's thread; the
    // controls themselves are touched later, on the GUI thread.
    auto* const event = new wxThreadEvent(wxEVT_THREAD, scanpagemsg::kScanItem);
    event->SetString(wxutil::toWxString(scanpage::itemDisplayText(item)));
    wxQueueEvent(this, event);
    std::this_thread::sleep_for(kItemPause);
}

void CManagedScanDlg::PostScanFinished() {
    wxQueueEvent(this, new wxThreadEvent(wxEVT_THREAD, scanpagemsg::kScanFinished));
}

void CManagedScanDlg::OnScanItemMessage(wxThreadEvent& event) {
    if (m_item != nullptr) {
        m_item->SetText(event.GetString());
        m_item->Refresh();
    }
}

// Evaluates the ended scan on the GUI thread. Result 0 with at least one operation leads to the
// next page, result 0 with an empty cursor shows a closing text, an abort by the user counts as
// done, and another code is shown as an error.
void CManagedScanDlg::OnScanFinished() {
    // Released after the lock: the worker's thread may still be ending.
    vanto::P<BackupSync::IMediaSyncerThread> finished;
    vanto::CScopedLock guard(m_lock);
    if (!m_worker || !m_scanning) {
        return;
    }
    m_result = m_worker->getLastResult();
    bool goOn = false;
    if (m_result == MediaSync::MediaSyncResult::UserAbort) {
        RunAnimation(m_doneFrames);
        ShowResult(GetScanErrorText(m_result));
    } else if (m_result != 0) {
        ShowError(GetScanErrorText(m_result));
    } else {
        m_operations = m_worker->getSyncOperations();
        if (m_operations) {
            // Looks whether there is a first operation, then rewinds, so that the next reader
            // starts at the beginning. With one operation moveNext gives true and the page goes
            // on; with none it gives false and the text is shown.
            m_operations->reset();
            goOn = m_operations->moveNext();
            m_operations->reset();
            if (!goOn) {
                RunAnimation(m_doneFrames);
                ShowResult(m_newBackup
                               ? localized(u"backupsyncerlib.CScanPanel.NoFilesToBackUp",
                                           u"There were no files to back up from the device. "
                                           u"There were no files of the selected type.")
                               : localized(u"backupsyncerlib.CScanPanel.BackupIsUpToDate",
                                           u"Your backup is already up to date."));
            }
        }
    }
    // Has to happen before GoNext: if that leaves the page, StopScan finds no worker and returns
    // at once instead of waiting while this method still holds the lock.
    finished = std::move(m_worker);
    if (goOn) {
        if (CMainDlg* const host = GetHost()) {
            host->GoNext();
        }
    }
}

void CManagedScanDlg::ShowResult(const wxString& text) {
    SetTexts(resultFrameText(), text);
    Refresh();
}

std::int32_t CManagedScanDlg::GetScanResult() {
    vanto::CScopedLock guard(m_lock);
    return m_result;
}

vanto::P<FolderSync::ISyncOperationCursor> CManagedScanDlg::GetOperations() {
    vanto::CScopedLock guard(m_lock);
    return m_operations;
}

wxString CManagedScanDlg::GetScanErrorText(std::int32_t code) {
    const auto text = scanpage::resultTextOf(code);
    return text ? localized(text->key, text->english) : wxString();
}

void CManagedScanDlg::ShowError(const wxString& text) {
    if (text.empty()) {
        return;
    }
    RunAnimation(m_failedFrames);
    SetTexts(localized(u"backupsyncerlib.CScanPanel.FrameDescription.Error", u"Error:"), text);
    Refresh();
}

// Returns at once, without setting the cancel flag, when there is no worker or its task has ended.
// Otherwise the listener answers the worker's next question with false, and this thread blocks
// until the task is over.
void CManagedScanDlg::StopScan() {
    vanto::P<BackupSync::IMediaSyncerThread> worker;
    {
        vanto::CScopedLock guard(m_lock);
        if (taskEnded(m_worker.get())) {
            return;
        }
        m_listener->SetCancelled(true);
        // A second reference keeps the worker alive during the wait, whatever happens to m_worker
        // meanwhile.
        worker = m_worker;
    }
    // The lock is given back while waiting, so that the worker's callbacks can end.
    while (true) {
        // Sleeps before it looks, so stopping a running task takes at least one interval: a task
        // that ends after 30 ms is noticed at about 100 ms, one that ends after 130 ms at about
        // 200 ms.
        std::this_thread::sleep_for(kStopPoll);
        vanto::CScopedLock guard(m_lock);
        if (!m_worker || taskEnded(m_worker.get())) {
            break;
        }
    }
    vanto::CScopedLock guard(m_lock);
    if (m_worker) {
        // The result is read before the worker is moved out; the local then drops it after the
        // guard has gone.
        m_result = m_worker->getLastResult();
        worker = std::move(m_worker);
    }
}

// The flag alone is not enough, since it stays set after a failed start; the worker and its task
// are asked too.
bool CManagedScanDlg::IsScanning() {
    vanto::CScopedLock guard(m_lock);
    return m_scanning && m_worker && !taskEnded(m_worker.get());
}

wxString CManagedScanDlg::GetDescriptionText() const {
    return m_description ? m_description->GetText() : wxString();
}

wxString CManagedScanDlg::GetItemText() const {
    return m_item ? m_item->GetText() : wxString();
}

wxString CManagedScanDlg::GetItemFrameText() const {
    return m_itemFrame ? m_itemFrame->GetLabel() : wxString();
}

vanto::P<CAnimationFrames> CManagedScanDlg::GetShownFrames() const {
    return m_animation ? m_animation->GetFrames() : nullptr;
}

// Compares the frames by identity. The first test matters when nothing is loaded, because two null
// pointers would otherwise count as a match.
bool CManagedScanDlg::IsShowingFailure() const {
    return m_failedFrames && GetShownFrames() == m_failedFrames;
}

bool CManagedScanDlg::IsShowingDone() const {
    return m_doneFrames && GetShownFrames() == m_doneFrames;
}

// ---- CManagedScanDlg::CScanProgressListener

CManagedScanDlg::CScanProgressListener::CScanProgressListener(CManagedScanDlg* page,
                                                              vanto::P<vanto::IMutex> lock)
    : m_lock(std::move(lock)), m_page(page) {}

bool CManagedScanDlg::CScanProgressListener::IsCancelled() {
    vanto::CScopedLock guard(m_lock);
    return m_cancelled;
}

void CManagedScanDlg::CScanProgressListener::SetCancelled(bool cancelled) {
    vanto::CScopedLock guard(m_lock);
    m_cancelled = cancelled;
}

void CManagedScanDlg::CScanProgressListener::DetachPage() {
    vanto::CScopedLock guard(m_lock);
    m_page = nullptr;
}

// Posts while holding the lock, so the page cannot detach and be destroyed between the null test
// and the call.
void CManagedScanDlg::CScanProgressListener::onFinished(std::int32_t work) {
    vanto::CScopedLock guard(m_lock);
    // Only the end of a scan concerns the page.
    if (work == 0 && m_page != nullptr) {
        m_page->PostScanFinished();
    }
}

bool CManagedScanDlg::CScanProgressListener::onOperationStart(std::int32_t index,
                                                              std::int32_t count, std::int32_t kind,
                                                              vanto::String sourceText,
                                                              vanto::String) {
    if (kind != MediaSync::kScanEntryKind) {
        return true;
    }
    // OnScanItem takes the same lock again, which works because it is re-entrant. A SetCancelled
    // from the GUI thread waits until this call is over and so takes effect at the worker's next
    // question.
    vanto::CScopedLock guard(m_lock);
    if (m_page != nullptr) {
        m_page->OnScanItem(index, count, sourceText.toStdU16String());
    }
    return !m_cancelled;
}

// Progress and the end of an operation show nothing on the page; these calls are further points at
// which a cancel reaches the worker.
bool CManagedScanDlg::CScanProgressListener::onOperationProgress(std::int64_t, std::int64_t) {
    vanto::CScopedLock guard(m_lock);
    return !m_cancelled;
}

bool CManagedScanDlg::CScanProgressListener::onOperationEnd(std::int32_t, std::int32_t,
                                                            std::int32_t) {
    vanto::CScopedLock guard(m_lock);
    return !m_cancelled;
}
