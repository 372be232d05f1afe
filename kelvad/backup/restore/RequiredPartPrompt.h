#pragma once
// Getting the part of a backup that the restore needs next, for every page that reads from a
// backup: none is asked for while the part the restore stands on is open; otherwise the part
// prompt looks for it where it is expected (a window only when it is not there at once) and
// the restore takes what the prompt found, the prompt showing again for a file the restore
// refuses.

class CKelvadApp;
class CRestoreBackupManager;

// True once the manager has the part it needs; false when the user cancelled a prompt. GUI
// thread (the prompt is modal).
bool PromptForRequiredPart(CKelvadApp& app, CRestoreBackupManager& manager);
