#pragma once
// The text that the backup's error dialog shows for the error the engine's feedback sink kept
// last. The archive code reports its errors to the engine's status device as message -88,
// naming the failing party in "PartyID"; the text comes from that party's values. Any thread;
// raises nothing.

#include <string>

#include "vorx/Properties.h"

// "zubarc::CError": the archive library's text of its code; "bckprj::CFilesystemObjectException":
// the system's text of a missing path (reason 1) or of a denied access (reason 2), else "An
// internal error occurred."; "CRestoreBackupManager": the restore's text of its code;
// "Win32Error": the system's text of "LASTERROR". Any other party, no values, or a system
// without a text for the code: the sink's own text of the error (lastErrorText).
std::u16string backupErrorText(vorx::IProperties* lastError, const std::u16string& lastErrorText);

// An item as the page shows it: the local path of a "file:" URI, any other text as it is.
std::u16string displayPathOf(const std::u16string& item);
std::u16string displayPathOf(const std::string& item);
