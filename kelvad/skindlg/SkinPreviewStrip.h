#pragma once
// The preview strip of the appearance dialog: every skin's thumbnail with its name, the
// selected one framed by the current skin's selection picture, on the current skin's
// select-box background. Painted off-screen at the plain client size; a click selects the
// tile under the pointer. GUI thread.

#include <wx/window.h>

#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "vanto/gui/win32/DIBDraw.h"

class CSkinSelectionDlg::CPreviewWnd : public wxWindow {
public:
    CPreviewWnd(wxWindow* parent, CSkinSelectionModel& model, const wxPoint& position,
                const wxSize& size);

    // The strip drawn at the client size (what a paint shows).
    vanto::P<vanto::gui::IImage> RenderPicture();

private:
    void Draw(vanto::gui::win32::CDIBDraw& surface);

    CSkinSelectionModel& m_model;
    vanto::P<vanto::gui::IFont> m_font;
};
