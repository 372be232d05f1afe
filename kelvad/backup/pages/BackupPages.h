#pragma once

class CKelvadApp;

// Registers the pages of the backup flow with the application's page registry under their
// class names; they all work on the application's backup manager. The program calls it once
// before the run.
void InstallBackupPages(CKelvadApp& app);
