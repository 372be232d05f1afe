#include "vanto/gui/TabView.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/LayerLayout.h"
#include "vanto/gui/TabViewPage.h"

namespace vanto::gui {

namespace {

// Room for the pages of a usual dialog before the array grows.
constexpr std::int32_t kPageGrowthStep = 10;

}  // namespace

CTabView::CTabView(IValueList* properties, bool noProperties, std::int32_t flags,
                   IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem),
      m_pages(CArray::create(kPageGrowthStep)) {
    const P<CCanvasWindow> content = newObject<CCanvasWindow>(nullptr, true, 0, nullptr);
    content->setLayout(newLayerLayout());
    m_contentWindow = content;
    addChild(m_contentWindow.get(), nullptr);
}

CTabView::~CTabView() {
    dispose();
    m_callbacks.clear();
    // A page kept by someone else must not point back to a view that is gone.
    for (std::int32_t i = 0; i < m_pages->getCount(); ++i) {
        if (ITabViewPage* const page = pageAt(i)) {
            page->detachFromTabView(this);
        }
    }
    m_currentPage = nullptr;
    m_pages = nullptr;
    m_contentWindow = nullptr;
    m_peer = nullptr;
}

P<ITabViewPage> CTabView::createPage(const String& title) {
    return newObject<CTabViewPage>(title);
}

ITabViewPage* CTabView::pageAt(std::int32_t index) const {
    return interfaceCast<ITabViewPage>(m_pages->get(index));
}

void CTabView::checkIndex(std::int32_t index, std::int32_t last, const char16_t* method) const {
    if (index < 0 || index > last) {
        throw CInvalidArgError(String(u"index"), String(method), this);
    }
}

void CTabView::addPage(ITabViewPage* page) {
    insertPage(getPageCount(), page);
}

void CTabView::insertPage(std::int32_t index, ITabViewPage* page) {
    checkIndex(index, getPageCount(), u"CTabView::insertPage");
    if (!page) {
        throw CInvalidArgError(String(u"page"), String(u"CTabView::insertPage"), this);
    }
    const P<ITabViewPage> held(page);
    if (m_peer) {
        m_peer->beforeInsertPage(index, page);
    }
    // Leaves the view it belonged to first, which may be this one.
    page->attachToTabView(this);
    index = std::min(index, getPageCount());
    m_contentWindow->addChild(page->getWindow().get(), nullptr);
    m_pages->insert(index, page);
    if (m_currentIndex >= index) {
        ++m_currentIndex;
    }
    if (m_peer) {
        m_peer->insertPage(index, page);
    }
}

void CTabView::removePageAt(std::int32_t index) {
    checkIndex(index, getPageCount() - 1, u"CTabView::removePageAt");
    removeAt(index);
}

void CTabView::removePage(ITabViewPage* page) {
    const std::int32_t index = indexOfPage(page);
    if (index != -1) {
        removeAt(index);
    }
}

void CTabView::removeAt(std::int32_t index) {
    const P<ITabViewPage> page(pageAt(index));
    if (m_peer) {
        m_peer->beforeRemovePage(page.get(), index);
    }
    page->detachFromTabView(this);
    m_contentWindow->removeChild(page->getWindow().get());
    m_pages->removeAt(index);
    if (index == m_currentIndex) {
        m_currentIndex = -1;
        m_currentPage = nullptr;
    } else if (index < m_currentIndex) {
        --m_currentIndex;
    }
    if (m_peer) {
        m_peer->removePage(page.get(), index);
    }
}

void CTabView::removeAllPages() {
    if (m_peer) {
        m_peer->beforeRemoveAllPages();
    }
    const P<IArray> pages = m_pages;
    for (std::int32_t i = 0; i < pages->getCount(); ++i) {
        const P<ITabViewPage> page(pageAt(i));
        page->detachFromTabView(this);
        m_contentWindow->removeChild(page->getWindow().get());
    }
    m_pages->clear();
    m_currentIndex = -1;
    m_currentPage = nullptr;
    if (m_peer) {
        m_peer->removeAllPages();
    }
}

P<ITabViewPage> CTabView::getPage(std::int32_t index) const {
    checkIndex(index, getPageCount() - 1, u"CTabView::getPage");
    return P<ITabViewPage>(pageAt(index));
}

P<IEnum> CTabView::getPages() const {
    const P<IArray> copy = CArray::create(std::max(1, m_pages->getCount()));
    copy->addAll(*m_pages);
    return copy->createEnum();
}

std::int32_t CTabView::indexOfPage(const ITabViewPage* page) const {
    if (!page) {
        return -1;
    }
    return m_pages->indexOf(static_cast<const IBase*>(page));
}

std::int32_t CTabView::setCurrentPage(ITabViewPage* page) {
    if (!page) {
        selectPage(nullptr, -1, true);
        return -1;
    }
    const std::int32_t index = indexOfPage(page);
    if (index != -1) {
        selectPage(page, index, true);
    }
    return index;
}

void CTabView::setCurrentPageIndex(std::int32_t index) {
    if (index == -1) {
        selectPage(nullptr, -1, true);
        return;
    }
    checkIndex(index, getPageCount() - 1, u"CTabView::setCurrentPageIndex");
    selectPage(pageAt(index), index, true);
}

void CTabView::selectPage(ITabViewPage* page, std::int32_t index, bool tellPeer) {
    if (page == m_currentPage) {
        return;
    }
    if (page) {
        page->getWindow()->setVisible(true);
    }
    if (m_currentPage) {
        m_currentPage->getWindow()->setVisible(false);
    }
    m_currentPage = page;
    m_currentIndex = index;
    if (tellPeer && m_peer) {
        m_peer->selectPage(page, index);
    }
    fireCallbacks(m_callbacks, static_cast<ITabView&>(*this));
}

void CTabView::onPageSelected(ITabViewPage*, std::int32_t index) {
    if (index == m_currentIndex) {
        return;
    }
    // The page is taken from the view's own list, so that page and index always agree.
    if (index != -1) {
        checkIndex(index, getPageCount() - 1, u"CTabView::onPageSelected");
    }
    selectPage(index == -1 ? nullptr : pageAt(index), index, false);
}

void CTabView::onPageIdChanged(ITabViewPage* page) {
    if (m_peer) {
        m_peer->updatePageImage(page);
    }
}

void CTabView::onPageTitleChanged(ITabViewPage* page) {
    if (m_peer) {
        m_peer->updatePageTitle(page);
    }
}

void CTabView::setAssignedSize(const SLayoutSize& size) {
    CWindow::setAssignedSize(size);
    const CSize display = windowToClientSize(CSize{size.width, size.height});
    m_contentWindow->setAssignedSize(
        SLayoutSize{display.width, display.height, size.widthFixed, size.heightFixed});
}

SLayoutSize CTabView::getSizeOfType(ESizeType type) {
    const SLayoutSize content = m_contentWindow->getSizeOfType(type);
    const CSize outer = clientToWindowSize(CSize{content.width, content.height});
    SLayoutSize size{outer.width, outer.height, content.widthFixed, content.heightFixed};
    if (const P<ICoreWindow> core = getCoreWindow()) {
        const SLayoutSize own = core->getSizeOfType(type);
        size.width = std::max(size.width, own.width);
        size.height = std::max(size.height, own.height);
        size.widthFixed = size.widthFixed && own.widthFixed;
        size.heightFixed = size.heightFixed && own.heightFixed;
    }
    return size;
}

void CTabView::createCoreWindow() {
    m_peer = makeControlPeer<ICoreTabViewFactory>(
        *this, corefactory::kTabView,
        [this](ICoreTabViewFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreTabView(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CTabView::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
