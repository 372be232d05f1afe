/*
 * Gives graphic elements their common copying, group membership, overlap tests and hit tests.
 * contains() works on the rotated rectangle alone, while isTransparentAt() looks at painted
 * pixels: renderHitMask() calls paint() on an off-screen bitmap and keeps its alpha values. That
 * mask is reused as long as the element's device box stays the same, so a change of look that
 * keeps the box shows in the test only after invalidateHitMask(). Groups are flags in a map, where
 * a false entry means the same as none.
 */
#include "graphics/GraphicElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/GraphicCircle.h"
#include "graphics/GraphicTypes.h"
#include "graphics/HitTests.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/ResourceIds.h"
#include "vanto/core/Cast.h"
#include "wxutil/WxText.h"

namespace graphics {
namespace {

// The circle of a pair that the overlap rules treat as a circle.
const CGraphicCircle& asOverlapCircle(const CGraphicElement& element) {
    // The cast relies on the caller having compared getType() with kGraphicTypeCircle first.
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

// The resource id is left out, so a copy keeps the id drawn in its own constructor. An object that
// is no element, or the element itself, changes nothing.
void CGraphicElement::copyFrom(const vanto::IBase* object) {
    const auto* other = vanto::interfaceCast<CGraphicElement>(object);
    if (other == nullptr || other == this) {
        return;
    }
    setCenter(other->getCenter());
    m_modified = other->m_modified;
    // Goes through the kind's own override: a CGraphicDummy raises the copied size to its own
    // minimum.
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
    // Sorting by type number lets each mixed pair be tested in one order. This holds only while
    // the circle's number is lower than those of the rectangle and the shape; otherwise the swap
    // would move the circle to second place and the pair would end at false.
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
    // removeGroup() leaves a false entry behind, so finding the number is not enough. find() also
    // adds no entry, unlike the non-const overload.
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

bool CGraphicElement::isTransparentAt(double x, double y, const CPaintContext& context) {
    constexpr std::uint8_t kOpaqueFrom = 10;
    // The rotated corners go through the context's matrix, and the upright box around them is the
    // area the mask covers. The point is taken to the same device space and then made relative to
    // the box's corner. With the box at (100, 50) and 40 wide, device point (103.6, 52.2) gives
    // column 3, row 2 and index 2 * 40 + 3 = 83.
    CRealAnchorFrame device(CRealAnchorFrame::kPoints);
    transformAnchorFrame(device, context.getMatrix(), getRotatedAnchors());
    const CRealRect box = device.getBoundingBox();
    CRealPoint point;
    transformPoint(point, context.getMatrix(), CRealPoint(x, y));
    const double dx = point.x - box.x;
    const double dy = point.y - box.y;
    // Turns away points outside before anything is rendered, and keeps negative offsets from the
    // unsigned casts below.
    if (!CRealRect(0.0, 0.0, box.width, box.height).contains(dx, dy)) {
        return true;
    }
    // Position counts as well as size, so scrolling or zooming the element renders a new mask.
    if (m_hitMask.empty() || !m_hitMaskRect.nearlyEquals(box, 0.001)) {
        renderHitMask(context, box);
    }
    // The mask covers the box cut down to whole pixels: a point in the fraction beyond its last
    // column or row lies outside it.
    const auto column = static_cast<std::size_t>(dx);
    const auto row = static_cast<std::size_t>(dy);
    // Cut down in the same way as in renderHitMask(); the row length must match the one the mask
    // was stored with.
    const auto width = static_cast<std::size_t>(m_hitMaskRect.width);
    const auto height = static_cast<std::size_t>(m_hitMaskRect.height);
    if (column >= width || row >= height || row * width + column >= m_hitMask.size()) {
        return true;
    }
    return m_hitMask[row * width + column] < kOpaqueFrom;
}

void CGraphicElement::renderHitMask(const CPaintContext& context, const CRealRect& box) {
    // Cleared first, so a box less than a pixel wide or high leaves an empty mask, which
    // isTransparentAt() reports as transparent.
    m_hitMask.clear();
    m_hitMaskRect = box;
    const int width = static_cast<int>(box.width);
    const int height = static_cast<int>(box.height);
    if (width <= 0 || height <= 0) {
        return;
    }
    wxImage clear(width, height, true);
    clear.SetAlpha();
    // Starts fully transparent, so pixels that paint() does not touch keep alpha 0.
    std::memset(clear.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    wxBitmap bitmap(clear, 32);
    {
        wxMemoryDC dc(bitmap);
        CPaintContext pass = context.cloneForDC(dc, this);
        CMatrix4x4 matrix;
        // Shifts the box's corner to the bitmap's origin: what the context would paint at device x
        // 103.6 with box.x 100 lands at 3.6.
        multiplyMatrices(matrix, context.getMatrix(), makeTranslationMatrix(-box.x, -box.y));
        pass.setMatrix(matrix);
        paint(pass);
        // The bitmap has to be out of the DC before its pixels are converted.
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (image.HasAlpha()) {
        m_hitMask.assign(image.GetAlpha(), image.GetAlpha() + count);
    } else {
        // Without an alpha channel painted and unpainted pixels cannot be told apart, so the whole
        // box counts as opaque.
        m_hitMask.assign(count, 255);
    }
}

void CGraphicElement::invalidateHitMask() {
    m_hitMask.clear();
    // clear() alone would keep the memory; the empty mask is what triggers the next rendering.
    m_hitMask.shrink_to_fit();
    m_hitMaskRect = CRealRect();
}

}  // namespace graphics
