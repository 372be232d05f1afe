#include "vanto/gui/TabViewPage.h"

#include "vanto/gui/CanvasWindow.h"

namespace vanto::gui {

CTabViewPage::CTabViewPage(const String& title)
    : m_title(title), m_window(newObject<CCanvasWindow>(nullptr, true, 0, nullptr)) {
    m_window->setVisible(false);
}

CTabViewPage::~CTabViewPage() = default;

void CTabViewPage::setId(const String& id) {
    m_id = id;
    if (m_tabView) {
        m_tabView->onPageIdChanged(this);
    }
}

void CTabViewPage::setTitle(const String& title) {
    m_title = title;
    if (m_tabView) {
        m_tabView->onPageTitleChanged(this);
    }
}

void CTabViewPage::attachToTabView(ITabView* tabView) {
    if (m_tabView) {
        // The page is held by its caller while it changes views.
        const P<ITabViewPage> held(this);
        m_tabView->removePage(this);
    }
    m_tabView = tabView;
}

void CTabViewPage::detachFromTabView(ITabView* tabView) {
    if (tabView != m_tabView) {
        return;
    }
    m_tabView = nullptr;
    m_window->setVisible(false);
}

}  // namespace vanto::gui
