/*
 * Hands the application's page registry two factory functions, filed under a name string each. No
 * page is built here: a factory runs when the registry's user calls it, and it returns a new page
 * that the caller owns. Both pages receive the multi-format settings that the application holds at
 * that moment.
 */
#include "kelvad/audiopages/AudioPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/audiopages/MultiformatConvertStatusPage.h"
#include "kelvad/audiopages/MultiformatSettingsDlgEx.h"

void InstallAudioPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    pages.registerPage("CMultiformatSettingsDlgEx",
                       [](CKelvadApp& owner, const SPageArgs& args) -> std::unique_ptr<IMainPage> {
                           // Called without texts, the page gets an empty string; texts[0] must
                           // not be read from an empty list.
                           return std::make_unique<CMultiformatSettingsDlgEx>(
                               owner, args.texts.empty() ? std::u16string() : args.texts[0],
                               owner.GetMultiFormatSettings());
                       });
    pages.registerPage("CMultiformatConvertStatusPage",
                       [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                           vorx::IMultiFormatSettings& settings = owner.GetMultiFormatSettings();
                           // The extended settings are the same object seen through another
                           // interface. The cast gives null when the object lacks it, and the page
                           // tests for that.
                           return std::make_unique<CMultiformatConvertStatusPage>(
                               owner, SMultiformatServices{
                                          owner.GetAudioConverterPopulator(), &settings,
                                          dynamic_cast<vorx::IMultiFormatSettingsEx*>(&settings)});
                       });
}
