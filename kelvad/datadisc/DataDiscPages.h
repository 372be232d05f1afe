#pragma once

class CKelvadApp;

// Registers the data-disc compilation page with the application's page registry as
// "CAddFilesPage": the page flows make it with its kind (0 the plain page, 1 the data disc with
// autostart, 2 the data disc spread over several discs; the encrypted kind 3 has no page in
// this build), the playing-time switch and the flags, the five texts (title, instruction, add
// filter, type filter, default mask) and the engine's directory populator. The build's feature 84
// chooses the page class with the icon buttons. The program calls it once before the run.
void InstallDataDiscPages(CKelvadApp& app);
