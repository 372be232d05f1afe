#pragma once
// The support windows that the program hands its application object: the statistics dialog
// of the tools command and the troubleshooting window of the problem guide.

class CKelvadApp;

// Installs them on the application before it runs (the program's main; tests install their
// own).
void InstallSupportWindows(CKelvadApp& app);
