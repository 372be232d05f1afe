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

    // The folder of the program's resources (skins, language files, data), ending with "/".
    virtual std::u16string GetResourceFolder() = 0;
    // The images folder of the current skin; empty without a skin manager.
    virtual std::u16string GetSkinFolder() = 0;
    // The images folder of the first installed skin, or the default skin's images folder.
    virtual std::u16string GetDefaultSkinImagesFolder() = 0;
    // The folder of the current skin, with the same fallback.
    virtual std::u16string GetCurrentSkinFolder() = 0;
    // The application's key below the current user's registry root ("\" separated).
    virtual std::u16string GetRegistryKey() = 0;

    // Settings of the application: sections and entries are case-insensitive.
    virtual std::u16string GetProfileString(const std::u16string& section,
                                            const std::u16string& entry,
                                            const std::u16string& defaultValue) = 0;
    virtual bool WriteProfileString(const std::u16string& section, const std::u16string& entry,
                                    const std::u16string& value) = 0;
    virtual int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                              int defaultValue) = 0;
    virtual bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                                 int value) = 0;

    // The application's message box without caption (Win32 style bits); answers the button.
    // GUI thread only.
    virtual int ShowMessageNoCaption(const std::u16string& text, unsigned style) = 0;
};

// Styles of ShowMessageNoCaption.
inline constexpr unsigned kMessageIconError = 0x10;
inline constexpr unsigned kMessageIconInformation = 0x40;

// The registered application, null before one registers.
IAppServices* getAppServices();
// Registers the application (null unregisters); not synchronised: done before other threads
// start and after they end.
void setAppServices(IAppServices* services);

// The application's expansion of placeholders; the text unchanged without an application.
std::u16string expandString(const std::u16string& text, int flags);
