#pragma once
// The module hosts for the application: the module loader makes the authoring host (project
// type 26) when the authoring features are on, the image-selection variant when the insert page
// offers image files (feature 47), else the image-fix variant; the autorun host (project type
// 25) when an autorun editor is installed; the cover-editor host (project type 20) when a cover
// editor is installed; the disc-image browser host (project type 30).

class CKelvadApp;

void InstallModuleHosts(CKelvadApp& app);
