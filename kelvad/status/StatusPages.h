#pragma once

class CKelvadApp;

// Registers the status pages of the page flows with the application's page registry. The
// program calls it once before the run, after the task pages are installed.
void InstallStatusPages(CKelvadApp& app);
