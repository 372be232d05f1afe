#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include "common/modalframe/wx/ModalData.h"
#include "vanto/core/Ptr.h"

namespace common::modalframe::wx {

// A frame that behaves like a modal dialog: showModal shows it and runs a nested modal loop
// (every other top-level window disabled meanwhile) until the frame is ended or hidden, and
// returns the end code. It keeps the dialog conventions: the affirmative button (wxID_OK)
// validates, transfers the data and closes; Apply (wxID_APPLY) validates and transfers; the
// escape button (wxID_CANCEL) and the Escape key close with wxID_CANCEL; the window that had
// the focus when the frame was made gets it back afterwards. Closing ends the run through
// Close(false): wx's default close handling destroys the frame, a subclass that handles the
// close event keeps it and may run it again. Hiding the frame by any means ends a run; without
// an end code the result is -1.
//
// A top-level window owned by wx (ended by Destroy). Each run makes new modal data, kept after
// the run until the next one or the frame's end. GUI thread only; an error of a handler that
// runs inside the loop ends the run and passes on.
class CModalFrame : public wxFrame {
public:
    // Extra style bits every modal frame carries: wx's dialog bit (8) and one the frame keeps for
    // compatibility of stored styles.
    static constexpr long kModalExtraStyle = 0x40008;

    CModalFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
    ~CModalFrame() override;

    virtual int showModal();
    // Sets the end code and ends the loop when it is the running one. Only acts while or after
    // the frame ran modally (before, there is no modal data).
    void endModal(int code);
    bool isModal() const { return m_modal; }

    void setAffirmativeId(int id) { m_affirmativeId = id; }
    int getAffirmativeId() const { return m_affirmativeId; }
    // wxID_ANY: Escape clicks Cancel when there is such a button, else the affirmative one;
    // wxID_NONE: Escape is not handled.
    void setEscapeId(int id) { m_escapeId = id; }
    int getEscapeId() const { return m_escapeId; }

    // The modal data of the last run, empty before the first.
    const vanto::P<CModalFrameModalData>& getModalData() const { return m_modalData; }

    bool Show(bool show = true) override;
    bool Destroy() override;

protected:
    virtual void runModalLoop();
    virtual void onKeyDown(wxKeyEvent& event);

    void onButton(wxCommandEvent& event);
    void acceptAndClose();
    // Sends a click to the frame's enabled, shown button of that id; false when there is none.
    bool emulateButtonClickIfPresent(int id);

private:
    void forwardCharHook(wxKeyEvent& event) { onKeyDown(event); }
    void endWith(int code);

    vanto::P<CModalFrameModalData> m_modalData;
    wxWeakRef<wxWindow> m_oldFocus;
    int m_affirmativeId = wxID_OK;
    int m_escapeId = wxID_CANCEL;
    bool m_modal = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace common::modalframe::wx
