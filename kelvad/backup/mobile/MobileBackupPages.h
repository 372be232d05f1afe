#pragma once
// The mobile-device backup's module for the application: the module loader makes its manager
// (project type 33), which is also the type's project manager.

class CKelvadApp;

void InstallMobileBackupPages(CKelvadApp& app);
