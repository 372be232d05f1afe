#pragma once

class CKelvadApp;

// Registers the insert pages of the page flows ("CInsertPage", "CInsertForCopy",
// "CInsertForErase", "CInsertForFinalize"), the insert-and-options page and its variants
// ("CInsertAndOptionsPage", "CInsertAndOptionsForUpdate", "CInsertAndOptionsForCopy",
// "CInsertAndOptionsForBackup", "CInsertAndOptionsForCrypted") and the expert data disc's
// "CFilesystemOptionsPage" with the application's page registry, and the analyze dialog as the
// tools menu's "Analyze" command. The program calls it once before the run, after the support
// windows are installed. It also makes the shut-down dialog the application's question after a
// write.
void InstallTaskPages(CKelvadApp& app);
