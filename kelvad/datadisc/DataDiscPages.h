#pragma once

class CKelvadApp;

// Registers the data-disc compilation page with the application's page registry as
// "CAddFilesPage": the page flows make it with its kind (0 the plain page; the autostart,
// disc-spanning and encrypted kinds come with their own pages), the playing-time switch and
// the flags, the five texts (title, instruction, add filter, type filter, default mask) and
// the engine's directory populator. The build's feature 84 chooses the page class with the
// icon buttons. The program calls it once before the run.
void InstallDataDiscPages(CKelvadApp& app);
