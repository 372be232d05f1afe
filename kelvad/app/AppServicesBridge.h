#pragma once

#include <string>

#include "kelvad/support/AppServices.h"

class CKelvadApp;

// The application object's side of the support services: answers IAppServices from what the
// application object holds (settings, the starter's product facts, the language, the path
// manager, the run report, the message box). A member of CKelvadApp rather than a base of it,
// because the interface's UTF-16 operations share their names with the application's own.
//
// Owned by the application object, which registers it with setAppServices while it lives.
// Thread rules are IAppServices'. Raises what the forwarded operations raise.
class CKelvadAppServices final : public IAppServices {
public:
    explicit CKelvadAppServices(CKelvadApp& app) : m_app(app) {}

    CSessionReport* GetSessionReport() override;
    std::u16string GetAppName() override;
    std::u16string GetCompanyName() override;
    std::u16string GetShortVersion() override;
    std::u16string GetLongVersion() override;
    std::u16string GetProductCode() override;
    std::u16string GetLanguageIsoCode() override;
    std::u16string GetAppFolder() override;
    std::u16string GetTempFolder(bool stored) override;
    std::u16string GetInitialProjectFolder() override;
    ReportSettings GetReportSettings() override;
    std::u16string ExpandString(const std::u16string& text, int flags) override;
    std::vector<LanguageFileFacts> GetLoadedLanguageFiles() override;
    std::u16string GetResourceFolder() override;
    std::u16string GetSkinFolder() override;
    std::u16string GetDefaultSkinImagesFolder() override;
    std::u16string GetCurrentSkinFolder() override;
    std::u16string GetRegistryKey() override;
    std::u16string GetProfileString(const std::u16string& section, const std::u16string& entry,
                                    const std::u16string& defaultValue) override;
    bool WriteProfileString(const std::u16string& section, const std::u16string& entry,
                            const std::u16string& value) override;
    int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                      int defaultValue) override;
    bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                         int value) override;
    int ShowMessageNoCaption(const std::u16string& text, unsigned style) override;

private:
    std::string Version() const;

    CKelvadApp& m_app;
};
