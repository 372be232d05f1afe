// The evaluation of the medium in the watched drive: the drive's status, the medium read (or
// the one held checked for validity), the verdict of the task's mode and the checks that follow
// it, and the message to the notify handler when the state changed.
#include <string>

#include <wx/event.h>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/InsertDisc.h"
#include "vorx/DriveRecords.h"

namespace {

constexpr std::int32_t kShortStatusTimeoutMs = 1000;
constexpr std::int32_t kStatusTimeoutMs = 5000;
// Copy-read codes of the engine: the disc's layout cannot be reproduced.
constexpr std::int32_t kReadErrorGapTooSmall = 850;
constexpr std::int32_t kReadErrorTrackTooShort = 851;
// The feedback sink's code of a medium that is not readable for the task.
constexpr std::int32_t kFeedbackUnreadable = -67;

// Strips blanks and tabs at both ends: "  ABC " gives "ABC". Text of blanks alone returns early,
// since substr from npos would throw.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Stops at the first audio track found. Sessions or tracks whose facts cannot be read are skipped,
// and a null info counts as no sessions, hence false.
bool hasAudioTrack(vorx::IDiscInfo* info) {
    const std::int32_t sessions = info ? info->GetSessionCount() : 0;
    for (std::int32_t s = 0; s < sessions; ++s) {
        vorx::DiscSessionFacts session;
        if (!info->GetSession(s, &session)) {
            continue;
        }
        for (std::int32_t t = 0; t < session.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (info->GetTrack(s, t, &track) && track.audio) {
                return true;
            }
        }
    }
    return false;
}

// Feedback forwarding stopped for the scope.
class CFeedbackSuspension {
public:
    explicit CFeedbackSuspension(IInsertDiscHost& host) : m_host(host) { m_host.SuspendFeedback(); }
    ~CFeedbackSuspension() { m_host.ResumeFeedback(); }
    CFeedbackSuspension(const CFeedbackSuspension&) = delete;
    CFeedbackSuspension& operator=(const CFeedbackSuspension&) = delete;

private:
    IInsertDiscHost& m_host;
};

}  // namespace

// One pass: ask the drive for its status, keep or read the medium, judge it, then post the change.
// It does nothing without a drive or while no re-check is pending.
void CInsertDisc::Evaluate() {
    std::lock_guard guard(m_lock);
    if (!m_drive || !m_recheck) {
        return;
    }
    const std::int32_t previous = m_state;
    std::int32_t detail = 0;
    // The timeout depends on the outcome of the last pass: 1000 ms if the drive was empty,
    // otherwise 5000 ms. The lock stays held during the wait, so other threads that need it wait
    // as well.
    const std::int32_t kind = m_drive->GetStatus(
        GetState() == kStateNoMedium ? kShortStatusTimeoutMs : kStatusTimeoutMs, &detail);
    m_reason = kReasonNone;
    bool newMedium = false;
    if (kind == vorx::kDriveNotReady) {
        m_medium.reset();
        m_discType = -1;
        if (detail == vorx::kDetailNoMedium) {
            m_state = kStateNoMedium;
        } else {
            m_state = kStateFailed;
            m_reason = detail;
        }
    } else if (kind == vorx::kDriveBusy) {
        // A busy drive keeps m_medium and m_discType; a later pass finds out through HasChanged
        // whether they still hold.
        m_state = kStateBusy;
    } else {
        // A held medium that has not changed is not read again, only judged again. A changed one
        // is dropped here so that ReadMedium replaces it and its disc type.
        if (m_medium) {
            const CFeedbackSuspension quiet(*m_host);
            if (m_medium->HasChanged()) {
                m_medium.reset();
            }
        }
        if (m_medium) {
            m_state = kStateBusy;
        } else {
            ReadMedium(newMedium);
        }
        if (m_medium) {
            m_state = JudgeMedium(newMedium);
        }
    }
    // A new medium is reported even when the state is the same, as when one accepted disc is
    // swapped for another. A change of the reason or sub-state alone posts nothing. QueueEvent
    // takes ownership of the event and may be called from the monitor thread.
    if (m_notify && (m_state != previous || newMedium)) {
        m_notify->QueueEvent(
            new CWindowMessageEvent(kMsgInsertDiscStateChanged, newMedium ? 1 : 0, 0));
    }
    // Only plain acceptance ends the re-checking. Every other state, the pending size check
    // included, leaves the flag set and is evaluated again.
    if (m_state == kStateAccepted) {
        m_recheck = false;
    }
}

void CInsertDisc::ReadMedium(bool& newMedium) {
    m_host->ResetFeedbackErrors();
    m_host->BeginReportProcess("detect-disc");
    const vorx::DriveInfoRecord info = vorx::readDriveInfo(m_drive.get());
    if (info.valid) {
        m_host->AddReportLog("Selected drive - host: " + std::to_string(info.host) +
                             " target: " + std::to_string(info.target) + " - " + info.driveText +
                             " (" + trimmed(info.vendor) + " " + trimmed(info.product) + ")");
    }
    std::int32_t readError = 0;
    // adopt takes over the reference that GetMedium returns, so no extra one is left to release.
    m_medium = vorx::Ref<vorx::IMedium>::adopt(m_drive->GetMedium(&readError));
    // Positive codes are translated to reasons here; zero and negative ones pass on unchanged.
    if (readError > 0) {
        m_state = kStateRejected;
        if (readError == kReadErrorGapTooSmall) {
            m_host->AddReportError(
                "Error in discreading - Can not reproduce disc - gap too small (<16)");
            readError = kReasonReadErrorGapTooSmall;
        } else if (readError == kReadErrorTrackTooShort) {
            m_host->AddReportError(
                "Error in discreading - Can not reproduce disc - track too short (<32)");
            readError = kReasonReadErrorTrackTooShort;
        } else {
            m_host->AddReportError("Error in discreading - Errorcode: " +
                                   std::to_string(readError));
            readError = kReasonReadErrorOther;
        }
        m_reason = readError;
    }
    m_host->EndReportProcess("detect-disc");
    m_host->ClearDiscCacheByDrive(m_drive.get());
    if (m_medium) {
        m_discType = m_medium->GetDiscType();
        newMedium = true;
    } else {
        m_discType = -1;
        // The sink's code has to be fetched before ResetFeedbackErrors at the end of the method.
        const std::int32_t sinkCode = m_host->GetFeedbackErrorCode();
        // Tests for non-zero because a positive code has already been translated: 850 arrives here
        // as -116 and gives a rejection with that reason. Only without a read error does the
        // sink's code decide, where -67 means rejected and anything else failed.
        if (readError != 0) {
            m_state = kStateRejected;
            m_reason = readError;
        } else {
            m_state = sinkCode == kFeedbackUnreadable ? kStateRejected : kStateFailed;
            m_reason = sinkCode;
        }
        m_host->MarkFeedbackErrorShownAndFatal();
    }
    m_host->ResetFeedbackErrors();
}

// Chooses the rule by mode, then applies the project filter and fills in a missing reason. It
// writes m_state as well as returning it, because the filter step works on the member.
std::int32_t CInsertDisc::JudgeMedium(bool newMedium) {
    const CFeedbackSuspension quiet(*m_host);
    const std::int32_t base = GetBaseMode();
    vorx::Ref<vorx::IDiscImageCreator> creator;
    if (base != kInsertErase && base != kInsertAudioCD && base != kInsertFileOrDisc &&
        base != kInsertDataDisc) {
        creator = m_host->GetDiscImageCreator();
    }
    std::int32_t state = kStateRejected;
    // Switches on the full mode, flag included, so 257 and 264 have cases of their own; 264 is
    // judged like 8. Erase has no case and falls to the default.
    switch (m_mode) {
        case kInsertCopySource:
        case kInsertContinueDisc:
        case kInsertWriteManaged:
        case kInsertFinalize:
        case kInsertWriteManagedNextDisc:
            state = JudgeSourceDisc(creator.get(), newMedium);
            break;
        case kInsertWriteProject:
            state = JudgeWritable(creator.get(), kStateAccepted);
            break;
        case kInsertReinsertSame: {
            const vorx::Ref<vorx::IDiscWriter> writer = m_host->GetWriter();
            state = writer && writer->IsExpectedMedium(m_medium.get()) ? kStateAccepted
                                                                       : kStateRejected;
            break;
        }
        case kInsertAnyDisc:
        case kInsertMobileBackup:
            state = kStateAccepted;
            break;
        case kInsertAudioCD: {
            const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
            state = hasAudioTrack(info.get()) ? kStateAccepted : kStateRejected;
            break;
        }
        case kInsertFileOrDisc:
            state = CheckMediumContent(m_medium.get()) ? kStateAccepted : kStateFileNotFound;
            break;
        case kInsertDataDisc:
            state = CheckDataDisc(m_medium.get(), m_reason);
            break;
        case kInsertWriteProjectNextDisc:
            // The next disc of a project is accepted at once if it has the previous disc's type,
            // without the space check. Another type must pass JudgeWritable and then yields state
            // 4, not 2.
            state = m_discType == m_previousDiscType
                        ? kStateAccepted
                        : JudgeWritable(creator.get(), kStateAcceptedOtherType);
            break;
        default:
            state = m_host->IsDiscTypeEraseable(m_discType) ? kStateAccepted : kStateRejected;
            break;
    }
    // Must be stored before CheckProjectFilter, which overwrites it on refusal and otherwise
    // leaves it alone.
    m_state = state;

    if ((m_state == kStateAccepted || m_state == kStateSizeCheckPending) &&
        base != kInsertReinsertSame && base != kInsertFileOrDisc && base != kInsertDataDisc &&
        m_discType >= 0) {
        CheckProjectFilter();
    }
    if (m_state == kStateAcceptedOtherType && (m_mode & kInsertNextDiscFlag) != 0) {
        m_reason = kReasonOtherDiscType;
    }
    // Erase and audio have one fixed reason each. The other modes keep a reason set by a more
    // specific check and fall back to the engine's last error, then to the incompatible type.
    if (m_state == kStateRejected) {
        if (base == kInsertErase) {
            m_reason = kReasonNotErasable;
        } else if (base == kInsertAudioCD) {
            m_reason = kReasonNoAudioTrack;
        } else if (base != kInsertFileOrDisc && base != kInsertDataDisc &&
                   m_reason == kReasonNone) {
            const std::int32_t lastError = m_host->GetEngineLastError();
            m_reason = lastError != 0 ? lastError : kReasonTypeNotCompatible;
        }
    }
    return m_state;
}

std::int32_t CInsertDisc::JudgeSourceDisc(vorx::IDiscImageCreator* creator, bool newMedium) {
    // Without a creator or its source-disc face the medium cannot be judged: it is refused
    // (the reason follows from the engine's last error).
    const auto source = vorx::query<vorx::ISourceDisc>(creator, vorx::kIdSourceDisc);
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    const bool empty = info && info->IsEmpty();
    // A managed job (backup, disc spanning) writes each part as a disc of its own: an empty
    // medium is one it can use, whereas a data project's source-disc face only takes a disc it
    // would continue.
    const bool newPart = empty && (m_mode & ~kInsertNextDiscFlag) == kInsertWriteManaged;
    if (!source || (!newPart && !source->CanUseMedium(m_medium.get()))) {
        return kStateRejected;
    }
    // Example: a used rewritable disc fails kContentEmpty but passes kContentEmptyOrRewritable.
    // Without disc info the medium counts as not empty.
    if ((m_requiredContent == kContentEmpty && !empty) ||
        (m_requiredContent == kContentEmptyOrRewritable && !empty &&
         !IsRewritableType(m_discType))) {
        m_reason = kReasonDiscNotEmpty;
        return kStateRejected;
    }
    if (m_requiredContent == kContentNotEmpty && empty) {
        m_reason = kReasonDiscEmpty;
        return kStateRejected;
    }
    if (GetBaseMode() == kInsertFinalize) {
        // These two types are refused without asking the recorder. For the others, a drive that
        // offers no recorder interface skips the capability test and is not refused here.
        if (m_discType == 7 || m_discType == 10) {
            m_reason = kReasonNotFinalizable;
            return kStateRejected;
        }
        const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
        if (recorder && !vorx::readWriteCapability(recorder.get(), m_discType).finalizes) {
            m_reason = kReasonNotFinalizable;
            return kStateRejected;
        }
    }
    if (m_mode == kInsertCopySource) {
        return kStateAccepted;
    }
    // Sub-state 1 shows the medium as busy until CheckPendingFreeSpace has replaced it. A medium
    // judged again keeps the result it already has.
    if (newMedium) {
        m_subState = 1;
    }
    return kStateSizeCheckPending;
}

std::int32_t CInsertDisc::JudgeWritable(vorx::IDiscImageCreator* creator, std::int32_t onSuccess) {
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    if (creator == nullptr || !info || !creator->CanWriteOnto(info.get())) {
        return kStateRejected;
    }
    // The size on this disc: its type decides the file systems (a UDF tree on DVD and Blu-ray).
    std::int64_t needed = 0;
    if (const auto target =
            vorx::query<vorx::IDiscImageTarget>(creator, vorx::kIdDiscImageTarget)) {
        // The medium is made the creator's target only while the size is computed. The former
        // target is held by a reference meanwhile and put back afterwards.
        const auto previous = vorx::Ref<vorx::IInterface>::adopt(target->GetTarget());
        target->SetTarget(m_medium.get());
        needed = creator->GetSizeSectors();
        target->SetTarget(previous.get());
    } else {
        needed = creator->GetSizeSectors();
    }
    std::int64_t available = 0;
    if (info->UsesWholeCapacity()) {
        available = info->UsesTypeCapacity()
                        ? m_host->GetMaximumDiscCapacitySectors(info->GetDiscType(), -1)
                        : info->GetCapacity();
    } else {
        available = info->GetFreeCapacity();
    }
    // Both values are in sectors, and an exact fit passes: 1000 needed on 1000 available is
    // accepted.
    if (available < needed) {
        m_reason = kReasonNotEnoughSpace;
        return kStateRejected;
    }
    return onSuccess;
}

// Can only turn the verdict into a refusal, never improve it. The category range is checked even
// when the project has no filter.
void CInsertDisc::CheckProjectFilter() {
    const std::int32_t category = m_host->GetDiscTypeCategory(m_discType);
    if (category < 0 || category > 2) {
        m_state = kStateRejected;
        m_reason = kReasonTypeNotCompatible;
        return;
    }
    const IDiscTypeFilter* const filter = m_host->GetProjectDiscTypeFilter();
    if (filter == nullptr) {
        return;
    }
    if (!filter->IsDiscTypeAccepted(m_discType)) {
        m_state = kStateRejected;
        m_reason = kReasonTypeNotCompatible;
        return;
    }
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    // The filter takes bytes, at 2048 per sector: 1000 sectors become 2,048,000.
    const std::int64_t capacity =
        info ? info->GetTotalCapacity() * 2048 : IDiscTypeFilter::kUnknownCapacity;
    const bool accepted =
        filter->IsDiscAccepted(m_discType, capacity, IDiscTypeFilter::kMediumInDrive);
    const bool empty = info && info->IsEmpty();
    // Comes before the capacity verdict, so a written disc that is also too small is reported as
    // not empty. Without disc info it counts as written, and only a rewritable type passes.
    if (filter->RequiresEmptyDisc() && !empty && !IsRewritableType(m_discType)) {
        m_state = kStateRejected;
        m_reason = kReasonDiscNotEmpty;
    } else if (!accepted) {
        m_state = kStateRejected;
        m_reason = kReasonNotEnoughSpace;
    }
}
