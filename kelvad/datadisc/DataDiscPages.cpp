#include "kelvad/datadisc/DataDiscPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/datadisc/AddFilesAndDirsAutostartDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsDiscSpanningDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/MultiFormatAudioServices.h"

namespace {

// The build's feature of the page class with the icon buttons.
constexpr std::uint32_t kFeatureIconButtons = 84;
// The kinds of page: the plain page, the data disc with autostart, the data disc spread over
// several discs.
constexpr std::int32_t kPlainPage = 0;
constexpr std::int32_t kAutostartPage = 1;
constexpr std::int32_t kDiscSpanningPage = 2;

std::int32_t valueAt(const SPageArgs& args, std::size_t index, std::int32_t fallback) {
    return index < args.values.size() ? args.values[index] : fallback;
}

std::u16string textAt(const SPageArgs& args, std::size_t index) {
    return index < args.texts.size() ? args.texts[index] : std::u16string();
}

// The page class of the kind, in the second look when asked.
std::unique_ptr<IMainPage> makePage(std::int32_t kind, bool second, CKelvadApp& app,
                                    const vorx::Ref<vorx::IPopulateDirectory>& populator,
                                    SAddFilesPageArgs page) {
    if (kind == kAutostartPage) {
        if (second) {
            return std::make_unique<CAddFilesAndDirsAutostartDlgEx>(app, populator,
                                                                    std::move(page));
        }
        return std::make_unique<CAddFilesAndDirsAutostartDlg>(app, populator, std::move(page));
    }
    if (kind == kDiscSpanningPage) {
        if (second) {
            return std::make_unique<CAddFilesAndDirsDiscSpanningDlgEx>(app, populator,
                                                                       std::move(page));
        }
        return std::make_unique<CAddFilesAndDirsDiscSpanningDlg>(app, populator, std::move(page));
    }
    if (second) {
        return std::make_unique<CAddFilesAndDirsDlgEx>(app, populator, std::move(page));
    }
    return std::make_unique<CAddFilesAndDirsDlg>(app, populator, std::move(page));
}

}  // namespace

SAddFilesPageParts AddFilesPageParts(CKelvadApp& app, const SPageArgs& args) {
    SAddFilesPageParts parts;
    parts.kind = valueAt(args, 0, kPlainPage);
    SAddFilesPageArgs& page = parts.page;
    page.showPlayingTime = valueAt(args, 1, 0) != 0;
    page.flags = static_cast<std::uint32_t>(valueAt(args, 2, 0));
    page.title = textAt(args, 0);
    page.instruction = textAt(args, 1);
    page.addFilter = textAt(args, 2);
    page.typeFilter = textAt(args, 3);
    page.defaultMask = textAt(args, 4);
    // A page of converted audio (the MP3/WMA disc) adds through the converting populator.
    vorx::IPopulateDirectory* const audioConverter =
        (page.flags & addfiles::kConvertedAudio) != 0 ? app.GetAudioConverterPopulator() : nullptr;
    parts.populator = audioConverter ? vorx::Ref<vorx::IPopulateDirectory>::share(audioConverter)
                                     : vorx::Ref<vorx::IPopulateDirectory>::adopt(
                                           app.GetEngine().Entries().CreatePopulateDirectory
                                               ? app.GetEngine().Entries().CreatePopulateDirectory(
                                                     app.GetEngineManager().get())
                                               : nullptr);
    parts.second = app.IsFeatureEnabled(kFeatureIconButtons);
    return parts;
}

std::unique_ptr<IMainPage> MakeAddFilesPage(CKelvadApp& app, const SPageArgs& args) {
    SAddFilesPageParts parts = AddFilesPageParts(app, args);
    if (parts.kind != kPlainPage && parts.kind != kAutostartPage &&
        parts.kind != kDiscSpanningPage) {
        // The encrypted page comes with the encrypted disc's pages.
        return nullptr;
    }
    const bool converting = (parts.page.flags & addfiles::kConvertingMask) != 0;
    std::unique_ptr<IMainPage> made =
        makePage(parts.kind, parts.second, app, parts.populator, std::move(parts.page));
    // A converting compilation (the MP3/WMA disc) works with the application's conversion
    // settings, its playlist resolver and the sources' playing times.
    if (auto* const added = dynamic_cast<CAddFilesAndDirsDlg*>(made.get());
        added != nullptr && converting) {
        added->SetAudioServices(makeMultiFormatAudioServices(app));
    }
    return made;
}

void InstallDataDiscPages(CKelvadApp& app) {
    app.GetPageFactories().registerPage("CAddFilesPage", &MakeAddFilesPage);
}
