// The main program's about box: its text from the product's facts, the maker's web address and
// the credits, and the box itself over the application's about-box host.
#include <wx/window.h>

#include "common/dialog/wx/AboutDialog.h"
#include "kelvad/about/AboutBox.h"
#include "kelvad/about/AboutBoxText.h"
#include "kelvad/app/AboutBoxHostBridge.h"
#include "kelvad/app/KelvadApp.h"

namespace {

constexpr char16_t kMakerWebAddressEntry[] = u"CompanyWebAddress";
constexpr char16_t kCopyrightPlaceholder[] = u"%COPYRIGHTYEARCOMPANY%";
constexpr char16_t kCopyrightNotice[] = u"Copyright &copy; 2017 %COMPANY%";

// The setting's text as character data of the about markup: a "&" of a query or a "<" typed
// into the setting stays text instead of breaking the markup.
std::u16string escapedMarkupText(const std::u16string& text) {
    std::u16string out;
    for (const char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

vanto::String CKelvadApp::GetAboutText() {
    const vanto::String makerDefault =
        vanto::String::fromUTF8(common::dialog::wx::CAboutDialog::kMakerUrl);
    std::u16string makerAddress =
        GetProfileString(vanto::String(u"General"), vanto::String(kMakerWebAddressEntry),
                         makerDefault)
            .toStdU16String();
    if (makerAddress.empty()) {
        makerAddress = makerDefault.toStdU16String();
    }
    std::u16string text = buildAboutXml(escapedMarkupText(makerAddress));
    const std::u16string placeholder(kCopyrightPlaceholder);
    for (std::size_t at; (at = text.find(placeholder)) != std::u16string::npos;) {
        text.replace(at, placeholder.size(), kCopyrightNotice);
    }
    text += GetCreditsText().toStdU16String();
    return ExpandString(vanto::String(text.data(), static_cast<std::int32_t>(text.size())), -1);
}

void CKelvadApp::ShowAboutBox(wxWindow* parent) {
    CKelvadAboutBoxHost host(*this);
    CAboutBox box(parent, host);
    box.SetAboutText(GetAboutText().toStdU16String());
    box.ShowModal();
}
