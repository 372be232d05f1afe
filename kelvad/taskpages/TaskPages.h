#pragma once

class CKelvadApp;

// Registers the insert pages of the page flows ("CInsertPage", "CInsertForCopy",
// "CInsertForErase", "CInsertForFinalize") with the application's page registry, and the
// analyze dialog as the tools menu's "Analyze" command. The program calls it once before the
// run, after the support windows are installed.
// It also makes the shut-down dialog the application's question after a write.
void InstallTaskPages(CKelvadApp& app);
