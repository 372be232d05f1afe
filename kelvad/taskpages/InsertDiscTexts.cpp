// The texts of the insert-disc evaluation: the line for each state, the reason a medium is
// refused, the warnings and the information line, the medium's name in "%MEDIUMTYPE%", and the
// question before a rewritable medium with data is overwritten.
#include <array>
#include <cstdint>

#include "kelvad/app/DiscNames.h"
#include "kelvad/taskpages/InsertDisc.h"
#include "vanto/win32/DebugOutput.h"
#include "vorx/Drive.h"

namespace {

// Builds the display strings of a disc evaluation from the state, reason and mode that CInsertDisc
// holds. GetMediumText produces the main line: it branches on GetState, lets GetOkText or
// GetShortReasonText supply wording, and inserts the medium's name last through ReplaceMediumType,
// so those helpers return text with the placeholder still in it. The warning and information lines
// depend only on their own kind fields. The methods take m_lock and call one another while holding
// it, so the lock has to be recursive. ConfirmOverwrite uses the lock for its test but releases it
// before showing the question.
constexpr std::int32_t kDiscTypeCDRW = 2;
constexpr std::int32_t kStartModeContinue = 2;
constexpr std::uint32_t kYesNoWarning = 0x34;
constexpr int kAnswerYes = 6;

// Ties a reason code to its localization key and the English text handed over with it. Both
// pointers refer to string literals, so an entry owns nothing and stays valid for the whole run.
struct SReasonText {
    std::int32_t code;
    const char* key;
    const char* english;
};

// Searched from the top, and the first match wins. Codes may share a key, as the three read errors
// do. The 18 must follow the number of entries: with one removed and the size left alone, the last
// element would be zero-filled, and a lookup of code 0 could reach its null key and text.
constexpr std::array<SReasonText, 18> kReasonTexts{{
    {kReasonNoAudioTrack, "CInsertPage.MediumText.DiscIsNotAudioCD",
     "The %MEDIUMTYPE% is not an Audio-CD."},
    {kReasonOtherDiscType, "CInsertPage.MediumText.DiscTypeIsNotSameAsPrevious",
     "The %MEDIUMTYPE% is not a %EXPECTEDMEDIUMTYPE%. Please check the write-options."},
    {kReasonNotFinalizable, "CInsertPage.MediumText.DiscNotFinalizable",
     "The inserted %MEDIUMTYPE% can't be finalized."},
    {kReasonReadErrorOther, "CInsertPage.MediumText.DiscNotReproducable",
     "The contents of the %MEDIUMTYPE% are stored in an unsupported format."},
    {kReasonReadErrorTrackTooShort, "CInsertPage.MediumText.DiscNotReproducable",
     "The contents of the %MEDIUMTYPE% are stored in an unsupported format."},
    {kReasonReadErrorGapTooSmall, "CInsertPage.MediumText.DiscNotReproducable",
     "The contents of the %MEDIUMTYPE% are stored in an unsupported format."},
    {kReasonDiscClosed, "CInsertPage.MediumText.DiscIsNotOpen", "The %MEDIUMTYPE% is closed."},
    {kReasonNotDetected, "CInsertPage.MediumText.DiscInDrive.Error",
     "The inserted %MEDIUMTYPE% could not be detected successfully."},
    {kReasonNoFileSystemView, "CInsertPage.MediumText.DetectionOfFilesystemsFailed.",
     "The file systems on the %MEDIUMTYPE% could not be detected successfully."},
    {kReasonNotOriginal, "CInsertPage.MediumText.DiscIsNotTheOrignalDisc",
     "The %MEDIUMTYPE% is not the original %MEDIUMTYPE%."},
    {kReasonTypeNotSupported, "CInsertPage.MediumText.DiscTypeIsNotSupported",
     "The type of %MEDIUMTYPE% is not supported."},
    {kReasonTypeNotCompatible, "CInsertPage.MediumText.DiscTypeNotCompatible",
     "The type of %MEDIUMTYPE% is not compatible with the current project."},
    {kReasonNotErasable, "CInsertPage.MediumText.DiscIsNotErasable",
     "The %MEDIUMTYPE% is not erasable."},
    {kReasonDiscEmpty, "CInsertPage.MediumText.DiscIsEmpty", "The %MEDIUMTYPE% is empty."},
    {kReasonNotEnoughSpace, "CInsertPage.MediumText.DiscHasNotEnoughFreespace",
     "There is not enough free space on the %MEDIUMTYPE%."},
    {kReasonDiscNotEmpty, "CInsertPage.MediumText.DiscIsNotEmpty",
     "The %MEDIUMTYPE% is not empty."},
    {kReasonNotWritable, "CInsertPage.MediumText.DiscIsNotWritable",
     "The %MEDIUMTYPE% is not writable."},
    {kReasonFileSystemsNotReadable,
     "CInsertPage.MediumText.FilesystemsOnDiscNotCompatibleWithSelectedFilesystems",
     "The contents of the %MEDIUMTYPE% are stored in an unsupported format."},
}};

// The medium's disc information; none without a medium or when it has none.
vorx::Ref<vorx::IDiscInfo> discInfoOf(const vorx::Ref<vorx::IMedium>& medium) {
    return vorx::query<vorx::IDiscInfo>(medium.get(), vorx::kIdDiscInfo);
}

}  // namespace

// Looks the code up in kReasonTexts and leaves the text empty for a code that is not listed.
// %MEDIUMTYPE% stays in the result for the caller to replace, while %EXPECTEDMEDIUMTYPE% is filled
// in here.
void CInsertDisc::GetReasonText(vanto::String& text, std::int32_t code) {
    const std::lock_guard lock(m_lock);
    text = vanto::String(u"");
    for (const SReasonText& entry : kReasonTexts) {
        if (entry.code != code) {
            continue;
        }
        text = m_host->Localize(entry.key, entry.english);
        if (code == kReasonOtherDiscType) {
            // The later search for %MEDIUMTYPE% cannot hit this longer placeholder, since the
            // percent sign it looks for would have to stand directly before the M.
            text = text.replaceAll(vanto::String("%EXPECTEDMEDIUMTYPE%"),
                                   getDiscTypeName(m_previousDiscType));
        }
        return;
    }
}

// Starts from the plain reason and extends it only for a closed disc in continue mode. With a
// rewritable type the result has three parts: the disc is closed, no more data can be added, and
// on a new line the advice to erase it.
void CInsertDisc::GetShortReasonText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    GetReasonText(text, m_reason);
    vanto::win32::outputDebugString(text);
    if (m_reason != kReasonDiscClosed || m_host->GetStartMode() != kStartModeContinue) {
        return;
    }
    text += " ";
    text += m_host->Localize("CInsertPage.MediumText.DiscIsNotOpen.NoMoreDataCanBeAddedAnymore",
                             "No more data can be added anymore.");
    if (m_host->IsDiscTypeRewriteable(m_discType)) {
        text += "\n";
        text += m_host->Localize("CInsertPage.MediumText.DiscIsNotOpen.NeedsToBeEraseFirst",
                                 "If you want to reuse the %MEDIUMTYPE%, please erase it first.");
    }
}

// Leaves the text empty without a medium. Otherwise it begins with the plain OK line; the
// overwrite warning is appended to that line, while the already-empty message for erasing replaces
// it.
void CInsertDisc::GetOkText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    text = vanto::String(u"");
    if (!m_medium) {
        return;
    }
    text = m_host->Localize("CInsertPage.MediumText.InsertedDiscOk",
                            "The inserted %MEDIUMTYPE% is OK.");
    const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(m_medium);
    // Two flags instead of one and its negation: a medium without disc information makes both
    // false, so it is treated as neither empty nor filled and keeps the plain OK line.
    const bool empty = info && info->IsEmpty();
    const bool hasData = info && !info->IsEmpty();
    // Every rewritable type is warned, CD-RW too: ConfirmOverwrite asks for the same media.
    if (IsRewritableType(m_discType) && m_host->GetStartMode() != kStartModeContinue &&
        m_mode == kInsertWriteProject && hasData) {
        text += "\n";
        text += m_host->Localize("CInsertPage.MediumText.InsertedDiscErased",
                                 "All files and folders on the %MEDIUMTYPE% will be overwritten!");
    } else if (m_mode == kInsertErase && empty) {
        text = m_host->Localize("CInsertDisc.MediumText.AlreadyEmpty",
                                "The %MEDIUMTYPE% is already empty, but it is still OK.");
    }
}

// The lock is held from reading the state to inserting the name, so wording, reason and medium
// type come from the same moment of the evaluation.
void CInsertDisc::GetMediumText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    const std::int32_t state = GetState();
    vanto::win32::outputDebugString(vanto::String("                nState:") +
                                    vanto::String::fromInt(state) + "\n");
    switch (state) {
        case kStateBusy:
            text = m_host->Localize("CInsertPage.MediumText.Busy", "Please wait...");
            break;
        case kStateAccepted:
            GetOkText(text);
            break;
        case kStateRejected: {
            // Without a drive there is no inserted disc to speak of: the instruction says
            // that no drive was found.
            if (!m_medium && !m_drive && m_reason == kReasonNone) {
                text = vanto::String(u"");
                break;
            }
            vanto::String reason;
            // Collected in its own string because it becomes the second line. For an empty disc
            // the text says that the inserted medium is not the required type, and below that the
            // medium is empty.
            GetShortReasonText(reason);
            text = m_host->Localize("CInsertPage.MediumText.InsertedDiscWrong",
                                    "The inserted %MEDIUMTYPE% is not the required type.") +
                   "\n" + reason;
            break;
        }
        case kStateAcceptedOtherType:
        case kStateFailed:
            // These two states show the reason alone, without the sentence about the required type
            // that a rejected medium gets.
            GetShortReasonText(text);
            vanto::win32::outputDebugString(vanto::String("          GetShortReasonStateString:") +
                                            text);
            break;
        case kStateFileNotFound:
            text = m_host->Localize("CInsertPage.MediumText.FileNotFound", "Could not find file.");
            break;
        default:
            // Every state without a case of its own ends here, so a newly added state would report
            // an empty drive until it gets a case.
            text = m_host->Localize("CInsertPage.MediumText.NoDiscInDrive",
                                    "There is no %MEDIUMTYPE% in the drive");
            break;
    }
    // One pass over the joined text names the medium alike in the first line and in the reason.
    ReplaceMediumType(text);
}

// An unknown kind empties the text, so a caller that reuses its string does not keep an old
// warning. No placeholder is replaced here, so these wordings must do without %MEDIUMTYPE%.
void CInsertDisc::GetWarningText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    switch (m_warningKind) {
        case 1:
            text =
                m_host->Localize("CInsertPage.WarningText.SomeCDPlayersDoNotPlayAudioCDsOnCDRWNew",
                                 "Some Audio-CD players are not able to play RW media.");
            break;
        case 2:
            text = m_host->Localize(
                "CInsertPage.WarningText.ManyDVDPlayersDoNotPlayDVDVideoOnCDNew",
                "Many DVD players do not play DVD-Video files burned on a CD. Please consider "
                "burning them on a DVD.");
            break;
        case 3:
            text = m_host->Localize(
                "CInsertPage.WarningText.OldMobileBackupFoundOnRewritableDiscNew",
                "The inserted disc already contains backup data.\nThe backup will be lost "
                "permanently if you continue.");
            break;
        default:
            text = vanto::String(u"");
            break;
    }
}

void CInsertDisc::GetInfoText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    // 1 is the single kind with a text; any other value clears the caller's string.
    if (m_infoKind == 1) {
        text = m_host->Localize("CInsertPage.InfoText.IncompatibleMediumInfoNew",
                                "Some DVD players are not able to play RW media. For further "
                                "information please consult the documentation of your "
                                "DVD-Player.");
    } else {
        text = vanto::String(u"");
    }
}

// Takes the most exact name available: the detected type, else the one category whose flag is set,
// else the host's name for category -1. With the DVD flag 1 and the CD flag 0 the DVD name is
// used; with both set, or neither, no single category fits and -1 is passed.
void CInsertDisc::ReplaceMediumType(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    vanto::String name;
    if (m_discType != -1) {
        name = getDiscTypeName(m_discType);
    } else if (m_categoryFlags[kCategoryDVD] != 0 && m_categoryFlags[kCategoryCD] == 0) {
        name = m_host->GetCategoryName(kCategoryDVD, false);
    } else if (m_categoryFlags[kCategoryCD] != 0 && m_categoryFlags[kCategoryDVD] == 0) {
        name = m_host->GetCategoryName(kCategoryCD, false);
    } else {
        name = m_host->GetCategoryName(-1, false);
    }
    text = text.replaceAll(vanto::String("%MEDIUMTYPE%"), name);
}

// True means the caller may go on, because nothing needs asking or the user agreed. In quiet mode
// false means that a question would be needed; none is shown.
bool CInsertDisc::ConfirmOverwrite(bool quiet) {
    {
        // The block ends the lock before the message appears. Held across it, m_lock would keep
        // other threads that need it waiting until the user answers.
        const std::lock_guard lock(m_lock);
        const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(m_medium);
        // All conditions must hold together. An empty medium, or one without disc information,
        // passes without a question.
        const bool wouldAsk =
            (m_host->IsDiscTypeRewriteable(m_discType) || m_discType == kDiscTypeCDRW) &&
            m_host->GetStartMode() != kStartModeContinue && info && !info->IsEmpty();
        if (!wouldAsk) {
            return true;
        }
    }
    if (quiet) {
        return false;
    }
    const vanto::String question = m_host->ExpandString(
        m_host->Localize("CInsertAndOptionsPage.OverwriteRewriteable",
                         "The inserted %MEDIUMTYPE% might contain data, that will be "
                         "irrecoverably lost if you proceed.\nDo you want to proceed?"),
        -1);
    // Only the yes answer permits overwriting; every other return value counts as a refusal.
    return m_host->ShowMessageNoCaption(question, kYesNoWarning) == kAnswerYes;
}
