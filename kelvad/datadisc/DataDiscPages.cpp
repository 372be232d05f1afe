#include "kelvad/datadisc/DataDiscPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

namespace {

// The build's feature of the page class with the icon buttons.
constexpr std::uint32_t kFeatureIconButtons = 84;
// The kind of the plain page.
constexpr std::int32_t kPlainPage = 0;

std::int32_t valueAt(const SPageArgs& args, std::size_t index, std::int32_t fallback) {
    return index < args.values.size() ? args.values[index] : fallback;
}

std::u16string textAt(const SPageArgs& args, std::size_t index) {
    return index < args.texts.size() ? args.texts[index] : std::u16string();
}

}  // namespace

void InstallDataDiscPages(CKelvadApp& app) {
    app.GetPageFactories().registerPage(
        "CAddFilesPage",
        [](CKelvadApp& owner, const SPageArgs& args) -> std::unique_ptr<IMainPage> {
            if (valueAt(args, 0, kPlainPage) != kPlainPage) {
                // The autostart, disc-spanning and encrypted pages are not part of this build.
                return nullptr;
            }
            SAddFilesPageArgs page;
            page.showPlayingTime = valueAt(args, 1, 0) != 0;
            page.flags = static_cast<std::uint32_t>(valueAt(args, 2, 0));
            page.title = textAt(args, 0);
            page.instruction = textAt(args, 1);
            page.addFilter = textAt(args, 2);
            page.typeFilter = textAt(args, 3);
            page.defaultMask = textAt(args, 4);
            const auto populator = vorx::Ref<vorx::IPopulateDirectory>::adopt(
                owner.GetEngine().Entries().CreatePopulateDirectory
                    ? owner.GetEngine().Entries().CreatePopulateDirectory(
                          owner.GetEngineManager().get())
                    : nullptr);
            if (owner.IsFeatureEnabled(kFeatureIconButtons)) {
                return std::make_unique<CAddFilesAndDirsDlgEx>(owner, populator, std::move(page));
            }
            return std::make_unique<CAddFilesAndDirsDlg>(owner, populator, std::move(page));
        });
}
