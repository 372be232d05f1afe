#include "backupsyncerlib/BusyInfoDlg.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "backupsyncerlib/App.h"
#include "wxutil/DpiScale.h"

namespace backupsyncerlib {

CBusyInfoDlg::CBusyInfoDlg(const wxString& message, wxWindow* parent) {
    m_frame = new wxFrame(parent, wxID_ANY, "Busy", wxDefaultPosition, wxDefaultSize,
                          wxBORDER_SIMPLE | wxFRAME_TOOL_WINDOW);
    m_panel = new wxPanel(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTAB_TRAVERSAL | wxNO_BORDER);
    m_text = new wxStaticText(m_panel, wxID_ANY, message);
    m_panel->SetCursor(*wxHOURGLASS_CURSOR);
    // The simple border, drawn by the panel itself: without a window manager's frame the
    // window would not stand out from the page behind it.
    m_panel->Bind(wxEVT_PAINT, [panel = m_panel](wxPaintEvent&) {
        wxPaintDC dc(panel);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), panel->GetClientSize());
    });
    m_text->SetCursor(*wxHOURGLASS_CURSOR);
    getApp()->applySkin(m_frame);
    const wxSize best = m_text->GetBestSize();
    const wxSize size(
        std::max(best.x, static_cast<int>(wxutil::dpiScale(340))) + wxutil::dpiScale(60),
        std::max(best.y, static_cast<int>(wxutil::dpiScale(40))) + wxutil::dpiScale(40));
    m_frame->SetClientSize(size);
    m_frame->SetSize(size);
    m_panel->SetSize(size);
    m_text->SetSize(best);
    m_text->Move((size.x - best.x) / 2, (size.y - best.y) / 2);
    m_frame->Centre(wxBOTH);
    if (parent != nullptr && parent->HasFlag(wxSTAY_ON_TOP)) {
        m_frame->SetWindowStyleFlag(wxSTAY_ON_TOP);
    }
    m_frame->Show();
    m_frame->Refresh();
    m_frame->Update();
}

CBusyInfoDlg::~CBusyInfoDlg() {
    // Closing a frame destroys it once the pending events have run; no handler here vetoes it.
    m_frame->Hide();
    m_frame->Destroy();
}

}  // namespace backupsyncerlib
