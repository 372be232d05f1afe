/*
 * Registers four pages with a host and steers between them, with one fork after the options page.
 * SetPages needs the host to be set already, as it stores the indices that both lookups compare
 * against.
 */
#include <utility>

#include "kelvad/app/PageParts.h"

CPageSwitcherCallback::CPageSwitcherCallback(std::function<bool()> isWritingToImage)
    : m_isWritingToImage(std::move(isWritingToImage)) {}

void CPageSwitcherCallback::SetPages(IMainPage* options, IMainPage* write, IMainPage* imageOptions,
                                     IMainPage* imageWrite) {
    if (!m_host) {
        return;
    }
    const auto add = [this](IMainPage* page) {
        const int index = m_host->AddPage(page);
        m_host->SetPageCallback(index, this);
        return index;
    };
    m_options = add(options);
    m_write = add(write);
    m_imageOptions = add(imageOptions);
    m_imageWrite = add(imageWrite);
}

int CPageSwitcherCallback::GetNextPage(int index) {
    if (index == m_options) {
        // The target is asked for at each step, so a change made on the options page counts.
        // Without the function the write page follows.
        return m_isWritingToImage && m_isWritingToImage() ? m_imageOptions : m_write;
    }
    return -1;
}

int CPageSwitcherCallback::GetPreviousPage(int index) {
    // Both write paths lead back to the options page.
    if (index == m_imageOptions || index == m_write) {
        return m_options;
    }
    return -1;
}
