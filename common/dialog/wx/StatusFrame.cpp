/*
 * Shows the progress of long work in a frame that paints its own background. The owner drives the
 * text, bar and picture, while a click on Abort only sets a signal that the owner has to poll.
 * Changes that show a control lay the frame out again, because sizers give hidden controls no
 * room.
 */
#include "common/dialog/wx/StatusFrame.h"

#include <wx/dcbuffer.h>

namespace common::dialog::wx {

namespace {
// No caption and no border, above the other windows and its parent, not in the task bar.
constexpr long kStatusFrameStyle = wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxFRAME_FLOAT_ON_PARENT |
                                   wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CStatusFrame, CStatusFrameBase)
    EVT_PAINT(CStatusFrame::onPaint)
wxEND_EVENT_TABLE()
    // clang-format on

    CStatusFrame::CStatusFrame(wxWindow* parent, bool showGauge, bool canAbort)
    : CStatusFrameBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kWidth, kHeight),
                       kStatusFrameStyle) {
    Center(wxBOTH);
    m_progressGauge->Show(showGauge);
    m_abortButton->Enable(canAbort);
    m_abortButton->Show(canAbort);
    m_statusBitmap->Hide();
    // Tells wx not to erase the background itself, as wxBufferedPaintDC expects; onPaint must
    // therefore cover the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (canAbort) {
        m_abortSignal = vanto::createSignal();
    }
    Layout();
}

CStatusFrame::~CStatusFrame() = default;

void CStatusFrame::startProgress(int range) {
    m_progressGauge->SetRange(range);
    m_progressGauge->SetValue(0);
    m_progressGauge->Show();
    Layout();
}

void CStatusFrame::setProgressValue(int value) {
    // The value has to lie between 0 and the range given to startProgress.
    m_progressGauge->SetValue(value);
}

void CStatusFrame::setPicture(const wxBitmap& picture) {
    m_statusBitmap->SetBitmap(picture);
    m_statusBitmap->Show();
    Layout();
}

void CStatusFrame::setBackgroundPicture(const wxBitmap& picture) {
    m_backgroundPicture = picture.IsOk() ? std::make_unique<wxBitmap>(picture) : nullptr;
    Refresh();
}

void CStatusFrame::onAbort(wxCommandEvent&) {
    if (m_abortSignal) {
        // The frame stays open; ending the work and destroying the frame is left to the owner.
        m_abortSignal->set();
    }
}

void CStatusFrame::onPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    const wxSize size = GetSize();
    if (m_backgroundPicture) {
        // Scaled anew at each paint to the current size, without keeping the picture's
        // proportions.
        const wxImage scaled =
            m_backgroundPicture->ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(scaled), 0, 0, false);
        return;
    }
    // Without the transparent pen the rectangle would get an outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

}  // namespace common::dialog::wx
