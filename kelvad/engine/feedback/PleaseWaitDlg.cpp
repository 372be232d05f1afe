#include "kelvad/engine/feedback/PleaseWaitDlg.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "graphics/ImagePainter.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/UtilHost.h"
#include "wxutil/WxText.h"

namespace {

// Where the first line starts when the text is not centred, and the space between lines.
constexpr int kTextTop = 10;
constexpr int kLineGap = 2;
// The progress bar's control id.
constexpr wxWindowID kProgressBarId = 1019;
// The background picture's borders that keep their size (left, top, right, bottom); the
// middle stretches.
constexpr int kBackgroundMargins[4] = {0, 61, 60, 0};

wxColour colourOf(std::uint32_t value) {
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

wxBitmap bitmapOf(const vanto::P<vanto::gui::IImage>& image) {
    if (!image) {
        return wxBitmap();
    }
    try {
        return wxBitmap(toWxImage(*image), 32);
    } catch (...) {
        // A picture that cannot be read leaves the plain look.
        return wxBitmap();
    }
}

}  // namespace

CPleaseWaitDlg::CPleaseWaitDlg(std::atomic<bool>* cancelFlag) : m_cancelFlag(cancelFlag) {}

bool CPleaseWaitDlg::Create(wxWindow* parent) {
    if (!wxDialog::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxBORDER_NONE | wxSTAY_ON_TOP)) {
        return false;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The stock GUI font, which the controls made below take over.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    LoadLook();
    SetClientSize(ConvertDialogToPixels(TemplateSize()));
    wxString caption;
    wxutil::lookupWxText(caption, vanto::String("Global.CancelButton"), vanto::String("&Cancel"));
    const wxRect place = CancelButtonRect();
    m_cancel = new wxButton(this, wxID_CANCEL, caption, ConvertDialogToPixels(place.GetPosition()),
                            ConvertDialogToPixels(place.GetSize()));
    m_cancel->Hide();
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
    CreateExtraControls();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    // The controls keep their places: a lone button is not stretched over the window.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { Refresh(); });
    Bind(wxEVT_SET_CURSOR, &CPleaseWaitDlg::OnCursor, this);
    // Escape cancels only what can be cancelled.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && m_cancel->IsShown()) {
            OnCancel();
            return;
        }
        event.Skip();
    });
    CentreOnScreen();
    return true;
}

void CPleaseWaitDlg::LoadLook() {
    IUtilHost* const host = getUtilHost();
    if (host == nullptr) {
        return;
    }
    m_background = bitmapOf(host->LoadSkinImage(u"waitNoWindowBorder", false));
    m_imageHasBorder = m_background.IsOk();
    if (!m_background.IsOk()) {
        m_background = bitmapOf(host->LoadSkinImage(u"wait", true));
    }
    m_textColour = host->GetControlSkinColour(0);
    m_frameColour = host->GetControlSkinColour(1);
}

wxSize CPleaseWaitDlg::TemplateSize() const {
    return wxSize(186, 90);
}

wxRect CPleaseWaitDlg::CancelButtonRect() const {
    return wxRect(65, 69, 50, 14);
}

void CPleaseWaitDlg::SetLines(const wxString& text) {
    m_lines.clear();
    wxStringTokenizer pieces(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (pieces.HasMoreTokens()) {
        m_lines.push_back(pieces.GetNextToken());
    }
    if (GetHandle() != nullptr) {
        Refresh();
    }
}

void CPleaseWaitDlg::ShowCancelButton(bool show) {
    if (m_cancel != nullptr) {
        m_cancel->Show(show);
    }
}

void CPleaseWaitDlg::OnCancel() {
    m_cancelled = true;
    if (m_cancelFlag != nullptr) {
        *m_cancelFlag = true;
    }
    Hide();
}

void CPleaseWaitDlg::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (m_background.IsOk()) {
        graphics::CImagePainterDC painter(dc, wxIMAGE_QUALITY_NORMAL);
        painter.drawNinePatch(wxRect(size), m_background, kBackgroundMargins[0],
                              kBackgroundMargins[1], kBackgroundMargins[2], kBackgroundMargins[3]);
    }
    if (!m_imageHasBorder) {
        // A picture without its own border, or none: the window is framed so that it stands
        // out of what lies below.
        dc.SetPen(wxPen(m_frameColour ? colourOf(*m_frameColour)
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    if (m_lines.empty()) {
        return;
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(m_textColour ? colourOf(*m_textColour)
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    std::vector<int> heights;
    int block = 0;
    for (const wxString& line : m_lines) {
        // An empty line is as high as a line with text.
        const int height = dc.GetTextExtent(line.empty() ? wxString("Ag") : line).y;
        heights.push_back(height);
        block += height + kLineGap;
    }
    int top = m_centreText == 1 ? (size.y - block) / 2 : kTextTop;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const wxRect box(0, top, size.x, heights[i]);
        wxDCClipper clip(dc, box);
        dc.DrawLabel(m_lines[i], box, wxALIGN_CENTRE);
        top += heights[i] + kLineGap;
    }
}

void CPleaseWaitDlg::OnCursor(wxSetCursorEvent& event) {
    // Over the window itself the wait goes on visibly, unless it can be cancelled.
    if (m_cancel == nullptr || !m_cancel->IsShown()) {
        event.SetCursor(wxCursor(wxCURSOR_WAIT));
        return;
    }
    event.Skip();
}

CProgressDlg::CProgressDlg(std::atomic<bool>* cancelFlag) : CPleaseWaitDlg(cancelFlag) {
    SetCenterText(0);
}

wxSize CProgressDlg::TemplateSize() const {
    return wxSize(316, 81);
}

wxRect CProgressDlg::CancelButtonRect() const {
    return wxRect(133, 60, 50, 14);
}

void CProgressDlg::CreateExtraControls() {
    // The plain fill: the engine's progress moves it, no marquee runs.
    m_bar = new CProgressCtrlEx(this, kProgressBarId, ConvertDialogToPixels(wxPoint(7, 36)),
                                ConvertDialogToPixels(wxSize(302, 14)));
    m_bar->SetMode(0);
    m_bar->SetRange(0, 100);
    m_bar->SetPos(m_lastPercent);
    m_bar->StartAnimation();
    Bind(EVT_WINDOW_MESSAGE, &CProgressDlg::OnWindowMessage, this);
}

void CProgressDlg::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() != kMsgProgress) {
        event.Skip();
        return;
    }
    m_lastPercent = static_cast<int>(std::clamp<int64_t>(event.getLParam(), 0, 100));
    if (m_bar != nullptr) {
        m_bar->SetPos(m_lastPercent);
    }
}
