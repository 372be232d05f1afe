#pragma once

class CKelvadApp;

// Registers the pages of the restore flow with the application's page registry under their
// class names: the source page, the selection tree list, the options page and the status
// page; they all work on the application's restore manager. The program calls it once before
// the run.
void InstallRestorePages(CKelvadApp& app);
