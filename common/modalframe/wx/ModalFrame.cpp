/*
 * Leads button clicks, the Escape key and hiding to the end of one nested modal run. Escape is
 * turned into a click on a button, so it takes the same path as the mouse: the button handler,
 * then a close request, then the end code. That code is kept in the run's modal data, not in the
 * frame, because closing may destroy the frame before the result is read.
 */
#include "common/modalframe/wx/ModalFrame.h"

#include <wx/button.h>
#include <wx/settings.h>

namespace common::modalframe::wx {

// clang-format off
wxBEGIN_EVENT_TABLE(CModalFrame, wxFrame)
    EVT_BUTTON(wxID_ANY, CModalFrame::onButton)
    EVT_CHAR_HOOK(CModalFrame::forwardCharHook)
wxEND_EVENT_TABLE()
    // clang-format on

    CModalFrame::CModalFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name) {
    SetExtraStyle(GetExtraStyle() | kModalExtraStyle);
    // Asked before the window is created, while the focus is still where the user left it.
    m_oldFocus = wxWindow::FindFocus();
    if (!wxFrame::Create(parent, id, title, pos, size, style | wxTAB_TRAVERSAL, name)) {
        return;
    }
    if (!m_hasFont) {
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
}

CModalFrame::~CModalFrame() = default;

int CModalFrame::showModal() {
    m_modal = true;
    Show(true);
    const wxWeakRef<wxWindow> refocus(m_oldFocus ? m_oldFocus.get() : GetParent());
    // This local reference keeps the end code readable even if the frame, and its member with it,
    // is deleted during the run.
    const vanto::P<CModalFrameModalData> data = vanto::newObject<CModalFrameModalData>(this);
    m_modalData = data;
    // wx may delete a frame destroyed during the run before the loop returns: members are only
    // touched while the frame still exists.
    const wxWeakRef<CModalFrame> self(this);
    try {
        runModalLoop();
    } catch (...) {
        if (self) {
            m_modal = false;
        }
        throw;
    }
    // A window destroyed during the run is left alone (the weak reference is empty then).
    if (refocus && refocus.get() != static_cast<wxWindow*>(this)) {
        refocus->SetFocus();
    }
    if (self) {
        m_modal = false;
    }
    return data->getReturnCode();
}

void CModalFrame::runModalLoop() {
    if (m_modalData) {
        m_modalData->getLoop().Run();
    }
}

void CModalFrame::endModal(int code) {
    if (m_modalData) {
        m_modalData->endModal(code);
    }
}

bool CModalFrame::Show(bool show) {
    // The data of a finished run may still be here; its loop is then not the active one and
    // nothing happens.
    if (!show && m_modalData) {
        m_modalData->onHide();
    }
    return wxFrame::Show(show);
}

bool CModalFrame::Destroy() {
    wxFrame::Destroy();
    // Goes through Show(false), which asks a running loop to exit.
    Hide();
    return true;
}

void CModalFrame::onButton(wxCommandEvent& event) {
    // The affirmative id is tested first, so it wins if both ids are equal. With the escape id at
    // wxID_NONE, a Cancel click matches no branch and is skipped on.
    const int id = event.GetId();
    if (id == m_affirmativeId) {
        acceptAndClose();
    } else if (id == wxID_APPLY) {
        if (Validate()) {
            TransferDataFromWindow();
        }
    } else if (id == m_escapeId || (id == wxID_CANCEL && m_escapeId == wxID_ANY)) {
        endWith(wxID_CANCEL);
    } else {
        event.Skip();
    }
}

void CModalFrame::acceptAndClose() {
    if (Validate() && TransferDataFromWindow()) {
        endWith(m_affirmativeId);
    }
}

void CModalFrame::endWith(int code) {
    if (!m_modal) {
        Hide();
    } else if (Close(false)) {
        endModal(code);
    }
}

void CModalFrame::onKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && m_escapeId != wxID_NONE) {
        bool clicked = false;
        if (m_escapeId == wxID_ANY) {
            clicked = emulateButtonClickIfPresent(wxID_CANCEL) ||
                      emulateButtonClickIfPresent(m_affirmativeId);
        } else {
            clicked = emulateButtonClickIfPresent(m_escapeId);
        }
        if (clicked) {
            return;
        }
    }
    event.Skip();
}

bool CModalFrame::emulateButtonClickIfPresent(int id) {
    auto* const button = dynamic_cast<wxButton*>(FindWindow(id));
    if (button == nullptr || !button->IsEnabled() || !button->IsShown()) {
        return false;
    }
    // The click starts at the button and, as a command event, travels up to the frame unless a
    // handler on the way takes it. True means it was sent, not that the frame closed.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

}  // namespace common::modalframe::wx
