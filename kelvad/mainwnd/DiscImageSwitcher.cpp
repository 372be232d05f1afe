/*
 * Works out page indices for flows that split into a disc and an image branch. Init stores the
 * host and must come before SetPages, which otherwise does nothing. SetPages keeps the index of
 * the first page in m_first, and the switcher's answers to Next, Back and the title bar are
 * offsets from it, so the four pages must stay next to each other. The variants derived from the
 * switcher change the Back rule, one of them also the title step.
 */
#include "kelvad/mainwnd/DiscImageSwitcher.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"

void CDiscImageSwitcherPageCallback::Init(IMainPageHost& host) {
    m_host = &host;
    m_insert = nullptr;
    m_pages[0] = m_pages[1] = m_pages[2] = nullptr;
    m_first = -1;
}

void CDiscImageSwitcherPageCallback::SetPages(IMainPage* insert, IMainPage* disc, IMainPage* image,
                                              IMainPage* afterImage) {
    if (!m_host) {
        return;
    }
    m_insert = insert;
    m_pages[0] = disc;
    m_pages[1] = image;
    m_pages[2] = afterImage;
    for (IMainPage* const page : {insert, disc, image, afterImage}) {
        const int index = m_host->AddPage(page);
        m_host->SetPageCallback(index, this);
        // Only the first index is kept: if it is 10, the disc, image and after-image pages must be
        // at 11, 12 and 13.
        if (m_first == -1) {
            m_first = index;
        }
    }
}

bool CDiscImageSwitcherPageCallback::IsImageChosen() const {
    // The cast also gives null for a null insert page, and the project's flag then decides.
    if (auto* const choice = dynamic_cast<IImageTargetChoice*>(m_insert)) {
        return choice->IsImageTargetChosen();
    }
    return m_app.IsWritingToImage();
}

int CDiscImageSwitcherPageCallback::GetNextPageIndex(CMainDlg& main, bool) {
    const int current = main.GetCurrentPageIndex();
    if (current == m_first) {
        return IsImageChosen() ? m_first + 2 : m_first + 1;
    }
    if (current == m_first + 2) {
        return m_first + 3;
    }
    return -1;
}

int CDiscImageSwitcherPageCallback::PreviousAfterFirst(int current) const {
    if (current == m_first + 1 || current == m_first + 2) {
        return m_first;
    }
    if (current == m_first + 3) {
        return m_first + 2;
    }
    return -1;
}

int CDiscImageSwitcherPageCallback::GetPreviousPageIndex(CMainDlg& main) {
    const int current = main.GetCurrentPageIndex();
    // With m_first 0 the insert page gets -1, which leaves Back to the page itself.
    return current == m_first ? m_first - 1 : PreviousAfterFirst(current);
}

int CDiscImageSwitcherPageCallback::GetTitlebarMode(CMainDlg& main) {
    const int current = main.GetCurrentPageIndex();
    return current == m_first + 1 || current == m_first + 3 ? 2 : 1;
}

int CDiscImageSwMultiformatPageCallback::GetPreviousPageIndex(CMainDlg& main) {
    const int current = main.GetCurrentPageIndex();
    return current == m_first ? m_first - 2 : PreviousAfterFirst(current);
}

int CUpdateDiscSwPageCallback::GetPreviousPageIndex(CMainDlg& main) {
    const int current = main.GetCurrentPageIndex();
    if (current == m_first) {
        return m_first - 1;
    }
    // With m_first 10, Back from 11 or 12 goes to 8, so page 9 is skipped along with the insert
    // page.
    if (current == m_first + 1 || current == m_first + 2) {
        return m_first - 2;
    }
    return current == m_first + 3 ? m_first + 2 : -1;
}

void CAutoStartPageCallback::SetAutoStartPart(kelvat::IWxProjectManager* manager) {
    // A null manager, or one without the interface, clears the chooser, and Back from the insert
    // page then goes to the page before it. The pointer is not owned and must stay valid while
    // Back can be asked.
    m_chooser = dynamic_cast<IAutoStartInfoProvider*>(manager);
}

int CAutoStartPageCallback::GetPreviousPageIndex(CMainDlg& main) {
    const int current = main.GetCurrentPageIndex();
    if (current != m_first) {
        return PreviousAfterFirst(current);
    }
    if (!m_chooser) {
        return m_first - 1;
    }
    return m_chooser->isSimpleMode() ? m_chooser->simpleModeLastPage()
                                     : m_chooser->extendedModeLastPage();
}

int CAutoStartPageCallback::GetTitlebarMode(CMainDlg& main) {
    // Unlike the base rule, the page after the image branch stays at step 1: with m_first 10 only
    // page 11 gives 2.
    return main.GetCurrentPageIndex() == m_first + 1 ? 2 : 1;
}

int CInsertDiscMultiformatCDEx::GetPreviousPageIndex(CMainDlg& main) {
    return main.GetCurrentPageIndex() - 2;
}
