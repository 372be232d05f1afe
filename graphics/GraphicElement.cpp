#include "graphics/GraphicElement.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicCircle.h"
#include "graphics/GraphicTypes.h"
#include "graphics/HitTests.h"
#include "graphics/ResourceIds.h"
#include "vanto/core/Cast.h"
#include "wxutil/WxText.h"

namespace graphics {
namespace {

// The circle of a pair that the overlap rules treat as a circle.
const CGraphicCircle& asOverlapCircle(const CGraphicElement& element) {
    return *vanto::strictCast<const CGraphicCircle>(&element);
}

}  // namespace

CGraphicElement::CGraphicElement() : m_resourceId(static_cast<std::uint64_t>(drawResourceId())) {}

CGraphicElement::~CGraphicElement() = default;

wxString CGraphicElement::getDisplayName() const {
    const wxString name = getName();
    return name.empty() ? GraphicTypeToStr(getType()) : name;
}

wxString CGraphicElement::getHint() const {
    if (m_hint.empty() && isEditable() && isEmpty()) {
        return wxutil::lookupWxText(u"graphics.CGraphicElement.ClickToEdit",
                                    u"Double click to edit");
    }
    return m_hint;
}

bool CGraphicElement::contains(double x, double y) const {
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    return rotatedRectContains(CRealRect::fromCentre(centre.x, centre.y, size.x, size.y),
                               getRotation(), {x, y});
}

void CGraphicElement::copyFrom(const vanto::IBase* object) {
    const auto* other = vanto::interfaceCast<CGraphicElement>(object);
    if (other == nullptr || other == this) {
        return;
    }
    setCenter(other->getCenter());
    m_modified = other->m_modified;
    setSizeRaw(other->getSize());
    setRotation(other->getRotation());
    setFlags(other->getFlags());
    setName(other->getName());
    setColoured(other->isColoured());
    setState(kStateMirrorX, other->getState(kStateMirrorX));
    setState(kStateMirrorY, other->getState(kStateMirrorY));
    m_contentId = other->m_contentId;
    m_contentIndex = other->m_contentIndex;
    m_textId = other->m_textId;
    setVisible(other->isVisible());
    copyTagsFrom(*other);
    setGroups(other->getGroups());
}

bool CGraphicElement::intersects(const CGraphicElement& other) const {
    const CGraphicElement* first = this;
    const CGraphicElement* second = &other;
    if (second->getType() < first->getType()) {
        std::swap(first, second);
    }
    const int a = first->getType();
    const int b = second->getType();
    if (a == kGraphicTypeCircle && (b == kGraphicTypeRectangle || b == kGraphicTypeShape)) {
        const CGraphicCircle& circle = asOverlapCircle(*first);
        return rectContainsWithTolerance(second->getBoundingRect(), circle.getCenter(),
                                         circle.getSize().x);
    }
    if (a == kGraphicTypeCircle && b == kGraphicTypeCircle) {
        const CGraphicCircle& one = asOverlapCircle(*first);
        const CGraphicCircle& two = asOverlapCircle(*second);
        return circlesOverlap(one.getCenter(), one.getSize().x, two.getCenter(), two.getSize().x);
    }
    if ((a == kGraphicTypeRectangle && b == kGraphicTypeRectangle) ||
        (a == kGraphicTypeShape && b == kGraphicTypeShape)) {
        return rectsIntersect(first->getBoundingRect(), second->getBoundingRect());
    }
    return false;
}

bool CGraphicElement::isInGroup(int nr) const {
    const auto found = m_groups.find(nr);
    return found != m_groups.end() && found->second;
}

std::vector<int> CGraphicElement::getGroups() const {
    std::vector<int> groups;
    for (const auto& [nr, on] : m_groups) {
        if (on) {
            groups.push_back(nr);
        }
    }
    return groups;
}

void CGraphicElement::setGroups(const std::vector<int>& groups) {
    m_groups.clear();
    for (const int nr : groups) {
        addGroup(nr);
    }
}

bool CGraphicElement::hasGroups() const {
    return std::any_of(m_groups.begin(), m_groups.end(),
                       [](const auto& entry) { return entry.second; });
}

bool CGraphicElement::sharesGroupWith(const CGraphicElement& other) const {
    const std::vector<int> groups = getGroups();
    return std::any_of(groups.begin(), groups.end(), [&](int nr) { return other.isInGroup(nr); });
}

void CGraphicElement::invalidateHitMask() {
    m_hitMask.clear();
    m_hitMask.shrink_to_fit();
    m_hitMaskRect = CRealRect();
}

}  // namespace graphics
