#include "kelvad/audiopages/AudioPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/audiopages/MultiformatConvertStatusPage.h"

void InstallAudioPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    // Each page registers its factory here.
    pages.registerPage("CMultiformatConvertStatusPage",
                       [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                           vorx::IMultiFormatSettings& settings = owner.GetMultiFormatSettings();
                           return std::make_unique<CMultiformatConvertStatusPage>(
                               owner, SMultiformatServices{
                                          owner.GetAudioConverterPopulator(), &settings,
                                          dynamic_cast<vorx::IMultiFormatSettingsEx*>(&settings)});
                       });
}
