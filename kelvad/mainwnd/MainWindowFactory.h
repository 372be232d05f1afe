#pragma once
// The program's main window for the application's "main window" start step.

class CKelvadApp;

// Installs the factory that makes the main window with the facts of the start.
void InstallMainWindow(CKelvadApp& app);
