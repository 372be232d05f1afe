#pragma once

class CKelvadApp;

// Registers the project manager of data projects written over several discs (project type 32)
// as the type's document and project manager, and its insert page as the page factory
// "CInsertAndOptionsForDiscSpanning". The program calls it once before the run.
void InstallDataDiscManagers(CKelvadApp& app);
