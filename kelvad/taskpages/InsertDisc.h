#pragma once
// The insert-disc evaluation: one drive watched on a monitor thread of its own, the medium in
// it judged against the task at hand (copy, write, erase, finalize, read ...), and the state,
// reason and texts that the insert windows, dialogs and pages show. It has no window: every
// insert window derives from it and implements its abstract operations.
//
// The monitor thread evaluates every 300 ms while a re-evaluation is pending and posts a change
// as window message 1231 (CWindowMessageEvent, wParam 1 when a new medium was read) to the
// handler given to Start. The system layer's volume events and the optical drives' media
// changes mark the object for re-evaluation through its bridge. One recursive lock guards every
// member; the getters may be called under it. Threads of the object (monitor and tray) have
// ended when Stop or the destructor returns; derived classes call Stop before their own
// members go (the destructor's join is the last safety net only).

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "kelvad/mainwnd/DriveEventListener.h"
#include "kelvad/taskpages/InsertDiscHost.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/VolumeMonitor.h"
#include "vorx/Drive.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

class CAnimation;
class CKelvadApp;
class wxEvtHandler;
class wxFont;

// The window message that carries a change of state to the notify handler.
inline constexpr std::uint32_t kMsgInsertDiscStateChanged = 1231;

// The task an insert window waits for a medium for. Bit 0x100 (NextDisc) is set by the write
// page when it asks for another disc after a finished one.
enum InsertMode : std::int32_t {
    kInsertCopySource = 0,
    kInsertWriteProject = 1,
    kInsertErase = 2,
    kInsertContinueDisc = 3,
    kInsertReinsertSame = 4,
    kInsertAudioCD = 5,
    kInsertFileOrDisc = 7,
    kInsertWriteManaged = 8,
    kInsertDataDisc = 9,
    kInsertAnyDisc = 10,
    kInsertFinalize = 11,
    kInsertMobileBackup = 12,
    kInsertNextDiscFlag = 0x100,
    kInsertWriteProjectNextDisc = 257,
    kInsertWriteManagedNextDisc = 264,
};

// What the evaluation says of the drive and its medium (state 7: the sub-state is effective).
enum InsertState : std::int32_t {
    kStateNoMedium = 0,
    kStateBusy = 1,
    kStateAccepted = 2,
    kStateRejected = 3,
    kStateAcceptedOtherType = 4,
    kStateFailed = 5,
    kStateFileNotFound = 6,
    kStateSizeCheckPending = 7,
};

// Why a medium was refused or the evaluation failed; other values are engine error codes.
enum ReasonCode : std::int32_t {
    kReasonNone = 0,
    kReasonNoAudioTrack = -32001,
    kReasonOtherDiscType = -32000,
    kReasonNotFinalizable = -119,
    kReasonReadErrorOther = -118,
    kReasonReadErrorTrackTooShort = -117,
    kReasonReadErrorGapTooSmall = -116,
    kReasonDiscClosed = -92,
    kReasonNotDetected = -91,
    kReasonNoFileSystemView = -85,
    kReasonNotOriginal = -84,
    kReasonTypeNotSupported = -83,
    kReasonTypeNotCompatible = -82,
    kReasonNotErasable = -81,
    kReasonDiscEmpty = -80,
    kReasonNotEnoughSpace = -79,
    kReasonDiscNotEmpty = -78,
    kReasonNotWritable = -77,
    kReasonFileSystemsNotReadable = -76,
};

// What the medium must hold (SetRequiredContent).
enum RequiredContent : std::int32_t {
    kContentAny = 0,
    kContentEmpty = 1,
    kContentNotEmpty = 2,
    kContentEmptyOrRewritable = 3,
};

// One entry of a list of disc-type names: the display name, the family key that orders the
// list, and the disc type it stands for (which takes no part in the order).
struct SDiscTypeName {
    vanto::String name;
    std::int32_t family = 1000;
    std::int32_t discType = -1;
};
// Family key first, then the name in code-unit order.
struct SDiscTypeNameOrder {
    bool operator()(const SDiscTypeName& a, const SDiscTypeName& b) const {
        if (a.family != b.family) {
            return a.family < b.family;
        }
        return a.name.toStdU16String() < b.name.toStdU16String();
    }
};
using CDiscTypeNameMap = std::set<SDiscTypeName, SDiscTypeNameOrder>;

class CInsertDisc : public IDriveEventListener {
public:
    // Marks its owner for re-evaluation on every volume or media change the system layer
    // reports (any root: the owner's next evaluation looks at its own drive). Made on the
    // thread whose loop delivers the changes; without a monitor (no loop on that thread) only
    // OnDeviceChange marks it.
    class CBridge : public vanto::CObject, public vanto::win32::IVolumeChangeListener {
    public:
        // watch: whether to listen to the system layer's volume monitor.
        CBridge(CInsertDisc& owner, bool watch);
        // The same with the monitor given (its media probe and interval chosen by the caller).
        CBridge(CInsertDisc& owner, vanto::P<vanto::win32::CVolumeMonitor> monitor);
        ~CBridge() override;
        CBridge(const CBridge&) = delete;
        CBridge& operator=(const CBridge&) = delete;

        void onVolumeChanged(const vanto::String& rootPath, bool added) override;
        // A device change of any kind: the owner's re-check flag is set under its lock.
        void OnDeviceChange();
        bool IsWatching() const { return static_cast<bool>(m_monitor); }

    private:
        CInsertDisc& m_owner;
        vanto::P<vanto::win32::CVolumeMonitor> m_monitor;
    };

    // The program's evaluation over the application object.
    CInsertDisc(CKelvadApp& app, std::int32_t mode);
    // An evaluation over a host of the caller's (tests); watch: the bridge listens to the
    // system layer's volume monitor.
    CInsertDisc(std::shared_ptr<IInsertDiscHost> host, std::int32_t mode, bool watch = true);
    CInsertDisc(const CInsertDisc&) = delete;
    CInsertDisc& operator=(const CInsertDisc&) = delete;

    // -- Virtual operations, in their fixed order --
    // Drive events of the main window: a change at the watched drive's root evaluates at once.
    void OnMediaArrived(const std::u16string& root) override;
    void OnMediaRemoved(const std::u16string& root) override;
    void OnDeviceArrived(const std::u16string& root) override;
    void OnDeviceRemoved(const std::u16string& root) override;
    // Ends the monitor and tray threads (without the derived class's hooks).
    ~CInsertDisc() override;
    virtual void SetRequiredContent(std::int32_t content);
    // bytes: what the medium must offer (-1 none); a and b go unchanged to the engine's
    // free-space query.
    virtual void SetRequiredSize(std::int64_t bytes, std::int32_t a, std::int32_t b);
    virtual void SetInstructionText(const vanto::String& text) = 0;
    virtual void RestartAnimation();
    virtual void OnRestartAnimation();
    virtual void ShowAnimation(bool show) = 0;
    // Picks the frame set of the state and starts the control.
    virtual void PlayAnimation(CAnimation& control);
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    // The pending free-space check, the warning and info kinds; derived classes call it first.
    virtual void OnStateChanged(bool full);
    virtual void SelectDrive() = 0;
    // Mode 7: whether the medium holds the required file (true here).
    virtual bool CheckMediumContent(vorx::IMedium* medium);
    // The free-space check of state 7 with the creator: state 2 or 5.
    virtual std::int32_t CheckFreeSpace(vorx::IDiscImageCreator* creator);
    // Mode 9: state 2 or 3 with the reason.
    virtual std::int32_t CheckDataDisc(vorx::IMedium* medium, std::int32_t& reason);
    // The texts of the states and reasons (InsertDiscTexts.cpp).
    virtual void GetReasonText(vanto::String& text, std::int32_t code);
    virtual void GetShortReasonText(vanto::String& text);
    virtual void GetOkText(vanto::String& text);
    virtual void GetMediumText(vanto::String& text);
    virtual void GetWarningText(vanto::String& text);
    virtual void GetInfoText(vanto::String& text);
    // Composes the instruction text and hands it to SetInstructionText (InsertDiscRequest.cpp).
    virtual void BuildInsertText();
    // Evaluates the medium of the watched drive while a re-evaluation is pending.
    virtual void Evaluate();
    // State 7: sub-state := CheckFreeSpace(the current disc-image creator).
    virtual void CheckPendingFreeSpace();

    // -- Operations of the derived classes --
    // Selects the drive (SelectDrive), starts the monitor thread; notify receives 1231.
    void Start(wxEvtHandler* notify);
    // The reset part of Start alone: no monitor thread, the re-check flag as it is.
    void Prepare();
    // Stops the monitor (and waits for the tray threads), forgets the medium; state 1. Called
    // without the object lock held: the threads it waits for take that lock.
    void Stop();
    // Stops the monitor when the medium is accepted (state 2 or 4) and keeps it; false (and
    // nothing stopped) otherwise. Called without the object lock held.
    bool StopIfAccepted();
    // Opens or closes the tray on a thread of the object.
    void MoveTray(bool open);
    bool HasTrayState();
    bool IsTrayOpen();
    // state := value, sub-state := 2.
    void SetState(std::int32_t state);
    void SetFullState(std::int32_t state, std::int32_t subState);
    void GetRawState(std::int32_t& state, std::int32_t& subState);
    // The effective state (the sub-state in state 7).
    std::int32_t GetState();
    void SetRecheck(bool recheck);
    bool GetRecheck();
    // The question before a rewritable medium with data is overwritten; quiet answers false
    // where it would ask (InsertDiscTexts.cpp).
    bool ConfirmOverwrite(bool quiet);
    // Whether root (a mount point ending in "/", or a device node) is the watched drive's:
    // its device node, or the mount point of its medium, compared exactly.
    bool IsCurrentDriveRoot(const std::u16string& root);
    bool IsRewritableType(std::int32_t discType);
    // Fills "%MEDIUMTYPE%" with the medium's name (InsertDiscTexts.cpp).
    void ReplaceMediumType(vanto::String& text);
    // Adds the estimated data size of the current creator to the run report.
    void LogEstimatedSize();

    // The name lists of the instruction text (InsertDiscRequest.cpp).
    void CollectTypeNames(const std::set<std::int32_t>& discTypes, CDiscTypeNameMap& names,
                          std::int64_t dataSize);
    void JoinAlternatives(vanto::String& text, const CDiscTypeNameMap& names);
    std::vector<SDiscTypeName> SortedNameList(CDiscTypeNameMap& names);

    // -- Read access for the windows and tests --
    std::int32_t GetMode() const { return m_mode; }
    // m_mode without the NextDisc flag.
    std::int32_t GetBaseMode() const { return m_mode & ~kInsertNextDiscFlag; }
    const vanto::String& GetSectionName() const { return m_section; }
    std::int32_t GetReason();
    std::int32_t GetDiscType();
    vorx::Ref<vorx::IDrive> GetDrive();
    vorx::Ref<vorx::IMedium> GetMedium();
    const vanto::String& GetProceedText() const { return m_proceedText; }
    void SetProceedText(const vanto::String& text) { m_proceedText = text; }
    const vanto::String& GetInstructionText() const { return m_instructionText; }
    std::int32_t GetWarningKind();
    std::int32_t GetInfoKind();
    // Whether the monitor thread runs (between Start and Stop).
    bool IsMonitorRunning();
    // The 7-point font of the insert windows' small print (made on first use, GUI thread).
    const wxFont& GetSmallFont();
    IInsertDiscHost& GetHost() { return *m_host; }
    CBridge& GetBridge() { return *m_bridge; }
    // The frame-set pattern PlayAnimation chooses for an effective state, none for others.
    static const char* AnimationForState(std::int32_t state);

protected:
    // The drive path under which the watched drive is known ("/dev/sr0"); empty without drive.
    std::string GetDriveText();
    // Evaluation parts (InsertDiscEvaluate.cpp), all under the lock.
    // The verdict on the medium held (newly read or still in the drive): the task mode's
    // rules; a page with rules of its own replaces them.
    virtual std::int32_t JudgeMedium(bool newMedium);
    std::int32_t JudgeSourceDisc(vorx::IDiscImageCreator* creator, bool newMedium);
    std::int32_t JudgeWritable(vorx::IDiscImageCreator* creator, std::int32_t onSuccess);
    void CheckProjectFilter();
    void ReadMedium(bool& newMedium);
    // The monitor thread's loop.
    void MonitorThreadProc();
    // Waits for the tray threads that are still running.
    void JoinTrayThreads();
    void StopMonitor();

    // Guards every member below (recursive: the getters lock again inside).
    std::recursive_mutex m_lock;
    std::shared_ptr<IInsertDiscHost> m_host;
    // "ReadOptions", or "WriteOptions" for modes 1, 2, 3, 4, 8 and 11.
    vanto::String m_section;
    vorx::Ref<vorx::IDrive> m_drive;
    vorx::Ref<vorx::IMedium> m_medium;
    // The stop event of the monitor thread (auto-reset) and the thread.
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stopSet = false;
    std::thread m_monitor;
    std::int32_t m_discType = -1;
    std::int32_t m_previousDiscType = -1;
    // What the watched drive handles of the categories CD, DVD, Blu-ray and HD DVD.
    std::array<std::uint8_t, 4> m_categoryFlags{};
    wxEvtHandler* m_notify = nullptr;
    std::unique_ptr<wxFont> m_smallFont;
    // The seven frame sets of the states, loaded by the first PlayAnimation.
    struct SFrameSets;
    std::shared_ptr<SFrameSets> m_frameSets;
    const std::int32_t m_mode;
    vanto::String m_proceedText;
    vanto::String m_instructionText;
    vanto::String m_extraText1;
    vanto::String m_extraText2;
    std::int32_t m_warningKind = 0;
    std::int32_t m_infoKind = 0;
    std::int32_t m_driveIndex = -1;
    std::int64_t m_requiredSize = -1;
    std::int32_t m_freeSpaceA = 0;
    std::int32_t m_freeSpaceB = 0;
    std::int32_t m_requiredContent = kContentAny;
    std::int32_t m_reason = kReasonNone;
    std::int32_t m_state = kStateBusy;
    std::int32_t m_subState = kStateAccepted;
    bool m_recheck = true;
    vanto::P<CBridge> m_bridge;
    // The tray threads of MoveTray, waited for by Stop and the destructor.
    std::mutex m_trayLock;
    std::vector<std::thread> m_trayThreads;
};
