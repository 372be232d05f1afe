#pragma once
// The scan page of the mobile-device backup (page 4 of its flow): on activation it starts the
// backup syncer's scan of the configuration's source on the syncer's worker thread and shows
// an animation with the item being scanned; when the scan ends it shows the result, or, when
// there is something to back up, goes on to the next page by itself. The manager takes the
// scan's operations when the page is left.
//
// The worker reaches the page only through the listener, which posts to the page and returns.
// Page and listener share one re-entrant lock: it guards the worker, the scanning flag, the
// result, the operations, the listener's cancel flag and its page pointer, which the page
// clears under it when it goes, so that no late call of the worker reaches a destroyed page.
// Leaving the page sets the cancel flag and waits for the worker's task to end, without
// holding the lock while it waits. Made and owned by the manager; GUI thread except the
// listener's operations and OnScanItem (the worker).

#include <cstdint>
#include <functional>
#include <string>

#include <wx/string.h>

#include "kelvad/mainwnd/MainPage.h"
#include "sync/BackupSync/IMediaSyncerThread.h"
#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class CAnimation;
class CAnimationFrames;
class CKelvadApp;
class CTransparentStatic;
class wxStaticBox;
class wxThreadEvent;
namespace backupsyncerlib {
class CBackupConfiguration;
}

// The window ids of the page's controls.
namespace scanpageids {
inline constexpr int kDescription = 1389;
inline constexpr int kAnimation = 1457;
inline constexpr int kItem = 1458;
inline constexpr int kItemFrame = 1459;
}  // namespace scanpageids

// The page's private messages.
namespace scanpagemsg {
inline constexpr int kScanItem = 1271;
inline constexpr int kScanFinished = 1272;
}  // namespace scanpagemsg

class CManagedScanDlg : public CMainPage {
public:
    class CScanProgressListener;
    // Makes the scan's worker for a configuration (the backup syncer's thread by default).
    using ThreadFactory = std::function<vanto::P<BackupSync::IMediaSyncerThread>(
        backupsyncerlib::CBackupConfiguration*)>;
    // Told when the page becomes active (the page) and when it is left (none).
    using PageChangedHandler = std::function<bool(IMainPage* page, bool forward)>;

    CManagedScanDlg(CKelvadApp& app, vanto::P<backupsyncerlib::CBackupConfiguration> configuration,
                    ThreadFactory makeThread = {});
    ~CManagedScanDlg() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;

    void SetPageChangedHandler(PageChangedHandler handler) { m_pageChanged = std::move(handler); }

    virtual bool IsNewBackupMode() const { return m_newBackup; }
    virtual void SetNewBackupMode(bool newBackup) { m_newBackup = newBackup; }
    // The worker's item: posts its display text to the page, then waits 10 ms (which paces the
    // updates), while the lock is held. Only while a scan runs; nothing for an empty text.
    virtual void OnScanItem(std::int32_t current, std::int32_t total, const std::u16string& item);
    // Posts the end of the scan to the page.
    virtual void PostScanFinished();
    // The worker's result of the last scan (0 success).
    virtual std::int32_t GetScanResult();
    // The operations of the last successful scan; none before it.
    virtual vanto::P<FolderSync::ISyncOperationCursor> GetOperations();

    // The text of a result; empty for 0, 12 and unknown codes.
    static wxString GetScanErrorText(std::int32_t code);
    // The failed animation, "Error:" and the text; nothing for an empty text.
    void ShowError(const wxString& text);
    // Cancels a running scan and waits, polling every 100 ms, until its task has ended.
    void StopScan();

    // -- For the tests --
    bool IsScanning();
    wxString GetDescriptionText() const;
    wxString GetItemText() const;
    wxString GetItemFrameText() const;
    CAnimation* GetAnimation() const { return m_animation; }
    vanto::P<CAnimationFrames> GetShownFrames() const;
    bool IsShowingFailure() const;
    bool IsShowingDone() const;
    const vanto::P<CScanProgressListener>& GetListener() const { return m_listener; }

protected:
    void OnInitDialog() override;

private:
    void OnScanItemMessage(wxThreadEvent& event);
    void OnScanFinished();
    void ShowResult(const wxString& text);
    void RunAnimation(const vanto::P<CAnimationFrames>& frames);
    void SetTexts(const wxString& frame, const wxString& item);

    CKelvadApp& m_app;
    vanto::P<CAnimationFrames> m_searchFrames;
    vanto::P<CAnimationFrames> m_doneFrames;
    vanto::P<CAnimationFrames> m_failedFrames;
    CTransparentStatic* m_description = nullptr;
    CTransparentStatic* m_item = nullptr;
    wxStaticBox* m_itemFrame = nullptr;
    CAnimation* m_animation = nullptr;
    const vanto::P<backupsyncerlib::CBackupConfiguration> m_configuration;
    const ThreadFactory m_makeThread;
    PageChangedHandler m_pageChanged;
    // The lock of the page and its listener.
    const vanto::P<vanto::IMutex> m_lock;
    vanto::P<BackupSync::IMediaSyncerThread> m_worker;
    vanto::P<CScanProgressListener> m_listener;
    bool m_scanning = false;
    bool m_newBackup = true;
    vanto::P<FolderSync::ISyncOperationCursor> m_operations;
    std::int32_t m_result = 0;
};

// Hears the worker on its thread and passes the scanned items and the end of the scan to the
// page; answers false to every question once cancelled. Holds the page's lock (shared).
class CManagedScanDlg::CScanProgressListener final : public vanto::CObject,
                                                     public BackupSync::IMediaSyncerThreadListener {
public:
    CScanProgressListener(CManagedScanDlg* page, vanto::P<vanto::IMutex> lock);

    bool IsCancelled();
    void SetCancelled(bool cancelled);
    // The page goes: no call reaches it from now on.
    void DetachPage();

    void onFinished(std::int32_t work) override;
    bool onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                          vanto::String sourceText, vanto::String destinationText) override;
    bool onOperationProgress(std::int64_t done, std::int64_t total) override;
    bool onOperationEnd(std::int32_t index, std::int32_t count, std::int32_t result) override;

private:
    const vanto::P<vanto::IMutex> m_lock;
    bool m_cancelled = false;
    CManagedScanDlg* m_page;
};
