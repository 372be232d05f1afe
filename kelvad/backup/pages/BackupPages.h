#pragma once

class CKelvadApp;

// Registers the pages of the backup flow with the application's page registry under their
// class names ("CBackupStatusPage"); they all drive the application's one backup manager. The
// program calls it once before the run.
void InstallBackupPages(CKelvadApp& app);
