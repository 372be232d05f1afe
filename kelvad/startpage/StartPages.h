#pragma once

class CKelvadApp;

// Registers the start page ("CSelectProjectTypeDlg") and the disc-image page
// ("CSelectImageProjectDlg") with the application's page registry. The program calls it once
// before the run.
void InstallStartPages(CKelvadApp& app);
