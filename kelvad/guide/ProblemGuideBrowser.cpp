/*
 * Shows the problem guide in a browser window: the page source turns an address into HTML, and the
 * window decides by the kind of a clicked link whether to navigate, pass it to the base class or
 * drop it. OnInitDialog makes the two extra buttons that ArrangeControls later moves. Page look,
 * skin and the stored setting are reached through the host.
 */
#include "kelvad/guide/ProblemGuideBrowser.h"

#include <wx/button.h>

#include "kelvad/guide/ProblemGuideHost.h"
#include "kelvad/guide/ProblemGuideSettings.h"
#include "wxutil/WxText.h"

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

// The window's layout in dialog units: the browser's three controls and the two buttons at
// the top right.
const SBrowserResource kGuideResource{wxSize(432, 304), wxRect(2, 2, 18, 14), wxRect(31, 2, 18, 14),
                                      wxRect(2, 23, 428, 279), "Troubleshooting"};
// Settings ends at 312 + 60 = 372, 6 units before Close, which ends at 428, 4 units short of the
// 432 wide layout.
const wxRect kSettingsRect(312, 2, 60, 14);
const wxRect kCloseRect(378, 2, 50, 14);

}  // namespace

// The look is asked for on each call, so changed colours show in the next page generated.
std::u16string CProblemGuidePageSource::GenerateHTML(const std::u16string& address) {
    return m_guide.GenerateHTML(address, m_host.GetPageLook());
}

CProblemGuideBrowser::CProblemGuideBrowser(IProblemGuideHost& host)
    : CBrowser(kGuideResource), m_host(host) {}

void CProblemGuideBrowser::OnInitDialog() {
    CBrowser::OnInitDialog();
    const wxRect settings = DialogRect(kSettingsRect);
    m_settings = new wxButton(this, kSettingsButtonId,
                              text(u"CProbelemGuide.SettingsButton", u"&Settings..."),
                              settings.GetPosition(), settings.GetSize());
    const wxRect close = DialogRect(kCloseRect);
    m_close = new wxButton(this, kCloseButtonId, text(u"Global.CloseButton", u"&Close"),
                           close.GetPosition(), close.GetSize());
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSettings(); }, kSettingsButtonId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, kCloseButtonId);
    // A close that can be vetoed becomes a hide; a forced one goes on to the default handling.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            Hide();
        } else {
            event.Skip();
        }
    });
    // Skinned last, when both new buttons are already children of the window.
    m_host.SkinWindow(this);
}

// Positions are computed from the layout plus delta, not from the current place, so repeated calls
// do not add up. The buttons are null until OnInitDialog has made them.
void CProblemGuideBrowser::ArrangeControls(const wxSize& delta) {
    CBrowser::ArrangeControls(delta);
    // The two buttons keep their distance to the right edge and their place at the top.
    if (m_settings != nullptr) {
        m_settings->Move(DialogRect(kSettingsRect).GetPosition() + wxPoint(delta.x, 0));
        m_close->Move(DialogRect(kCloseRect).GetPosition() + wxPoint(delta.x, 0));
    }
}

void CProblemGuideBrowser::OnLinkClicked(const std::string& target) {
    const SProblemGuideLink link =
        CProblemGuide::ClassifyLink(vanto::String::fromUTF8Bytes(target).toStdU16String());
    switch (link.kind) {
        case SProblemGuideLink::EKind::kPostCommand:
        case SProblemGuideLink::EKind::kOpenExternal:
            CBrowser::OnLinkClicked(target);
            break;
        case SProblemGuideLink::EKind::kIgnore:
            break;
        case SProblemGuideLink::EKind::kNavigate:
            Navigate(vanto::String::fromUTF8Bytes(target).toStdU16String());
            break;
    }
}

void CProblemGuideBrowser::OnSettings() {
    CProblemGuideSettings settings(this, m_host);
    settings.ShowModal();
}
