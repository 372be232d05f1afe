/*
 * Gives a dialog and a frame the same status controls by calling buildStatusLayout on each and
 * copying the returned pointers into members. Clicks on Abort go through forwardAbort to the
 * virtual onAbort, so a derived class overrides the reaction without binding anything itself.
 */
#include "common/dialog/wx/StatusBases.h"

namespace common::dialog::wx {

CStatusDialogBase::CStatusDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr) {
    const SStatusControls controls = buildStatusLayout(*this);
    m_statusBitmap = controls.statusBitmap;
    m_statusText = controls.statusText;
    m_progressGauge = controls.progressGauge;
    m_abortButton = controls.abortButton;
    // forwardAbort makes a virtual call at click time, so an override in a derived class is
    // reached although the binding is made here.
    m_abortButton->Bind(wxEVT_BUTTON, &CStatusDialogBase::forwardAbort, this);
}

CStatusDialogBase::~CStatusDialogBase() {
    // The button still exists here, since wx deletes the children in the base destructor, after
    // this body.
    m_abortButton->Unbind(wxEVT_BUTTON, &CStatusDialogBase::forwardAbort, this);
}

CStatusFrameBase::CStatusFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxFrameNameStr) {
    const SStatusControls controls = buildStatusLayout(*this);
    m_statusBitmap = controls.statusBitmap;
    m_statusText = controls.statusText;
    m_progressGauge = controls.progressGauge;
    m_abortButton = controls.abortButton;
    m_abortButton->Bind(wxEVT_BUTTON, &CStatusFrameBase::forwardAbort, this);
}

CStatusFrameBase::~CStatusFrameBase() {
    m_abortButton->Unbind(wxEVT_BUTTON, &CStatusFrameBase::forwardAbort, this);
}

}  // namespace common::dialog::wx
