#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

void CWindow::setPosition(CPoint position) {
    if (m_coreWindow) {
        m_coreWindow->setPosition(position);
    }
    CLayoutGroup::setPosition(position);
    notifyRectChanged();
}

CPoint CWindow::getPosition() {
    return CLayoutGroup::getPosition();
}

void CWindow::setSize(CSize size) {
    if (m_coreWindow) {
        m_coreWindow->setSize(size);
    }
    CLayoutGroup::setSize(size);
    notifyRectChanged();
}

CSize CWindow::getSize() {
    return CLayoutGroup::getSize();
}

void CWindow::setRect(const CRect& rect) {
    if (m_coreWindow) {
        m_coreWindow->setRect(rect);
    }
    CLayoutGroup::setRect(rect);
    notifyRectChanged();
}

CRect CWindow::getRect() {
    return CLayoutGroup::getRect();
}

void CWindow::prepareLayout() {
    if (m_coreWindow) {
        m_coreWindow->prepareLayout();
    }
    CLayoutGroup::prepareLayout();
}

bool CWindow::layout(bool force) {
    const bool core = m_coreWindow && m_coreWindow->layout(force);
    return CLayoutGroup::layout(force) || core;
}

void CWindow::resetLayout() {
    if (m_coreWindow) {
        m_coreWindow->resetLayout();
    }
    CLayoutGroup::resetLayout();
}

void CWindow::place(CPoint point) {
    const CRect before = CLayoutGroup::getRect();
    if (m_coreWindow) {
        m_coreWindow->place(point);
    }
    CLayoutGroup::place(point);
    if (CLayoutGroup::getRect() != before) {
        notifyRectChanged();
    }
}

void CWindow::setAssignedSize(const SLayoutSize& size) {
    if (m_coreWindow) {
        m_coreWindow->setAssignedSize(size);
    }
    CLayoutGroup::setAssignedSize(size);
}

SLayoutSize CWindow::getAssignedSize() {
    return CLayoutGroup::getAssignedSize();
}

SLayoutSize CWindow::getSizeOfType(ESizeType type) {
    SLayoutSize size = CLayoutGroup::getSizeOfType(type);
    if (m_coreWindow) {
        const SLayoutSize core = m_coreWindow->getSizeOfType(type);
        size.width = std::max(size.width, core.width);
        size.height = std::max(size.height, core.height);
        size.widthFixed = size.widthFixed && core.widthFixed;
        size.heightFixed = size.heightFixed && core.heightFixed;
    }
    if (const P<IBase>& filter = m_sizeFilters.at(static_cast<std::size_t>(type))) {
        strictCast<ISizeFilter>(filter)->filterSize(*this, size);
    }
    return size;
}

bool CWindow::isSizeAdjustable() {
    return CLayoutGroup::isSizeAdjustable() || (m_coreWindow && m_coreWindow->isSizeAdjustable());
}

void CWindow::adjustSize(CSize& size) {
    CLayoutGroup::adjustSize(size);
    if (m_coreWindow) {
        m_coreWindow->adjustSize(size);
    }
}

void CWindow::setLayout(const P<ILayout>& layout) {
    CLayoutGroup::setLayout(layout);
}

SLayoutSize CWindow::toLayoutSize(const SLayoutSize& size) {
    const CSize client = windowToClientSize(CSize{size.width, size.height});
    return SLayoutSize{client.width, client.height, size.widthFixed, size.heightFixed};
}

SLayoutSize CWindow::fromLayoutSize(const SLayoutSize& size) {
    const CSize outer = clientToWindowSize(CSize{size.width, size.height});
    return SLayoutSize{outer.width, outer.height, size.widthFixed, size.heightFixed};
}

CPoint CWindow::toLayoutPosition(CPoint point) {
    if (!m_coreWindow) {
        return CLayoutGroup::toLayoutPosition(point);
    }
    // The children of a window with a core window are native children of it: they are laid
    // out in its own client coordinates, wherever the window itself sits.
    return m_coreWindow->getContentOffset();
}

}  // namespace vanto::gui
