/*
 * Turns the properties of the engine's last error into a readable message by choosing a reader and
 * a text table from the party that reported it, and turns item names into paths for display. Both
 * fall back to their input when nothing better is found.
 */
#include "kelvad/backup/pages/BackupErrorText.h"

#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "vanto/core/URI.h"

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
    // An unknown party leaves the text empty, so it ends here together with codes that have no
    // text.
    return text.empty() ? lastErrorText : text;
}

std::u16string displayPathOf(const std::u16string& item) {
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    if (item.rfind(u"file:", 0) != 0) {
        return item;
    }
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromString(uri, vanto::String(item.c_str()));
    const std::u16string path = uri ? vanto::nativePathOfURI(*uri, true).toStdU16String() : item;
    return path.empty() ? item : path;
}

std::u16string displayPathOf(const std::string& item) {
    return displayPathOf(vanto::String::fromUTF8Bytes(item).toStdU16String());
}
