/*
 * Builds the about dialog in two stages: the constructor loads the pictures, and Create makes the
 * window and fills it through OnInitDialog. ShowModal calls Create itself when the caller has not
 * done so. Afterwards the dialog lives by its events: painting goes through an offscreen surface,
 * a new size drops the overlay, and a click on a link hands its text to the host's desktop opener.
 */
#include "kelvad/about/AboutBox.h"

#include <wx/settings.h>

#include "kelvad/about/AboutLinks.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/textviews/MyRichEditCtrl.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

// The dialog's template: its size and its two controls, in dialog units.
const wxSize kTemplateSize(428, 341);
const wxPoint kTextPosition(4, 66);
const wxSize kTextSize(418, 244);
const wxPoint kOkPosition(169, 320);
const wxSize kOkSize(76, 14);
constexpr int kTextId = 1001;

std::u16string localized(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

wxString toWx(const std::u16string& text) {
    // The converter reads bytes, so the length is given in bytes: five UTF-16 units make ten.
    return wxString(reinterpret_cast<const char*>(text.data()), wxMBConvUTF16(),
                    text.size() * sizeof(char16_t));
}

}  // namespace

CAboutBox::CAboutBox(wxWindow* parent, IAboutBoxHost& host) : m_host(host), m_parent(parent) {
    // LoadImages is virtual, but during construction this class's own version runs, not an
    // override in a derived class.
    LoadImages();
}

CAboutBox::~CAboutBox() = default;

bool CAboutBox::Create() {
    // With this style wx does not erase the background separately before the paint handler runs,
    // which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxDialog::Create(m_parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)) {
        return false;
    }
    return OnInitDialog();
}

int CAboutBox::ShowModal() {
    // A window already made by Create is used as it is, so its controls are not made twice. A
    // failed creation ends like a cancelled dialog.
    if (!GetHandle() && !Create()) {
        return wxID_CANCEL;
    }
    return wxDialog::ShowModal();
}

bool CAboutBox::OnInitDialog() {
    // One font for the dialog and every control; the template's units follow it.
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetFont(font);
    SetClientSize(ConvertDialogToPixels(kTemplateSize));
    m_text = new CMyRichEditCtrl(this, kTextId, ConvertDialogToPixels(kTextPosition),
                                 ConvertDialogToPixels(kTextSize));
    m_ok = new wxButton(this, wxID_OK, wxEmptyString, ConvertDialogToPixels(kOkPosition),
                        ConvertDialogToPixels(kOkSize));
    m_ok->SetDefault();
    for (wxWindow* child : GetChildren()) {
        child->SetFont(font);
    }

    std::u16string title = localized("CAboutBox.Title", "About %APPNAME%...");
    const std::u16string name = u"%APPNAME%";
    for (std::size_t at = title.find(name); at != std::u16string::npos;
         at = title.find(name, at + 1)) {
        // The search can go on inside the new text, because "%LONGAPPNAME%" does not contain
        // "%APPNAME%"; the loop therefore ends. The exchange must come before expandString, which
        // gets the title with the long name's placeholder.
        title.replace(at, name.size(), u"%LONGAPPNAME%");
    }
    title = expandString(title, -1);

    m_text->SetBackgroundColour(*wxWHITE);
    m_text->SetAutoUrlDetect(true);
    // The about text is read here once, so SetAboutText has to be called before Create or
    // ShowModal to have an effect.
    m_shownRtf = MakeSevenBit(MakeRtf(m_aboutText));
    m_text->SetRTF(m_shownRtf);
    m_text->Bind(wxEVT_TEXT_URL, &CAboutBox::OnLink, this);

    SetTitle(toWx(title));
    m_ok->SetLabel(toWx(localized("Global.OkButton", "&OK")));
    m_host.SkinControls(*m_ok);
    m_host.SkinControls(*m_text);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        paintOffscreen(*this,
                       [this](vanto::gui::win32::CDIBDraw& surface) { PaintBackground(surface); });
    });
    Bind(wxEVT_SIZE, &CAboutBox::OnSize, this);
    m_ok->SetFocus();
    CentreOnScreen();
    return true;
}

void CAboutBox::OnSize(wxSizeEvent& event) {
    event.Skip();
    // A minimised window keeps its overlay, as its size then says nothing about the area to paint.
    if (!IsIconized()) {
        m_overlay = nullptr;
        Refresh();
    }
}

void CAboutBox::OnLink(wxTextUrlEvent& event) {
    // The control sends this event for mouse moves and presses over a link too; only the release
    // of the left button opens it.
    if (!event.GetMouseEvent().LeftUp()) {
        event.Skip();
        return;
    }
    const wxString link = m_text->GetRange(event.GetURLStart(), event.GetURLEnd() + 1);
    const wxScopedCharTypeBuffer<char> utf16 = link.mb_str(wxMBConvUTF16());
    // The buffer's length counts bytes, so it is divided by the size of a UTF-16 unit, the reverse
    // of toWx.
    const std::u16string text(reinterpret_cast<const char16_t*>(utf16.data()),
                              utf16.length() / sizeof(char16_t));
    // A refused link or an opener that fails is not reported.
    openAboutLink(text, m_host.GetDesktopOpener());
}
