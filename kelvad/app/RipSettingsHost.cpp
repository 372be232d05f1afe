/*
 * Answers the rip settings' requests by passing them on to the application object, the text
 * look-up or a system helper, and keeps no state but the application reference. Values are not
 * cached here, so a read after a write goes back to the application's settings. Texts arrive and
 * leave as std::u16string and cross into vanto strings, and for the message box on into a
 * wxString, on the way.
 */
#include "kelvad/app/RipSettingsHost.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/rip/RipNaming.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// Passes only a pointer on, so the text ends at its first null character.
vanto::String copyOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

}  // namespace

std::int32_t CAppRipSettingsHost::GetProfileInt(const std::u16string& section,
                                                const std::u16string& key,
                                                std::int32_t defaultValue) {
    // The default travels along with the request, so the choice between it and a stored value is
    // made in the settings object, not here.
    return m_app.GetSettings().GetProjectProfileInt(copyOf(section), copyOf(key), defaultValue);
}

std::u16string CAppRipSettingsHost::GetProfileString(const std::u16string& section,
                                                     const std::u16string& key,
                                                     const std::u16string& defaultValue) {
    return m_app.GetSettings()
        .GetProjectProfileString(copyOf(section), copyOf(key), copyOf(defaultValue))
        .toStdU16String();
}

void CAppRipSettingsHost::WriteProfileInt(const std::u16string& section, const std::u16string& key,
                                          std::int32_t value) {
    m_app.GetSettings().WriteProjectProfileInt(copyOf(section), copyOf(key), value);
}

void CAppRipSettingsHost::WriteProfileString(const std::u16string& section,
                                             const std::u16string& key,
                                             const std::u16string& value) {
    m_app.GetSettings().WriteProjectProfileString(copyOf(section), copyOf(key), copyOf(value));
}

std::u16string CAppRipSettingsHost::Localized(const std::u16string& key,
                                              const std::u16string& english) {
    return vanto::lookupText(copyOf(key), copyOf(english)).toStdU16String();
}

std::u16string CAppRipSettingsHost::ExpandPlaceholders(const std::u16string& text) {
    return m_app.ExpandString(copyOf(text)).toStdU16String();
}

void CAppRipSettingsHost::ShowError(const std::u16string& text) {
    // The text is shown as given, so the caller localizes and expands it beforehand. The box has
    // only an OK button, and its result is dropped.
    m_app.ShowMessageNoCaption(wxutil::toWxString(copyOf(text)),
                               CKelvadApp::kMbOk | CKelvadApp::kMbIconError);
}

bool CAppRipSettingsHost::IsFeatureEnabled(std::uint32_t feature) {
    return m_app.IsFeatureEnabled(feature);
}

bool CAppRipSettingsHost::IsWmaWriterAvailable() {
    // This free function differs from the member only in the case of its first letter; with a
    // capital the method would call itself without end.
    return isWmaWriterAvailable();
}

const Mp3Catalogue& CAppRipSettingsHost::Mp3Formats() {
    return processMp3Catalogue();
}

std::u16string CAppRipSettingsHost::MusicFolder() {
    return xdgMusicFolder();
}
