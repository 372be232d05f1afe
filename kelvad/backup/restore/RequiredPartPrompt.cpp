/*
 * Loops between the part prompt and the restore manager until the manager opens a part or the user
 * gives up.
 */
#include "kelvad/backup/restore/RequiredPartPrompt.h"

#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/restore/PromptForPart.h"
#include "kelvad/backup/restore/RestorePartSource.h"

bool PromptForRequiredPart(CKelvadApp& app, CRestoreBackupManager& manager) {
    if (manager.GetRequiredPart() == CRestoreBackupManager::kPartOpen) {
        return true;
    }
    // Declared before the prompt, which refers to it, so that it is destroyed after it.
    CRestorePartSource source(manager);
    CPromptForPart prompt(app, source);
    if (!prompt.Prompt(true)) {
        return false;
    }
    while (!manager.OpenPart(prompt.GetFoundPath())) {
        if (!prompt.Prompt(false)) {
            return false;
        }
    }
    return true;
}
