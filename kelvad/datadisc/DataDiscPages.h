#pragma once

#include <cstdint>
#include <memory>

#include "kelvad/app/PageFactory.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

class CKelvadApp;

// Registers the data-disc compilation page with the application's page registry as
// "CAddFilesPage": the page flows make it with its kind (0 the plain page, 1 the data disc with
// autostart, 2 the data disc spread over several discs; the encrypted kind 3 is made by the
// encrypted disc's pages, which register the class again), the playing-time switch and the
// flags, the five texts (title, instruction, add filter, type filter, default mask) and the
// engine's directory populator. The build's feature 84 chooses the page class with the icon
// buttons. The program calls it once before the run.
void InstallDataDiscPages(CKelvadApp& app);

// What the flow's values make of a compilation page: its kind, the second look (feature 84),
// the engine's directory populator (the converting one for converted audio) and the page's
// arguments.
struct SAddFilesPageParts {
    std::int32_t kind = 0;
    bool second = false;
    vorx::Ref<vorx::IPopulateDirectory> populator;
    SAddFilesPageArgs page;
};
SAddFilesPageParts AddFilesPageParts(CKelvadApp& app, const SPageArgs& args);
// The page of kinds 0-2; null for any other kind.
std::unique_ptr<IMainPage> MakeAddFilesPage(CKelvadApp& app, const SPageArgs& args);
