/*
 * Shows generated pages in an HTML control inside a dialog and keeps the history, the buttons and
 * the page in step. Create builds the controls and calls OnInitDialog, which makes the HTML
 * control; before that there is nothing to render into. Navigate, OnBack and OnForward change the
 * history first, then refresh the buttons, then call Render, which reads the current address from
 * the history. A clicked link comes in through OnLink and leaves as a queued command, an opened
 * web address or a new Navigate.
 */
#include "kelvad/browser/Browser.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/settings.h>

#include "kelvad/controls/IconButton.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/minihtml/WebLinks.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/core/String.h"

namespace {

// The skin's icon of the name, or the desktop theme's when the skin has none.
wxIcon buttonIcon(const std::u16string& name, const wxArtID& fallback, const wxWindow& window) {
    if (const vanto::P<vanto::gui::IImage> image = skinlookup::skinImage(name)) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(toWxImage(*image)));
        // An image that gives no usable icon falls through to the theme's art as well.
        if (icon.IsOk()) {
            return icon;
        }
    }
    return wxArtProvider::GetIcon(fallback, wxART_BUTTON, window.FromDIP(wxSize(16, 16)));
}

// Without services or a report the text is dropped silently.
void reportError(const std::u16string& text) {
    IAppServices* const services = getAppServices();
    if (CSessionReport* const report =
            services != nullptr ? services->GetSessionReport() : nullptr) {
        report->AddErrorW(text);
    }
}

std::u16string fromUtf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

}  // namespace

CBrowser::CBrowser(const SBrowserResource& resource) : m_resource(resource) {}

// The destroy event may have emptied the pointer already; a second reset does nothing.
CBrowser::~CBrowser() {
    m_htmlControl.reset();
}

bool CBrowser::Create(wxWindow* parent) {
    if (!wxDialog::Create(parent, wxID_ANY, wxString::FromUTF8(m_resource.caption),
                          wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)) {
        return false;
    }
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetClientSize(ConvertDialogToPixels(m_resource.size));
    m_backButton = new CIconButton(this, kBackButtonId, DialogRect(m_resource.back).GetPosition(),
                                   DialogRect(m_resource.back).GetSize());
    m_backButton->SetLabel("&Back");
    m_forwardButton =
        new CIconButton(this, kForwardButtonId, DialogRect(m_resource.forward).GetPosition(),
                        DialogRect(m_resource.forward).GetSize());
    m_forwardButton->SetLabel("&Forward");
    // The HTML area only marks the place of the HTML control.
    m_htmlArea = new wxWindow(this, kHTMLAreaId, DialogRect(m_resource.htmlArea).GetPosition(),
                              DialogRect(m_resource.htmlArea).GetSize());
    m_htmlArea->Hide();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); }, kBackButtonId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnForward(); }, kForwardButtonId);
    Bind(wxEVT_SIZE, &CBrowser::OnSize, this);
    // Destroy events of child windows propagate up to here, so the sender is compared with the
    // dialog. Without that test a dying child would take the HTML control with it.
    Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == this) {
            m_htmlControl.reset();
        }
        event.Skip();
    });
    // Comes last, since it needs both buttons and the hidden area. The call is virtual, so a
    // derived window adds its own controls at this point too.
    OnInitDialog();
    return true;
}

void CBrowser::OnInitDialog() {
    m_backButton->SetIcon(buttonIcon(u"back.png", wxART_GO_BACK, *this));
    m_forwardButton->SetIcon(buttonIcon(u"forward.png", wxART_GO_FORWARD, *this));
    m_htmlControl =
        std::make_unique<tw::minihtml::CHTMLControl>(this, tw::minihtml::kBorderClientEdge);
    m_htmlControl->SetLinkHandler(this);
    m_htmlControl->SetDesktopOpener(m_opener);
    // The client size at this moment is both the smallest size and the zero point for
    // ArrangeControls.
    m_minimumSize = GetClientSize();
    m_htmlControl->SetPosition(m_htmlArea->GetRect());
    m_htmlControl->Show(true);
    m_htmlControl->Layout(-1);
    // Size events arriving earlier would be measured against an unset m_minimumSize, so OnSize
    // ignores them until now.
    m_initialised = true;
    SetMinClientSize(m_minimumSize);
    UpdateButtons();
}

wxRect CBrowser::DialogRect(const wxRect& units) const {
    return wxRect(ConvertDialogToPixels(units.GetPosition()),
                  ConvertDialogToPixels(units.GetSize()));
}

void CBrowser::ArrangeControls(const wxSize& delta) {
    // The buttons keep their place at the top left; the HTML area follows all four edges.
    const wxRect design = DialogRect(m_resource.htmlArea);
    // Computed from the layout and the total growth, not from the present rectangle, so repeated
    // resizing adds up no error. A client area 100 by 50 pixels larger than at first gives an HTML
    // area 100 wider and 50 taller.
    const wxRect area(design.GetPosition(), design.GetSize() + delta);
    m_htmlArea->SetSize(area);
    if (m_htmlControl) {
        m_htmlControl->SetPosition(area);
        m_htmlControl->Layout(-1);
    }
}

void CBrowser::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_initialised) {
        ArrangeControls(GetClientSize() - m_minimumSize);
    }
}

void CBrowser::UpdateButtons() {
    m_backButton->Enable(m_history.CanGoBack());
    m_forwardButton->Enable(m_history.CanGoForward());
}

void CBrowser::Navigate(const std::u16string& address) {
    m_history.Navigate(address);
    UpdateButtons();
    Render();
}

void CBrowser::OnBack() {
    if (m_history.Back()) {
        UpdateButtons();
        Render();
    }
}

void CBrowser::OnForward() {
    if (m_history.Forward()) {
        UpdateButtons();
        Render();
    }
}

// With no generator, no address yet or the control already gone, the page on show stays as it is.
void CBrowser::Render() {
    const std::optional<std::u16string> address = m_history.Current();
    if (m_generator == nullptr || !address || !m_htmlControl) {
        return;
    }
    const std::u16string page = m_generator->GenerateHTML(*address);
    const std::string text =
        vanto::String(page.c_str(), static_cast<std::int32_t>(page.size())).toStdString();
    // A page without an html root and body is refused without a parse error: it is shown
    // empty and not recorded.
    if (!m_htmlControl->SetHTML(text) && !m_htmlControl->GetErrorText().empty()) {
        reportError(u"Error while parsing xml:");
        reportError(fromUtf8(m_htmlControl->GetErrorText()));
        reportError(page);
    }
    m_htmlControl->Layout(-1);
}

void CBrowser::OnLink(tw::minihtml::CHTMLControl&, const std::string& href, const std::string*) {
    // The control's page, and the text of href with it, goes when another page is shown.
    OnLinkClicked(std::string(href));
}

wxWindow* CBrowser::CommandTarget() const {
    if (m_commandTarget != nullptr) {
        return m_commandTarget;
    }
    if (GetParent() != nullptr) {
        return wxGetTopLevelParent(GetParent());
    }
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

void CBrowser::OnLinkClicked(const std::string& target) {
    const SBrowserLink link = ClassifyBrowserLink(target);
    switch (link.kind) {
        case SBrowserLink::EKind::Command:
            if (wxWindow* const window = CommandTarget()) {
                // wxQueueEvent takes ownership of the event, so it is allocated here and not
                // deleted. The handler runs later from the event loop, not inside this call.
                auto* command = new wxCommandEvent(wxEVT_MENU, link.command);
                command->SetEventObject(window);
                wxQueueEvent(window, command);
            }
            break;
        case SBrowserLink::EKind::Web:
            tw::minihtml::OpenWebAddress(target, m_opener);
            break;
        case SBrowserLink::EKind::Page:
            // An empty href also ends here and counts as an ordinary page address.
            Navigate(fromUtf8(target));
            break;
    }
}
