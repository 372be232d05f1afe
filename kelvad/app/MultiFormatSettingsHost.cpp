/*
 * Answers what the conversion settings ask by passing each call on to the application, the
 * localizer or the audio encoders. The host stores nothing but the reference to the application,
 * which must outlive it. Most of the code converts text: the settings speak std::u16string, the
 * application vanto::String, and the message box wxString.
 */
#include "kelvad/app/MultiFormatSettingsHost.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/audio/WriterEncoders.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

const vanto::String kSection(u"MultiOutFormatEx");

vanto::String copyOf(const std::u16string& text) {
    // The text is handed over by pointer without its length, so it ends at the first null
    // character.
    return vanto::String::copyOf(text.c_str());
}

}  // namespace

std::int32_t CAppMultiFormatSettingsHost::GetProfileInt(const std::u16string& name,
                                                        std::int32_t defaultValue) {
    return m_app.GetSettings().GetProjectProfileInt(kSection, copyOf(name), defaultValue);
}

void CAppMultiFormatSettingsHost::WriteProfileInt(const std::u16string& name, std::int32_t value) {
    // Reading and writing must name the same section, or a stored value would not be found again.
    m_app.GetSettings().WriteProjectProfileInt(kSection, copyOf(name), value);
}

std::u16string CAppMultiFormatSettingsHost::Localized(const std::u16string& key,
                                                      const std::u16string& english) {
    return vanto::lookupText(copyOf(key), copyOf(english)).toStdU16String();
}

std::u16string CAppMultiFormatSettingsHost::ExpandPlaceholders(const std::u16string& text) {
    return m_app.ExpandString(copyOf(text)).toStdU16String();
}

void CAppMultiFormatSettingsHost::ShowInformation(const std::u16string& text) {
    m_app.ShowMessageNoCaption(wxutil::toWxString(copyOf(text)),
                               CKelvadApp::kMbOk | CKelvadApp::kMbIconInformation);
}

std::u16string CAppMultiFormatSettingsHost::DecodableAudioFilter() {
    return m_app.GetAudioFileFilter(true, true).toStdU16String();
}

std::u16string CAppMultiFormatSettingsHost::DecodableAudioExtensions() {
    return m_app.GetAudioExtensionList(false).toStdU16String();
}

bool CAppMultiFormatSettingsHost::IsWmaWriterAvailable() {
    return isWmaWriterAvailable();
}

// Hands out a reference to the shared catalogue, so callers see the same object.
const Mp3Catalogue& CAppMultiFormatSettingsHost::Mp3Formats() {
    return processMp3Catalogue();
}
