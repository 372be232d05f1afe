#pragma once

#include <memory>

#include "common/modalframe/wx/ModalEventLoop.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxWindow;

namespace common::modalframe::wx {

// The state of one modal run: its loop (made with the modal data, so that every other
// top-level window is disabled from then on), the end code (-1 until one is set) and two
// message-hook slots, one holding a reference and one a plain pointer that the setter's caller
// keeps alive. Reference counted; its destruction releases the owned hook and destroys the
// loop. GUI thread only.
class CDialogModalData : public vanto::CObject {
public:
    explicit CDialogModalData(wxWindow* window);
    ~CDialogModalData() override;

    // Sets the end code and ends the loop when it is the active one; while another loop is
    // active the code is kept and that loop goes on.
    void endModal(int code);
    // The window was hidden: ends the loop when it is the active one; the code stays.
    void onHide();
    int getReturnCode() const { return m_returnCode; }

    CModalEventLoop& getLoop() { return *m_loop; }

    void setOwnedMessageHook(vanto::P<IModalMessageHook> hook) { m_ownedHook = std::move(hook); }
    void setMessageHook(IModalMessageHook* hook) { m_plainHook = hook; }
    IModalMessageHook* getOwnedMessageHook() const { return m_ownedHook.get(); }
    IModalMessageHook* getMessageHook() const { return m_plainHook; }

private:
    std::unique_ptr<CModalEventLoop> m_loop;
    int m_returnCode = -1;
    vanto::P<IModalMessageHook> m_ownedHook;
    IModalMessageHook* m_plainHook = nullptr;
};

// The modal data a modal frame makes for each run.
class CModalFrameModalData : public CDialogModalData {
public:
    explicit CModalFrameModalData(wxWindow* frame) : CDialogModalData(frame) {}
    ~CModalFrameModalData() override;
};

}  // namespace common::modalframe::wx
