// The main window's questions to the callback of a page. A callback of the flows answers
// through CDefaultPageCallback's operations; another callback answers the application's four
// questions by index; a page without callback lets every move happen.

#include "kelvad/mainwnd/DefaultPageCallback.h"
#include "kelvad/mainwnd/MainDlg.h"

namespace {

// A cast of null gives null, so a page without callback and a callback of another class look the
// same here. Callers that must tell them apart keep the original pointer and test it as well.
CDefaultPageCallback* flowCallback(IPageCallbackHandler* callback) {
    return dynamic_cast<CDefaultPageCallback*>(callback);
}

}  // namespace

bool CMainDlg::CallbackEnter(int index, bool forward) {
    IPageCallbackHandler* const callback = GetPageCallback(index);
    if (CDefaultPageCallback* const flow = flowCallback(callback)) {
        return flow->OnEnterPage(*this, forward);
    }
    return !callback || callback->OnEnterPage(index, forward);
}

// Another callback has its OnLeavePage asked here, as the permission to leave, and a false answer
// refuses the move.
bool CMainDlg::CallbackCanLeave(int index, bool forward) {
    IPageCallbackHandler* const callback = GetPageCallback(index);
    if (CDefaultPageCallback* const flow = flowCallback(callback)) {
        return flow->CanLeavePage(*this, forward);
    }
    return !callback || callback->OnLeavePage(index, forward);
}

// Only a flow's callback is told that the page was left; another one already had its OnLeavePage
// in CallbackCanLeave.
void CMainDlg::CallbackLeft(int left, bool forward) {
    if (CDefaultPageCallback* const flow = flowCallback(GetPageCallback(left))) {
        flow->OnLeftPage(*this, left, forward);
    }
}

// The peek flag reaches only a flow's callback; another one gets the same GetNextPage call either
// way. Without callback the answer is -1.
int CMainDlg::CallbackNext(bool peek) {
    IPageCallbackHandler* const callback = GetPageCallback(m_current);
    if (CDefaultPageCallback* const flow = flowCallback(callback)) {
        return flow->GetNextPageIndex(*this, peek);
    }
    return callback ? callback->GetNextPage(m_current) : -1;
}

int CMainDlg::CallbackPrevious() {
    IPageCallbackHandler* const callback = GetPageCallback(m_current);
    if (CDefaultPageCallback* const flow = flowCallback(callback)) {
        return flow->GetPreviousPageIndex(*this);
    }
    return callback ? callback->GetPreviousPage(m_current) : -1;
}

// Another callback is not asked and counts as yes, just like a missing one.
bool CMainDlg::CallbackCanGoNext() {
    CDefaultPageCallback* const flow = flowCallback(GetPageCallback(m_current));
    return !flow || flow->CanGoNext(*this);
}

bool CMainDlg::CallbackCanGoBack() {
    CDefaultPageCallback* const flow = flowCallback(GetPageCallback(m_current));
    return !flow || flow->CanGoBack(*this);
}

// No callback gives 2, another callback gives 0, and a flow's callback chooses for itself.
int CMainDlg::CallbackTitlebarMode() {
    IPageCallbackHandler* const callback = GetPageCallback(m_current);
    if (!callback) {
        return 2;
    }
    CDefaultPageCallback* const flow = flowCallback(callback);
    return flow ? flow->GetTitlebarMode(*this) : 0;
}
