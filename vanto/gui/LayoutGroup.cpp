#include "vanto/gui/LayoutGroup.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/LayoutParams.h"

namespace vanto::gui {

P<ILayoutParams> newLayoutParams(double horizontal, double vertical) {
    return newObject<CLayoutParams>(horizontal, vertical);
}

P<ILayoutGroup> newLayoutGroup(ILayoutGroup* parent, const P<ILayout>& layout,
                               const P<ILayoutParams>& params) {
    return newObject<CLayoutGroup>(parent, layout, params);
}

CLayoutGroup::CLayoutGroup(ILayoutGroup* parent, const P<ILayout>& layout,
                           const P<ILayoutParams>& params)
    : m_parent(parent), m_params(params) {
    setLayout(layout);
}

CLayoutGroup::~CLayoutGroup() {
    // The layout is released with the group without being told.
    removeAllItemsOnce();
}

void CLayoutGroup::setPosition(CPoint position) {
    m_rect.x = position.x;
    m_rect.y = position.y;
}

CPoint CLayoutGroup::getPosition() {
    return CPoint{m_rect.x, m_rect.y};
}

void CLayoutGroup::setSize(CSize size) {
    m_rect.width = size.width;
    m_rect.height = size.height;
}

CSize CLayoutGroup::getSize() {
    return CSize{m_rect.width, m_rect.height};
}

void CLayoutGroup::setRect(const CRect& rect) {
    m_rect = rect;
}

CRect CLayoutGroup::getRect() {
    return m_rect;
}

void CLayoutGroup::prepareLayout() {
    if (m_layout) {
        m_layout->prepare();
    } else {
        for (const P<ILayoutItem>& child : std::vector(m_children)) {
            child->prepareLayout();
        }
    }
    m_assigned.widthFixed = false;
    m_assigned.heightFixed = false;
}

bool CLayoutGroup::layout(bool force) {
    if (m_layout) {
        return m_layout->doLayout(force);
    }
    bool changed = false;
    for (const P<ILayoutItem>& child : std::vector(m_children)) {
        changed = child->layout(force) || changed;
    }
    return changed;
}

void CLayoutGroup::resetLayout() {
    if (m_layout) {
        m_layout->reset();
    } else {
        for (const P<ILayoutItem>& child : std::vector(m_children)) {
            child->resetLayout();
        }
    }
}

void CLayoutGroup::place(CPoint point) {
    m_rect = CRect{point.x, point.y, m_assigned.width, m_assigned.height};
    if (m_layout) {
        m_layout->place(toLayoutPosition(point));
    } else {
        for (const P<ILayoutItem>& child : std::vector(m_children)) {
            child->place(child->getPosition());
        }
    }
}

void CLayoutGroup::setAssignedSize(const SLayoutSize& size) {
    if (m_layout) {
        m_layout->setAssignedSize(toLayoutSize(size));
    }
    m_assigned = size;
}

SLayoutSize CLayoutGroup::getAssignedSize() {
    return m_assigned;
}

SLayoutSize CLayoutGroup::getSizeOfType(ESizeType type) {
    SLayoutSize size;
    if (m_layout) {
        size = m_layout->getSize(type);
    }
    return fromLayoutSize(size);
}

bool CLayoutGroup::isSizeAdjustable() {
    return m_layout && m_layout->isSizeAdjustable();
}

void CLayoutGroup::adjustSize(CSize& size) {
    const SLayoutSize inner = toLayoutSize(SLayoutSize{size.width, size.height, true, true});
    CSize proposal{inner.width, inner.height};
    if (m_layout) {
        m_layout->adjustSize(proposal);
    }
    const SLayoutSize outer = fromLayoutSize(
        SLayoutSize{proposal.width, proposal.height, inner.widthFixed, inner.heightFixed});
    size = CSize{outer.width, outer.height};
}

void CLayoutGroup::relayout() {
    const CPoint position = getPosition();
    const CSize size = getSize();
    if (m_layout) {
        const SLayoutSize inner = toLayoutSize(SLayoutSize{size.width, size.height, true, true});
        const CPoint corner = toLayoutPosition(position);
        m_layout->layoutInRect(CRect{corner.x, corner.y, inner.width, inner.height});
        return;
    }
    prepareLayout();
    setAssignedSize(SLayoutSize{size.width, size.height, true, true});
    while (layout(false)) {
    }
    place(position);
}

void CLayoutGroup::bringToFront() {
    for (const P<ILayoutItem>& child : std::vector(m_children)) {
        child->bringToFront();
    }
}

void CLayoutGroup::setLayoutParams(const P<ILayoutParams>& params) {
    m_params = params;
}

P<ILayoutParams> CLayoutGroup::getLayoutParams() const {
    return m_params;
}

P<ILayoutGroup> CLayoutGroup::getParent() const {
    return P<ILayoutGroup>(m_parent);
}

void CLayoutGroup::removeFromParent() {
    if (m_parent) {
        m_parent->removeItem(this);
    }
}

void CLayoutGroup::setParent(ILayoutGroup* parent) {
    m_parent = parent;
}

void CLayoutGroup::clearParent(ILayoutGroup* parent) {
    if (m_parent == parent) {
        m_parent = nullptr;
    }
}

void CLayoutGroup::setLayout(const P<ILayout>& layout) {
    if (m_layout) {
        m_layout->setClient(nullptr);
    }
    m_layout = layout;
    if (m_layout) {
        m_layout->setClient(this);
    }
}

P<ILayout> CLayoutGroup::getLayout() const {
    return m_layout;
}

P<ILayoutGroup> CLayoutGroup::createGroup(const P<ILayout>& layout, const P<ILayoutParams>& params,
                                          ILayoutItem* before) {
    P<ILayoutGroup> group = newLayoutGroup(this, layout, params);
    insertItem(group, before);
    return group;
}

bool CLayoutGroup::dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) {
    const P<ILayoutGroup> held(group);
    if (!removeItem(group)) {
        return false;
    }
    ILayoutGroup* const into = target ? target : this;
    const std::int32_t count = group->getItemCount();
    for (std::int32_t i = 0; i < count; ++i) {
        into->insertItem(group->getItem(i), nullptr);
    }
    return true;
}

void CLayoutGroup::insertItem(const P<ILayoutItem>& item, ILayoutItem* before) {
    auto at = std::find_if(m_children.begin(), m_children.end(),
                           [before](const P<ILayoutItem>& c) { return before && c == before; });
    m_children.insert(at, item);
    item->setParent(this);
}

bool CLayoutGroup::removeItem(ILayoutItem* item) {
    item->clearParent(this);
    const auto found = std::find(m_children.begin(), m_children.end(), item);
    if (found == m_children.end()) {
        return false;
    }
    // Released only once the list no longer holds it.
    const P<ILayoutItem> removed = std::move(*found);
    m_children.erase(found);
    return true;
}

void CLayoutGroup::removeAllItems() {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        (*it)->clearParent(this);
    }
    std::vector<P<ILayoutItem>> removed;
    removed.swap(m_children);
}

std::int32_t CLayoutGroup::getItemCount() const {
    return static_cast<std::int32_t>(m_children.size());
}

P<ILayoutItem> CLayoutGroup::getItem(std::int32_t index) const {
    if (index < 0 || index >= getItemCount()) {
        throw CInvalidArgError(String(u"index"), String(u"CLayoutGroup::getItem"), this);
    }
    return m_children[static_cast<std::size_t>(index)];
}

P<ILayoutItem> CLayoutGroup::findItem(const String& id, bool recursive) const {
    for (const P<ILayoutItem>& child : m_children) {
        if (child->getId() == id) {
            return child;
        }
    }
    if (recursive) {
        for (const P<ILayoutItem>& child : m_children) {
            if (auto* group = interfaceCast<ILayoutGroup>(child.get())) {
                if (P<ILayoutItem> found = group->findItem(id, true)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

SLayoutSize CLayoutGroup::toLayoutSize(const SLayoutSize& size) {
    return size;
}

SLayoutSize CLayoutGroup::fromLayoutSize(const SLayoutSize& size) {
    return size;
}

CPoint CLayoutGroup::toLayoutPosition(CPoint point) {
    return point;
}

void CLayoutGroup::removeAllItemsOnce() {
    if (!m_childrenRemoved) {
        removeAllItems();
    }
    m_childrenRemoved = true;
}

}  // namespace vanto::gui
