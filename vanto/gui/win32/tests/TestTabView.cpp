/*
 * A tab view that keeps its page windows in one container and shows the selected one. Adding and
 * removing tell the peer twice, before the page list changes and after it, so the peer can look at
 * both states. A choice made in the peer comes back through pageSelected and takes the same path
 * as one made by the program. Without a peer only the portable state changes.
 */
#include "vanto/gui/win32/tests/TestTabView.h"

#include "vanto/gui/LayerLayout.h"
#include "vanto/gui/win32/tests/TestControls.h"
#include "vanto/gui/win32/tests/TestPaintedControls.h"

namespace vanto::gui::win32::testing {

namespace {

// Lays the container out again when the peer gives it new bounds.
class CRelayout : public CObject, public virtual IWindowRectListener {
public:
    void rectChanged(IWindow& window) override { window.relayout(); }
};

}  // namespace

CTestTabView::CTestTabView()
    : CWindow(nullptr, true, 0, nullptr),
      // The white of a page below its tab.
      m_container(newTestCanvas(newFillPainter(CColor::fromRGB(0xFF, 0xFF, 0xFF)).get(), true)),
      m_relayout(newObject<CRelayout>()) {
    m_container->setLayout(newLayerLayout());
    m_container->addRectListener(m_relayout.get());
    addChild(m_container.get(), nullptr);
}

CTestTabView::~CTestTabView() {
    // Done here while the members and overrides of this class still exist; in the base destructor
    // they would be gone.
    dispose();
}

P<CTestTabPage> CTestTabView::addPage(const String& title, const P<CWindow>& window) {
    const auto page = newObject<CTestTabPage>(title, window);
    const auto index = static_cast<std::int32_t>(m_pages.size());
    // Adding a page does not select it, so even the first one stays hidden until select is called.
    window->setVisible(false);
    m_container->addChild(window.get(), nullptr);
    // The page is passed along because the list does not hold it yet; with two pages present the
    // new index is 2.
    if (m_peer) {
        m_peer->beforeInsertPage(index, page.get());
    }
    m_pages.push_back(page);
    if (m_peer) {
        m_peer->insertPage(index, page.get());
    }
    return page;
}

void CTestTabView::removePage(std::int32_t index) {
    // This reference keeps the page alive after the erase for the peer's second call. A bad index
    // throws here, before anything has changed.
    const P<CTestTabPage> page = m_pages.at(static_cast<size_t>(index));
    if (m_peer) {
        m_peer->beforeRemovePage(page.get(), index);
    }
    m_pages.erase(m_pages.begin() + index);
    m_container->removeChild(page->getWindow().get());
    // With page 2 selected, removing page 0 moves the selection to 1, removing page 3 leaves it,
    // and removing page 2 itself gives -1, with no neighbour chosen in its place.
    if (index == m_selected) {
        m_selected = -1;
    } else if (index < m_selected) {
        --m_selected;
    }
    if (m_peer) {
        m_peer->removePage(page.get(), index);
    }
}

void CTestTabView::removeAllPages() {
    if (m_peer) {
        m_peer->beforeRemoveAllPages();
    }
    for (const auto& page : m_pages) {
        m_container->removeChild(page->getWindow().get());
    }
    m_pages.clear();
    m_selected = -1;
    if (m_peer) {
        m_peer->removeAllPages();
    }
}

void CTestTabView::select(std::int32_t index) {
    // The index is stored before the peer is told, so a peer that reports the same choice back
    // from selectPage ends here instead of looping.
    if (index == m_selected) {
        return;
    }
    m_selected = index;
    showSelected();
    if (m_peer) {
        // For an index without a page, such as -1, all pages are hidden and the peer gets a null
        // page.
        m_peer->selectPage(getPage(index).get(), index);
    }
}

void CTestTabView::renamePage(std::int32_t index, const String& title) {
    const P<CTestTabPage>& page = m_pages.at(static_cast<size_t>(index));
    page->setTitle(title);
    // The page has its new title by now, so the peer can read it from there.
    if (m_peer) {
        m_peer->updatePageTitle(page.get());
    }
}

P<ITabPage> CTestTabView::getPage(std::int32_t index) const {
    if (index < 0 || index >= getPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<size_t>(index)];
}

std::int32_t CTestTabView::indexOfPage(ITabPage* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void CTestTabView::pageSelected(ITabPage*, std::int32_t index) {
    // Recorded before select, so a repeated choice of the current page is listed too.
    reportedChoices.push_back(index);
    select(index);
}

void CTestTabView::showSelected() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->getWindow()->setVisible(static_cast<std::int32_t>(i) == m_selected);
    }
}

void CTestTabView::createCoreWindow() {
    // m_peer keeps the tab view interface for the page calls, while the base gets the same object
    // as its core window.
    m_peer = factoryOf<ICoreTabViewFactory>(*this, u"vanto.gui.CoreTabViewFactory")
                 ->createCoreTabView(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestTabView::releaseCoreWindow() {
    // The base lets go first, while m_peer still holds the peer; after that, page changes stay in
    // the portable state.
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui::win32::testing
