/*
 * Ends a modal run by code or by hiding, and tears down its hook before its loop.
 */
#include "common/modalframe/wx/ModalData.h"

#include <wx/evtloop.h>

namespace common::modalframe::wx {

CDialogModalData::CDialogModalData(wxWindow* window)
    : m_loop(std::make_unique<CModalEventLoop>(window, this)) {}

CDialogModalData::~CDialogModalData() {
    m_ownedHook = nullptr;
    m_loop.reset();
}

void CDialogModalData::endModal(int code) {
    m_returnCode = code;
    // wx allows Exit only on the running loop, so an outer run just keeps its code.
    if (wxEventLoopBase::GetActive() == m_loop.get()) {
        m_loop->Exit(0);
    }
}

void CDialogModalData::onHide() {
    if (wxEventLoopBase::GetActive() == m_loop.get()) {
        m_loop->Exit(0);
    }
}

CModalFrameModalData::~CModalFrameModalData() = default;

}  // namespace common::modalframe::wx
