/*
 * Runs the wizard over a list of registered pages. Pages are added first; start then picks the
 * data, resets the pages and makes the start page current, and close hides the current page and
 * clears the position. Leaving, quitting and help find their page through currentPage, so each has
 * its own answer for a run without a current page.
 */
#include "cwz/Wizard.h"

#include <wx/window.h>

namespace cwz {

CWizard::CWizard() : m_data(vanto::newObject<data::CWizardData>()) {}

CWizard::~CWizard() = default;

void CWizard::start(std::int32_t playerTypeFilter, const vanto::P<data::CWizardData>& stored) {
    m_data = stored ? stored : vanto::newObject<data::CWizardData>(playerTypeFilter);
    for (const CWizardPageInfo& info : m_pages) {
        info.page->reset();
    }
    enableNext(true);
    enableBack(true);
    m_startPageId = m_data->getFirstPage(static_cast<bool>(stored));
    // Cleared before the search, so a start id that no page carries leaves the run without a
    // current page.
    m_current = -1;
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        // Compares the id given to addPage, while m_current takes the position: with ids 3, 5 and
        // 7, a start id of 5 makes m_current 1.
        if (m_pages[index].id == m_startPageId) {
            m_current = static_cast<std::int32_t>(index);
            m_pages[index].page->load(*m_data);
        }
    }
}

void CWizard::navigate(bool forward) {
    if (forward) {
        goNext();
    } else {
        goBack();
    }
}

void CWizard::close(bool force) {
    if (const CWizardPageInfo* const info = currentPage()) {
        if (force || info->page->canCancel()) {
            info->page->onHide();
            if (info->window != nullptr) {
                info->window->Hide();
            }
        }
    }
    m_current = -1;
}

void CWizard::addPage(wxWindow* window, CWizardPage* page, const wxString& title, std::int32_t id) {
    m_pages.push_back({window, page, title, id});
}

bool CWizard::canQuit() {
    const CWizardPageInfo* const info = currentPage();
    return info == nullptr || info->page->canCancel();
}

void CWizard::setModified(bool modified) {
    if (m_data && m_data->isModified() != modified) {
        m_data->setModified(modified);
    }
}

bool CWizard::isModified() {
    return m_data && m_data->isModified();
}

const CWizard::CWizardPageInfo* CWizard::currentPage() const {
    // The sign is tested before the cast, since -1 as std::size_t would be a huge index.
    // setCurrentIndex checks nothing, so the upper bound is tested here too.
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_pages.size()) {
        return nullptr;
    }
    return &m_pages[static_cast<std::size_t>(m_current)];
}

bool CWizard::handleHelpCommand(std::int32_t command) {
    const CWizardPageInfo* const info = currentPage();
    if (command != kHelpCommand || info == nullptr) {
        return false;
    }
    showHelp(info->page->getPageId());
    return true;
}

}  // namespace cwz
