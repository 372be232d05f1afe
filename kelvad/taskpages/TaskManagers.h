#pragma once
// What the task pages give the application besides their pages: the project manager of
// modified copies and the write-option filter provider.

class CKelvadApp;

// Registers the modified copy's manager for its project type (as document and as project
// manager, one object) and the factory the application makes its filter provider with once
// its engine writer exists. Call it once, before the application's run.
void InstallTaskManagers(CKelvadApp& app);
