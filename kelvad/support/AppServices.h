#pragma once
// What the support services ask of the application object. The application implements
// IAppServices and registers itself with setAppServices when it is constructed; tests register
// a fake.

#include <string>
#include <vector>

class CSessionReport;

// The problem-report form of the run report: where it is sent and how, and a preset title.
struct ReportSettings {
    std::u16string action;
    std::u16string encoding = u"application/x-www-form-urlencoded";
    std::u16string title;
};

// One language file that the language manager has loaded.
struct LanguageFileFacts {
    std::u16string uri;
    std::u16string appName;
    std::u16string appVersion;
    // Language code, "-", country code.
    std::u16string language;
};

// The application's side of the support services. Texts are UTF-16; folders end with a
// separator. Called from the GUI thread, except GetSessionReport (any thread).
class IAppServices {
public:
    virtual ~IAppServices() = default;

    // The application's one report, which lives as long as the application.
    virtual CSessionReport* GetSessionReport() = 0;
    virtual std::u16string GetAppName() = 0;
    virtual std::u16string GetCompanyName() = 0;
    virtual std::u16string GetShortVersion() = 0;
    virtual std::u16string GetLongVersion() = 0;
    // The product code, the application's name when none is configured.
    virtual std::u16string GetProductCode() = 0;
    // Language code, "-", country code of the user interface.
    virtual std::u16string GetLanguageIsoCode() = 0;
    virtual std::u16string GetAppFolder() = 0;
    // stored: the stored parent of the temporary folder instead of the folder in use.
    virtual std::u16string GetTempFolder(bool stored) = 0;
    virtual std::u16string GetInitialProjectFolder() = 0;
    virtual ReportSettings GetReportSettings() = 0;
    // The application's placeholders (%APPNAME%, %APP%, %IMPORTANTDTCS%, ...) replaced; flags -1
    // replaces every kind.
    virtual std::u16string ExpandString(const std::u16string& text, int flags) = 0;
    // The loaded language files; may raise when they cannot be listed.
    virtual std::vector<LanguageFileFacts> GetLoadedLanguageFiles() = 0;
};

// The registered application, null before one registers.
IAppServices* getAppServices();
// Registers the application (null unregisters); not synchronised: done before other threads
// start and after they end.
void setAppServices(IAppServices* services);

// The application's expansion of placeholders; the text unchanged without an application.
std::u16string expandString(const std::u16string& text, int flags);
