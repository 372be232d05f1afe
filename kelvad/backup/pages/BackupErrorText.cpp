#include "kelvad/backup/pages/BackupErrorText.h"

#include "kelvad/engine/feedback/EngineMessageTexts.h"

std::u16string backupErrorText(vorx::IProperties* lastError, const std::u16string& lastErrorText) {
    if (lastError == nullptr) {
        return lastErrorText;
    }
    const std::u16string party = readPartyIdProperty(lastError);
    std::u16string text;
    if (party == u"zubarc::CError") {
        text = archiveErrorText(readArchiveErrorCodeProperty(lastError));
    } else if (party == u"bckprj::CFilesystemObjectException") {
        text = win32ErrorText(readFilesystemObjectReasonProperty(lastError));
    } else if (party == u"CRestoreBackupManager") {
        text = restoreManagerErrorText(readRestoreManagerErrorCodeProperty(lastError));
    } else if (party == u"Win32Error") {
        text = systemErrorText(readLastErrorProperty(lastError));
    }
    return text.empty() ? lastErrorText : text;
}
