/*
 * Reads the values that describe a failure from an engine message and turns error codes into
 * localized sentences. The readers substitute a default for a missing value, and the text
 * functions answer codes they do not list with an internal error, so a caller gets a text for any
 * number.
 */
#include <optional>

#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/MessageTextSupport.h"
#include "kelvad/engine/feedback/MessageValues.h"
#include "vanto/win32/Win32Error.h"

namespace {

// Codes the parties' values have when the message leaves them out.
constexpr int32_t kArchiveInternalError = 11;
// Neither manager's text function lists 1, so a missing code reads as an internal error. A default
// of 0 would claim a user abort for a backup and an incompatible file for a restore.
constexpr int32_t kManagerInternalError = 1;

// The callers share the English default but pass their own keys, so translations can differ by
// party.
std::u16string internalError(std::u16string_view key) {
    return localized(key, u"An internal error occurred.");
}

}  // namespace

std::u16string readPartyIdProperty(vorx::IProperties* values) {
    return messageText(values, "PartyID").value_or(std::u16string());
}

std::u16string readFileNameProperty(vorx::IProperties* values) {
    return messageText(values, "FILENAME").value_or(std::u16string());
}

// A missing value and a stored 0 look the same to the caller; messageBits tells them apart.
uint32_t readLastErrorProperty(vorx::IProperties* values) {
    return messageUInt(values, "LASTERROR", 0);
}

int32_t readArchiveErrorCodeProperty(vorx::IProperties* values) {
    return messageInt(values, "zubarc::CError::ErrorCode", kArchiveInternalError);
}

int32_t readBackupManagerErrorCodeProperty(vorx::IProperties* values) {
    return messageInt(values, "CBackupManager::ErrorCode", kManagerInternalError);
}

int32_t readRestoreManagerErrorCodeProperty(vorx::IProperties* values) {
    return messageInt(values, "CRestoreBackupManager::ErrorCode", kManagerInternalError);
}

// A missing reason gives 0, which win32ErrorText answers with the internal error.
int32_t readFilesystemObjectReasonProperty(vorx::IProperties* values) {
    return messageInt(values, "bckprj::CFilesystemObjectException::Reason", 0);
}

// Four codes share the read error text. The default for a missing code, 11, has no case and ends
// in the internal error.
std::u16string archiveErrorText(int32_t code) {
    switch (code) {
        case 4:
        case 5:
        case 7:
        case 9:
            return localized(u"zubarc.Error.ReadError", u"A read error occurred.");
        case 6:
            return localized(u"zubarc.Error.OpenFileFailed", u"The file could not be opened.");
        case 14:
            return localized(u"zubarc.Error.WrongPart", u"The file is not the requested part.");
        case 15:
            return localized(u"zubarc.Error.WrongArchive",
                             u"The file is not a part of this archive.");
        default:
            return internalError(u"zubarc.Error.Internal");
    }
}

std::u16string backupManagerErrorText(int32_t code) {
    return code == 0 ? localized(u"CBackupManager.Error.UserAbort",
                                 u"The user aborted the backup process.")
                     : internalError(u"CBackupManager.Error.InternalError");
}

// The numbering differs from the backup manager's: a user abort is 3 here but 0 there, so a code
// must go to the function of the manager that reported it.
std::u16string restoreManagerErrorText(int32_t code) {
    switch (code) {
        case 0:
            return localized(u"CRestoreBackupManager.Error.InvalidFileID",
                             u"The archive file is not compatible.");
        case 2:
            return localized(u"CRestoreBackupManager.Error.InvalidFilePath",
                             u"A file path was invalid.");
        case 3:
            return localized(u"CRestoreBackupManager.Error.UserAbort",
                             u"The user aborted the restore process.");
        case 4:
            return localized(u"CRestoreBackupManager.Error.InvalidFile",
                             u"An error occurred while checking the archive file.");
        case 5:
            return localized(u"CRestoreBackupManager.Error.WrongPart",
                             u"This part of archive is not the requested part.");
        default:
            return internalError(u"CRestoreBackupManager.Error.InternalError");
    }
}

// Takes a reason number, not a system error code: reason 2 gives the text for access denied, while
// Win32 code 2 means that a file was not found.
std::u16string win32ErrorText(int32_t reason) {
    switch (reason) {
        case 1:
            return systemErrorText(vanto::win32::kErrorPathNotFound);
        case 2:
            return systemErrorText(vanto::win32::kErrorAccessDenied);
        default:
            return internalError(u"Global.Error.InternalError");
    }
}

std::u16string systemErrorText(uint32_t code) {
    // The qualification matters: the unqualified name would pick the function above, which takes
    // the code for a reason.
    return vanto::win32::win32ErrorText(code).toStdU16String();
}
