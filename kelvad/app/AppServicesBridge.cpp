#include "kelvad/app/AppServicesBridge.h"

#include <future>
#include <string>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/support/LanguageFacts.h"
#include "kelvad/support/PathManager.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"
#include "zub_lang/LanguageManager.h"

namespace {

// The maker's name as the settings key spells it.
constexpr const char* kCompanyName = "Quilmont";
// The language the program speaks before its language start has chosen one.
constexpr const char16_t* kFallbackLanguage = u"en-US";

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

vanto::String text(const std::u16string& value) {
    return vanto::String(value.c_str(), static_cast<std::int32_t>(value.size()));
}

// "18.0.0.12" gives "18.0": the version up to its second dot.
std::string shortVersion(const std::string& version) {
    const std::size_t first = version.find('.');
    if (first == std::string::npos) {
        return version;
    }
    return version.substr(0, version.find('.', first + 1));
}

}  // namespace

CSessionReport* CKelvadAppServices::GetSessionReport() {
    return &m_app.GetSessionReport();
}

std::u16string CKelvadAppServices::GetAppName() {
    return utf16(m_app.GetProductName());
}

std::u16string CKelvadAppServices::GetCompanyName() {
    return utf16(kCompanyName);
}

// The starter reads the installed version when it starts; before that the built one counts.
std::string CKelvadAppServices::Version() const {
    const std::string& version = m_app.GetVersion();
    return version.empty() ? std::string(CKelvadApp::kDefaultVersion) : version;
}

std::u16string CKelvadAppServices::GetShortVersion() {
    return utf16(shortVersion(Version()));
}

std::u16string CKelvadAppServices::GetLongVersion() {
    return utf16(Version());
}

std::u16string CKelvadAppServices::GetProductCode() {
    const std::string& code = m_app.GetProductCode();
    return utf16(code.empty() ? m_app.GetProductName() : code);
}

std::u16string CKelvadAppServices::GetLanguageIsoCode() {
    try {
        return utf16(m_app.GetLanguageTag());
    } catch (const std::future_error&) {
        // Before the language start or after its release.
        return kFallbackLanguage;
    }
}

std::u16string CKelvadAppServices::GetAppFolder() {
    return utf16(m_app.GetAppFolder());
}

std::u16string CKelvadAppServices::GetTempFolder(bool stored) {
    if (CPathManager* const paths = m_app.GetPathManager()) {
        if (stored) {
            return paths->GetCachingFolderSetting();
        }
        const std::u16string folder = paths->GetTempFolder();
        if (!folder.empty()) {
            return folder;
        }
    }
    return utf16(m_app.GetCachingFolder(stored));
}

std::u16string CKelvadAppServices::GetInitialProjectFolder() {
    return m_app.GetSettings().GetInitialProjectDirectory().toStdU16String();
}

ReportSettings CKelvadAppServices::GetReportSettings() {
    const AppInfo& info = m_app.GetAppInfo();
    ReportSettings settings;
    settings.action = utf16(info.reportUrl);
    if (!info.reportContentType.empty()) {
        settings.encoding = utf16(info.reportContentType);
    }
    settings.title = utf16(info.problemReportTitle);
    return settings;
}

std::u16string CKelvadAppServices::ExpandString(const std::u16string& value, int) {
    return m_app.ExpandString(text(value), -1).toStdU16String();
}

std::vector<LanguageFileFacts> CKelvadAppServices::GetLoadedLanguageFiles() {
    return loadedLanguageFileFacts(*vanto::globalObject<zub_lang::CLanguageManager>());
}

std::u16string CKelvadAppServices::GetResourceFolder() {
    return utf16(m_app.GetResourceFolder());
}

std::u16string CKelvadAppServices::GetSkinFolder() {
    return m_app.GetSkinImagesFolder().toStdU16String();
}

std::u16string CKelvadAppServices::GetDefaultSkinImagesFolder() {
    return m_app.GetDefaultSkinImagesFolder().toStdU16String();
}

std::u16string CKelvadAppServices::GetCurrentSkinFolder() {
    return m_app.GetCurrentSkinFolder().toStdU16String();
}

std::u16string CKelvadAppServices::GetRegistryKey() {
    const std::string& key = m_app.GetAppInfo().registryKey;
    return utf16(key.empty() ? std::string(CKelvadApp::kRegistryKey) : key);
}

std::u16string CKelvadAppServices::GetProfileString(const std::u16string& section,
                                                    const std::u16string& entry,
                                                    const std::u16string& defaultValue) {
    return m_app.GetProfileString(text(section), text(entry), text(defaultValue)).toStdU16String();
}

bool CKelvadAppServices::WriteProfileString(const std::u16string& section,
                                            const std::u16string& entry,
                                            const std::u16string& value) {
    return m_app.WriteProfileString(text(section), text(entry), text(value));
}

int CKelvadAppServices::GetProfileInt(const std::u16string& section, const std::u16string& entry,
                                      int defaultValue) {
    return m_app.GetProfileInt(text(section), text(entry), defaultValue);
}

bool CKelvadAppServices::WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                                         int value) {
    return m_app.WriteProfileInt(text(section), text(entry), value);
}

int CKelvadAppServices::ShowMessageNoCaption(const std::u16string& message, unsigned style) {
    return m_app.ShowMessageNoCaption(wxutil::toWxString(text(message)), style);
}
