/*
 * A modal dialog that counts down and ends with wxID_OK when the time runs out or the shut-down
 * button is pressed, and with wxID_CANCEL when cancelled. OnInitDialog reads the "shutdowndialog"
 * section of the skin, hands it to the countdown control through Init and then starts its timer.
 * Ticks repaint the control and end the dialog, while the remaining time comes from the clock.
 * InstallShutDownDialog registers the factory that turns the dialog's result into a bool for the
 * application.
 */
#include "kelvad/taskpages/ShutDownDlg.h"

#include <tinyxml.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinXml.h"
#include "wxutil/WxText.h"

namespace {

// The template's places in dialog units.
constexpr dialogs::SUnitRect kDialog{0, 0, 379, 221};
constexpr dialogs::SUnitRect kShutDownButton{216, 203, 77, 14};
constexpr dialogs::SUnitRect kCancelButton{298, 203, 77, 14};
constexpr dialogs::SUnitRect kHeader{0, 0, 379, 30};
constexpr dialogs::SUnitRect kDescription{6, 35, 366, 25};
// The position is provisional, as OnInitDialog centres the control. The size stays in use when the
// skin has no usable background.
constexpr dialogs::SUnitRect kCountDown{101, 87, 128, 66};

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// Red sits in the low byte, so 0x0000FF is pure red; the mask clears the unused top byte.
wxColour colourOf(std::uint32_t bgr) {
    return wxColour(static_cast<unsigned long>(bgr & 0x00FFFFFF));
}

std::shared_ptr<wxBitmap> loadBackground(const TiXmlElement& section, const std::string& folder) {
    const TiXmlElement* const background = section.FirstChildElement("background");
    const TiXmlElement* const file =
        background != nullptr ? background->FirstChildElement("file") : nullptr;
    const vanto::String uri = file != nullptr ? textAttribute(*file, "uri") : vanto::String();
    // Also protects the front() call below, which needs at least one character.
    if (uri.isNull() || uri.isEmpty()) {
        return nullptr;
    }
    // A leading '/' marks an absolute path; other values are appended to the folder, so "bg.png"
    // with "/skins/a/" gives "/skins/a/bg.png". The folder must end in '/'.
    const std::string path =
        uri.toStdString().front() == '/' ? uri.toStdString() : folder + uri.toStdString();
    return std::shared_ptr<wxBitmap>(
        loadWxBitmapFromSkinPath(vanto::String::fromUTF8Bytes(path), true));
}

// The bitmap drawn into the rectangle, scaled when its size differs.
void drawInto(wxDC& dc, const wxBitmap& bitmap, const wxRect& rect) {
    // Painting relies on this: a skin without a header picture leaves an invalid bitmap, which is
    // passed in unchecked. Scaling also needs a positive width and height.
    if (!bitmap.IsOk() || rect.IsEmpty()) {
        return;
    }
    if (bitmap.GetSize() == rect.GetSize()) {
        dc.DrawBitmap(bitmap, rect.GetPosition(), true);
        return;
    }
    const wxImage scaled =
        bitmap.ConvertToImage().Scale(rect.width, rect.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(scaled), rect.GetPosition(), true);
}

wxBitmap skinBitmap(const char16_t* name) {
    const std::unique_ptr<wxBitmap> bitmap(loadSkinWxBitmap(vanto::String(name)));
    return bitmap ? *bitmap : wxBitmap();
}

}  // namespace

// Starts from the defaults of SShutDownSkin and overwrites what the skin supplies. Empty text, XML
// that does not parse and a missing section all return the defaults. The element pointers belong
// to the local document, so nothing may keep them beyond this call.
SShutDownSkin readShutDownSkin(const std::string& skinText, const std::string& skinFolder) {
    SShutDownSkin skin;
    if (skinText.empty()) {
        return skin;
    }
    TiXmlDocument document;
    document.Parse(skinText.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* const root = document.Error() ? nullptr : document.RootElement();
    const TiXmlElement* const section =
        root != nullptr ? root->FirstChildElement("shutdowndialog") : nullptr;
    if (section == nullptr) {
        return skin;
    }
    if (const TiXmlElement* const timeout = section->FirstChildElement("timeout")) {
        skin.timeout = intAttribute(*timeout, "value", skin.timeout);
    }
    skin.background = loadBackground(*section, skinFolder);
    vanto::String face = vanto::String::fromUTF8Bytes(skin.fontFace);
    readSkinFontElement(*section, "timeoutfont", face, skin.fontSize, skin.colour, skin.bold,
                        skin.italic, skin.underline, "#FF0000");
    // The font reader works on a vanto::String, so the face has to be copied back or the skin's
    // choice would be lost.
    skin.fontFace = face.toStdString();
    return skin;
}

// At least two digits, and no negative numbers when a tick comes late: 7 gives "07", 120 gives
// "120" and -1 gives "00".
wxString countDownText(std::int32_t seconds) {
    return wxString::Format("%02d", std::max(seconds, 0));
}

// -- The countdown --

CShutDownDlg::CCountDownCtrl::CCountDownCtrl(CShutDownDlg& owner)
    : m_owner(owner), m_timer(this, kIdCountDownTimer) {
    // Set because OnPaint uses wxAutoBufferedPaintDC, which requires this style, and it keeps the
    // system from erasing the background between ticks.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(&owner, kIdCountDown, dialogs::positionOf(owner, kCountDown),
           dialogs::sizeOf(owner, kCountDown), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); }, kIdCountDownTimer);
}

CShutDownDlg::CCountDownCtrl::~CCountDownCtrl() {
    m_timer.Stop();
}

// Must run before Start, since it sets the timeout and the moment the countdown is measured from.
// Returns the size the control should take: the background picture's own, else the template's.
wxSize CShutDownDlg::CCountDownCtrl::Init(const SShutDownSkin& skin) {
    m_timeout = skin.timeout;
    m_background = skin.background;
    // The skin's face where this system has it, else the default GUI font's, at the skin's
    // height in pixels.
    m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxString face = wxString::FromUTF8(skin.fontFace);
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) {
        m_font.SetFaceName(face);
    }
    // Width 0 lets the system choose a width to suit the height; the lower bound of 1 keeps the
    // height positive.
    m_font.SetPixelSize(wxSize(0, std::max(skin.fontSize, 1)));
    m_font.SetWeight(skin.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_font.SetStyle(skin.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    m_font.SetUnderlined(skin.underline);
    m_textColour = colourOf(skin.colour);
    m_start = Clock::now();
    return m_background && m_background->IsOk() ? m_background->GetSize()
                                                : dialogs::sizeOf(m_owner, kCountDown);
}

void CShutDownDlg::CCountDownCtrl::Start() {
    m_timer.Start(kTickMs);
}

// Measured from m_start rather than by counting ticks, so late or lost timer events do not stretch
// the countdown. Only whole seconds are taken off: with a timeout of 30, 1999 ms leaves 29 and
// 30000 ms leaves 0.
std::int32_t CShutDownDlg::CCountDownCtrl::GetRemaining() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count();
    return m_timeout - static_cast<std::int32_t>(elapsed / 1000);
}

void CShutDownDlg::CCountDownCtrl::OnTick() {
    // Tested with <= because a delayed tick can arrive after zero has passed. The timer stops
    // first so that no further tick ends the dialog again, and EndModal may be called only while
    // the dialog is modal.
    if (GetRemaining() <= 0) {
        m_timer.Stop();
        if (m_owner.IsModal()) {
            m_owner.EndModal(wxID_OK);
        }
    }
    Refresh(false);
}

void CShutDownDlg::CCountDownCtrl::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect client(GetClientSize());
    // The dialog's colour is laid down first, as the picture may be absent or partly transparent.
    dc.SetBackground(wxBrush(m_owner.GetBackgroundColour()));
    dc.Clear();
    if (m_background) {
        drawInto(dc, *m_background, client);
    }
    dc.SetFont(m_font);
    dc.SetTextForeground(m_textColour);
    dc.DrawLabel(GetText(), client, wxALIGN_CENTRE);
}

// -- The dialog --

CShutDownDlg::CShutDownDlg(CKelvadApp& app, wxWindow* parent)
    : CShutDownDlg(app, parent, app.GetCurrentSkinString()) {}

CShutDownDlg::CShutDownDlg(CKelvadApp& app, wxWindow* parent, std::string skinText)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_app(app),
      m_skinText(std::move(skinText)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    dialogs::prepareMessageDialog(*this, kDialog.width, kDialog.height);
    m_shutDown =
        new wxButton(this, kIdShutDownNow, wxString(), dialogs::positionOf(*this, kShutDownButton),
                     dialogs::sizeOf(*this, kShutDownButton));
    m_cancel =
        new wxButton(this, wxID_CANCEL, wxString(), dialogs::positionOf(*this, kCancelButton),
                     dialogs::sizeOf(*this, kCancelButton));
    m_countDown = new CCountDownCtrl(*this);
    m_shutDown->SetDefault();
    m_shutDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    // This event comes when the dialog is about to be shown, so texts, skin and countdown are set
    // up then and no time runs off between construction and display.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

// Takes only the place and height from the template; the width follows the client area so that the
// strip reaches both edges.
wxRect CShutDownDlg::HeaderRect() {
    return wxRect(dialogs::positionOf(*this, kHeader),
                  wxSize(GetClientSize().x, dialogs::sizeOf(*this, kHeader).y));
}

wxRect CShutDownDlg::DescriptionRect() {
    return wxRect(dialogs::positionOf(*this, kDescription), dialogs::sizeOf(*this, kDescription));
}

void CShutDownDlg::OnInitDialog() {
    SetTitle(localized(u"CShutDownDlg.Title", u"Shutting down..."));
    m_description = localized(u"CShutDownDlg.Description", u"Your system will be shut down in:");
    m_cancel->SetLabel(localized(u"Global.CancelButton", u"&Cancel"));
    m_shutDown->SetLabel(localized(u"CShutDownDlg.ShutdownButton", u"Shut Down Now"));
    m_headerBackground = skinBitmap(u"pagebar_background");
    m_headerOverlay = skinBitmap(u"pagebar_rightoverlay");
    dialogs::skinDialogControls(*this);

    std::string folder = m_app.GetCurrentSkinFolder().toStdString();
    // loadBackground joins folder and file name directly, so the separator is added here.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const wxSize size = m_countDown->Init(readShutDownSkin(m_skinText, folder));
    // Centred across the dialog and in the room below the header strip.
    const wxSize client = GetClientSize();
    // With a client area of 760 x 440, a header of 60 and a control of 200 x 100, the control
    // lands at x = 280 and y = 60 + 280 / 2 = 200.
    const int header = HeaderRect().height;
    m_countDown->SetSize(
        wxRect(wxPoint((client.x - size.x) / 2, header + (client.y - header - size.y) / 2), size));
    m_countDown->Start();
    dialogs::centreDialog(*this);
    m_shutDown->SetFocus();
}

void CShutDownDlg::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect header = HeaderRect();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    drawInto(dc, m_headerBackground, header);
    if (m_headerOverlay.IsOk()) {
        // The overlay keeps its proportions at the strip's height, at the strip's right end.
        const wxSize own = m_headerOverlay.GetSize();
        // An overlay of 400 x 50 on a strip 30 high becomes 240 wide. GetRight is the last pixel
        // inside the strip, hence the + 1 below: in a strip 800 wide the overlay starts at 560.
        const int width = own.y > 0 ? own.x * header.height / own.y : own.x;
        drawInto(dc, m_headerOverlay,
                 wxRect(header.GetRight() + 1 - width, header.y, width, header.height));
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawLabel(m_description, DescriptionRect(), wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
}

// The factory answers true for both the button and an expired countdown, and false for a cancel.
// It blocks in ShowModal until then, with the dialog living on the stack.
void InstallShutDownDialog(CKelvadApp& app) {
    app.SetShutDownDialogFactory([](CKelvadApp& owner) {
        CShutDownDlg dialog(owner, nullptr);
        return dialog.ShowModal() == wxID_OK;
    });
}
