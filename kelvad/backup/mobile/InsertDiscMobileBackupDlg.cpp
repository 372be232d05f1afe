/*
 * Decides whether the disc in the drive is the last one of an earlier mobile backup, and fits that
 * verdict into the insert page. JudgeLastDisc leaves its result in the state, the reason, the
 * configuration and the free space. OnStateChanged, GetMediumText and the two calls for the
 * manager then work from that result under m_lock, as the evaluation runs on another thread.
 * Moving between pages is settled with the managedpages functions, which get the base page's own
 * answer to work from.
 */
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"

#include <optional>

#include <wx/stattext.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/mobile/MobileBackupRules.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/ManagedPageSteps.h"
#include "vorx/Drive.h"
#include "vorx/Writer.h"

namespace {

// Turns the block counts of the disc information into bytes: 600 blocks are 1,228,800 bytes.
constexpr std::int64_t kBlockBytes = 2048;
// The rewriteable type that is measured as a write-once disc.
constexpr std::int32_t kDiscTypeCdRw = 2;

// Engine messages are not shown while the scope lasts.
class CQuietFeedback {
public:
    // Tied to the scope so that feedback resumes on each of the early returns in JudgeLastDisc.
    explicit CQuietFeedback(IInsertDiscHost& host) : m_host(host) { m_host.SuspendFeedback(); }
    ~CQuietFeedback() { m_host.ResumeFeedback(); }
    CQuietFeedback(const CQuietFeedback&) = delete;
    CQuietFeedback& operator=(const CQuietFeedback&) = delete;

private:
    IInsertDiscHost& m_host;
};

// The refusals this page words itself. Others, such as the blank disc, keep the base page's text.
bool isOwnRefusal(std::int32_t reason) {
    return reason == mobilebackup::kReasonNoStatusFile ||
           reason == mobilebackup::kReasonInvalidStatusFile ||
           reason == mobilebackup::kReasonNotLastDisc;
}

}  // namespace

CManagedInsertDiscMobileBackupDlg::CManagedInsertDiscMobileBackupDlg(CKelvadApp& app,
                                                                     StatusFileReader reader)
    : CInsertPage(app, kInsertMobileBackup, false), m_reader(std::move(reader)) {
    // The last disc of a backup holds data: a blank disc is refused as such.
    SetRequiredContent(kContentNotEmpty);
}

CManagedInsertDiscMobileBackupDlg::~CManagedInsertDiscMobileBackupDlg() {
    // The watcher thread uses the reader and the configuration, which are destroyed before the
    // base class's destructor runs, so the stop belongs here.
    Stop();
}

bool CManagedInsertDiscMobileBackupDlg::OnActivatePage(bool forward) {
    const bool result = CInsertPage::OnActivatePage(forward);
    if (wxStaticText* const hint = GetHintLabel()) {
        hint->Hide();
    }
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic(wxString(mobilebackup::helpTopicOf(mobilebackup::EPage::kInsertDisc)));
    }
    managedpages::tellCurrentPage(App(), this, forward);
    return result;
}

bool CManagedInsertDiscMobileBackupDlg::OnLeavePage(bool forward) {
    const bool result = CInsertPage::OnLeavePage(forward);
    managedpages::tellCurrentPage(App(), nullptr, forward);
    return result;
}

int CManagedInsertDiscMobileBackupDlg::GetDefaultNextPage(bool peek) {
    return managedpages::nextPage(App(), peek, CInsertPage::GetDefaultNextPage(peek));
}

int CManagedInsertDiscMobileBackupDlg::GetDefaultPreviousPage() {
    return managedpages::previousPage(App(), CInsertPage::GetDefaultPreviousPage());
}

void CManagedInsertDiscMobileBackupDlg::ResetDriveSelection() {
    App().SetCurrentRecorder({});
    App().SetCurrentDrive({});
}

void CManagedInsertDiscMobileBackupDlg::Evaluate() {
    std::lock_guard guard(m_lock);
    if (m_drive && m_recheck) {
        // The free space is the judged disc's: none unless this evaluation judges one. An
        // accepted disc keeps it, as the evaluation stops there.
        m_freeSpace = -1;
    }
    CInsertPage::Evaluate();
}

std::int32_t CManagedInsertDiscMobileBackupDlg::JudgeMedium(bool /*newMedium*/) {
    // The disc held is checked again, status file included, on every evaluation.
    JudgeLastDisc();
    return m_state;
}

void CManagedInsertDiscMobileBackupDlg::JudgeLastDisc() {
    const CQuietFeedback quiet(*m_host);
    // The refusal is set first, so a return before the acceptance below leaves a rejected disc
    // with unknown free space.
    m_reason = mobilebackup::kReasonNoStatusFile;
    m_state = kStateRejected;
    m_freeSpace = -1;
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    if (!info) {
        return;
    }
    if (m_requiredContent == kContentNotEmpty && info->IsEmpty()) {
        m_reason = kReasonDiscEmpty;
        return;
    }
    m_configuration = m_reader ? m_reader(info.get()) : nullptr;
    mobilebackup::SStatusFileFacts facts;
    // Each fact is asked only if the one before it holds, so a missing configuration is never
    // dereferenced.
    facts.found = static_cast<bool>(m_configuration);
    facts.valid = facts.found && m_configuration->checkValid();
    facts.isLast = facts.valid && m_configuration->isLastMedium();
    m_reason = mobilebackup::statusFileReason(facts);
    if (m_reason != mobilebackup::kReasonLastDisc) {
        return;
    }
    m_state = kStateAccepted;
    std::optional<std::int64_t> freeBytes;
    // A rewriteable disc other than type 2 counts what lies beyond its used blocks, finalised or
    // not: capacity 1000 with 400 used leaves 600 blocks. Other discs report their own free
    // capacity, and a finalised one leaves the value unset, which becomes -1 below.
    if (m_host->IsDiscTypeRewriteable(m_discType) && m_discType != kDiscTypeCdRw) {
        freeBytes = (info->GetCapacity() - info->GetBlockCount()) * kBlockBytes;
    } else if (!info->IsFinalized()) {
        freeBytes = info->GetFreeCapacity() * kBlockBytes;
    }
    // May replace the reason while the state stays accepted. OnStateChanged therefore checks both
    // before it sets the recorder.
    m_reason = mobilebackup::lastDiscReason(freeBytes);
    m_freeSpace = freeBytes.value_or(-1);
}

void CManagedInsertDiscMobileBackupDlg::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    CInsertPage::OnStateChanged(full);
    if (!IsCurrentPage()) {
        return;
    }
    if (GetState() == kStateAccepted && m_reason == mobilebackup::kReasonLastDisc) {
        // The update's first part is appended to this disc: its drive writes.
        App().SetCurrentRecorder(vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder));
    }
}

void CManagedInsertDiscMobileBackupDlg::GetMediumText(vanto::String& text) {
    std::lock_guard guard(m_lock);
    if (GetState() != kStateRejected || !isOwnRefusal(m_reason)) {
        CInsertPage::GetMediumText(text);
        return;
    }
    text = m_reason == mobilebackup::kReasonNotLastDisc
               ? m_host->Localize(
                     "CInsertPage.MediumText.DiscIsNotLastMobileBackupCD",
                     "The %MEDIUMTYPE% is not the last disc of the previous mobile backup.")
               : m_host->Localize("CInsertPage.MediumText.DiscIsNotMobileBackupCD",
                                  "The %MEDIUMTYPE% is not a mobile backup disc.");
    // Runs after the localisation, because the placeholder is part of the localised text.
    ReplaceMediumType(text);
}

vanto::P<backupsyncerlib::CBackupConfiguration>
CManagedInsertDiscMobileBackupDlg::TakeConfiguration() {
    std::lock_guard guard(m_lock);
    // Hands over the pointer and leaves null, so a second call gets nothing until a disc has been
    // read again.
    return std::exchange(m_configuration, nullptr);
}

std::int64_t CManagedInsertDiscMobileBackupDlg::GetFreeSpace() {
    // The watcher thread resets and rewrites this value during an evaluation, so even a plain read
    // needs the lock.
    std::lock_guard guard(m_lock);
    return m_freeSpace;
}
