/*
 * Manages an ordered list of shared elements together with a lazily computed bounding box, an
 * optional content box and extension data. Elements report changes through the listener call,
 * which only marks the box stale; the next request for it does the computing. An element may stand
 * in the list several times and is then registered once per place, so code that edits the list has
 * to keep registrations and places in step. Bulk changes run inside a bracket, which holds back
 * paint and marks the box stale when the outermost one closes. Cloning a document combines
 * assignFrom, dropAssignedElements and copyFrom in that order.
 */
#include "graphics/GraphicDocument.h"

#include <algorithm>
#include <map>
#include <set>

#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/XDatas.h"
#include "vanto/core/Cast.h"

namespace graphics {
namespace {

// The pen setter of the kinds that draw with one; false for the other kinds.
bool setGraphicKindPen(CGraphicElement& element, const wxPen& pen) {
    // The type number alone picks the cast, so each constant must belong to the class named in its
    // case. A new kind with a pen needs a case here, or setPenAll passes over it.
    switch (element.getType()) {
        case kGraphicTypeLine:
            vanto::strictCast<CGraphicLine>(&element)->setPen(pen);
            return true;
        case kGraphicTypePoint:
            vanto::strictCast<CGraphicPoint>(&element)->setPen(pen);
            return true;
        case kGraphicTypeCircle:
            vanto::strictCast<CGraphicCircle>(&element)->setPen(pen);
            return true;
        case kGraphicTypeRectangle:
            vanto::strictCast<CGraphicRectangle>(&element)->setPen(pen);
            return true;
        case kGraphicTypeDimension:
            vanto::strictCast<CGraphicDimension>(&element)->setPen(pen);
            return true;
        default:
            return false;
    }
}

// The stretch of box onto rect about their centres.
CMatrix4x4 fitGraphicBoxMatrix(const CRealRect& box, const CRealRect& rect) {
    // Moves the box's centre to the origin, scales there, then moves to the target's centre. Box
    // (0, 0, 10, 20) onto (100, 100, 50, 20) scales by 5 and 1, and corner (0, 0) goes by (-5,
    // -10) and (-25, -10) to (100, 100). The box's width and height are divisors and must not be
    // zero.
    const CRealPoint from = box.getCentre();
    const CRealPoint to = rect.getCentre();
    CMatrix4x4 matrix;
    multiplyMatrices(matrix, makeTranslationMatrix(-from.x, -from.y),
                     makeScaleMatrix(rect.width / box.width, rect.height / box.height));
    // Here the output is also an input, so multiplyMatrices has to cope with that.
    multiplyMatrices(matrix, matrix, makeTranslationMatrix(to.x, to.y));
    return matrix;
}

}  // namespace

CGraphicContainer::CGraphicContainer() : m_xdatas(CXDatas::create()) {}

CGraphicContainer::~CGraphicContainer() {
    beginUpdate();
    // Elements can outlive the container through other references and know it only by a plain
    // pointer, so the registrations must go before the list does.
    unlistenAll();
    m_elements.clear();
    m_xdatas = nullptr;
}

void CGraphicContainer::onElementChanged(CGraphicBase* /*element*/) {
    // Nothing is computed here, so a run of changes costs one recomputation at the next request.
    m_boundingBoxValid = false;
}

void CGraphicContainer::beginUpdate() {
    ++m_updateCount;
}

void CGraphicContainer::endUpdate() {
    // After two opens the first close only brings the count to 1; the second reaches 0 and marks
    // the box stale. A surplus close would give -1 and is put back to 0, so the next bracket
    // counts correctly.
    if (--m_updateCount <= 0) {
        m_updateCount = 0;
        m_boundingBoxValid = false;
    }
}

void CGraphicContainer::updateBoundingBox() {
    m_boundingBox.clear();
    if (!m_elements.empty()) {
        // Starting from the first element's corners instead of zeros keeps the origin out of the
        // union: a lone element from (10, 10) to (20, 20) gives just that box.
        CRealPoint low(m_elements.front()->getBoundingRect().getTopLeft());
        CRealPoint high(m_elements.front()->getBoundingRect().getBottomRight());
        for (const vanto::P<CGraphicElement>& element : m_elements) {
            const CRealRect r = element->getBoundingRect();
            low = CRealPoint::componentMin(low, r.getTopLeft());
            high = CRealPoint::componentMax(high, r.getBottomRight());
        }
        m_boundingBox = CRealRect::fromCorners(low.x, low.y, high.x, high.y);
    }
    // Set for an empty list as well, whose cleared box is a valid result.
    m_boundingBoxValid = true;
}

void CGraphicContainer::unlistenOnce(CGraphicElement& element) {
    // The element's list holds the container once per place; removing takes every entry.
    element.removeListener(this);
    // Registers again once for each place still in the list, so callers must take the place out
    // first. With three places and one removed, all three entries go and two come back.
    for (const vanto::P<CGraphicElement>& e : m_elements) {
        if (e.get() == &element) {
            element.addListener(this);
        }
    }
}

void CGraphicContainer::unlistenAll() {
    // Has to run while the list still holds the elements, since it finds them there.
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->removeListener(this);
    }
}

void CGraphicContainer::clear() {
    removeAll();
    m_hasContentBox = false;
}

void CGraphicContainer::removeAll() {
    unlistenAll();
    m_elements.clear();
    // Elements no longer listened to cannot report anything, so the box is marked stale by hand.
    m_boundingBoxValid = false;
}

CRealRect CGraphicContainer::getBoundingBox() {
    if (!m_boundingBoxValid) {
        updateBoundingBox();
    }
    return m_boundingBox;
}

CRealRect CGraphicContainer::getContentBox() {
    return m_hasContentBox ? m_contentBox : getBoundingBox();
}

void CGraphicContainer::setContentBox(double x, double y, double width, double height) {
    m_contentBox = CRealRect(x, y, width, height);
    m_hasContentBox = true;
}

void CGraphicContainer::clearContentBox() {
    m_contentBox.clear();
    m_hasContentBox = false;
}

void CGraphicContainer::addElement(const vanto::P<CGraphicElement>& element) {
    if (!element) {
        return;
    }
    m_elements.push_back(element);
    element->addListener(this);
    // Appending is no change of the element itself, so the container calls its own handler to mark
    // the box stale.
    onElementChanged(element.get());
}

vanto::P<CGraphicElement> CGraphicContainer::getElement(std::int32_t index) const {
    return m_elements[static_cast<std::size_t>(index)];
}

std::int32_t CGraphicContainer::indexOf(const CGraphicElement* element) const {
    const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                    [&](const auto& e) { return e.get() == element; });
    return found == m_elements.end() ? -1 : static_cast<std::int32_t>(found - m_elements.begin());
}

bool CGraphicContainer::removeElement(const CGraphicElement* element) {
    // Testing before decrementing lets the unsigned index run down to 0 without wrapping, and an
    // empty list ends at once.
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        if (m_elements[i].get() == element) {
            // This reference keeps the element alive after the erase, which may drop the last
            // other one, until unlistenOnce is done with it.
            const vanto::P<CGraphicElement> kept = m_elements[i];
            m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
            unlistenOnce(*kept);
            return true;
        }
    }
    return false;
}

bool CGraphicContainer::removeElementsWithTag(const wxString& tag) {
    bool removed = false;
    // Walking down keeps the indexes still to visit valid after an erase. If the object stands in
    // several places, the later ones are already gone, so removeElement's search from the end hits
    // place i.
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        if (static_cast<const CGraphicElement&>(*m_elements[i]).hasTag(tag)) {
            // The call stands before the "or"; the other way round, removals would stop after the
            // first success.
            removed = removeElement(m_elements[i].get()) || removed;
        }
    }
    return removed;
}

bool CGraphicContainer::removeSelected() {
    bool removed = false;
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        if (m_elements[i]->isSelected()) {
            removed = removeElement(m_elements[i].get()) || removed;
        }
    }
    return removed;
}

void CGraphicContainer::replaceElement(const CGraphicElement* old,
                                       const vanto::P<CGraphicElement>& replacement) {
    const std::int32_t index = indexOf(old);
    if (index < 0 || !replacement) {
        return;
    }
    // Holds the old element through the swap, because unlistenOnce needs it alive and must see the
    // list without this place.
    const vanto::P<CGraphicElement> replaced = m_elements[static_cast<std::size_t>(index)];
    m_elements[static_cast<std::size_t>(index)] = replacement;
    unlistenOnce(*replaced);
    replacement->addListener(this);
}

void CGraphicContainer::replaceElementEverywhere(const CGraphicElement* old,
                                                 const vanto::P<CGraphicElement>& replacement) {
    // Mirrors, which hold documents of their own, take part once their kind is built.
    replaceElement(old, replacement);
}

void CGraphicContainer::moveElement(const CGraphicElement* element, std::int32_t newIndex) {
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].get() == element && static_cast<std::int32_t>(i) != newIndex) {
            const vanto::P<CGraphicElement> moved = m_elements[i];
            m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
            // The target counts in the list after the erase: moving A to 2 in A, B, C leaves B, C
            // and inserts at the end, giving B, C, A. Larger indexes are cut to the end, negative
            // ones to 0. Registrations stay untouched, as the number of places is the same.
            const std::size_t target =
                std::min(static_cast<std::size_t>(std::max(newIndex, 0)), m_elements.size());
            m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(target), moved);
            return;
        }
    }
}

void CGraphicContainer::transformAll(const CMatrix4x4& matrix) {
    const CGraphicUpdateBracket update(*this);
    // Iterates over a copy, since transform can notify listeners and one that edits the list would
    // otherwise invalidate the loop. An element in two places is transformed twice.
    for (const vanto::P<CGraphicElement>& element : std::vector(m_elements)) {
        element->transform(matrix);
    }
}

void CGraphicContainer::transformTagged(const wxString& tag, const CMatrix4x4& matrix) {
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : std::vector(m_elements)) {
        if (static_cast<const CGraphicElement&>(*element).hasTag(tag)) {
            element->transform(matrix);
        }
    }
}

void CGraphicContainer::fitToRect(const CRealRect& rect) {
    transformAll(fitGraphicBoxMatrix(getContentBox(), rect));
}

void CGraphicContainer::fitTaggedToRect(const CRealRect& rect, const wxString& tag) {
    // The mapping comes from the content box of the whole container, not from the bounds of the
    // tagged elements.
    transformTagged(tag, fitGraphicBoxMatrix(getContentBox(), rect));
}

void CGraphicContainer::setPenAll(const wxPen& pen) {
    // Setters such as the circle's setPen only store the pen and notify nobody, so it is the
    // closing bracket that marks the box stale.
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        setGraphicKindPen(*element, pen);
    }
}

void CGraphicContainer::addTagToAll(const wxString& tag) {
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->addTag(tag);
    }
}

void CGraphicContainer::setModifiedAll(bool modified) {
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->setModified(modified);
    }
}

void CGraphicContainer::setVisibleAll(bool visible) {
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->setVisible(visible);
    }
}

void CGraphicContainer::deselectAll() {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        element->setSelected(false);
    }
}

void CGraphicContainer::copyElementsFrom(const CGraphicContainer& other) {
    // The copied vector lets a container append its own elements: addElement grows m_elements,
    // which must not be the list being walked.
    addElementsFrom(std::vector(other.m_elements));
}

void CGraphicContainer::addElementsFrom(const std::vector<vanto::P<CGraphicElement>>& elements) {
    const CGraphicUpdateBracket update(*this);
    for (const vanto::P<CGraphicElement>& element : elements) {
        addElement(element);
    }
}

void CGraphicContainer::assignFrom(const CGraphicContainer& other) {
    // Going on with itself would take off its own registrations and never put them back.
    if (&other == this) {
        return;
    }
    unlistenAll();
    // Not listened to: a clone empties the list again, the mirror keeps it as its source.
    m_elements = other.m_elements;
    m_boundingBoxValid = other.m_boundingBoxValid;
    m_boundingBox = other.m_boundingBox;
    m_hasContentBox = other.m_hasContentBox;
    m_contentBox = other.m_contentBox;
    // Shared, not cloned: a change to the extension data through one container shows in the other
    // until copyFrom replaces it.
    m_xdatas = other.m_xdatas;
}

void CGraphicContainer::copyFrom(const CGraphicContainer& other) {
    // Clones are appended to what the container already holds, while the extension data is
    // replaced. The content box is left alone; clone gets it from assignFrom.
    const CGraphicUpdateBracket update(*this);
    m_xdatas = other.m_xdatas ? other.m_xdatas->clone() : vanto::P<CXDatas>();
    for (const vanto::P<CGraphicElement>& element : std::vector(other.m_elements)) {
        addElement(element->clone());
    }
}

vanto::P<CGraphicElement> CGraphicContainer::findByContentId(const wxString& id) const {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        if (element->getContentId().IsSameAs(id, false)) {
            return element;
        }
    }
    return nullptr;
}

vanto::P<CGraphicElement> CGraphicContainer::findWithTag(const wxString& tag) const {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        if (static_cast<const CGraphicElement&>(*element).hasTag(tag)) {
            return element;
        }
    }
    return nullptr;
}

vanto::P<CGraphicElement> CGraphicContainer::findWithTags(const wxString& tagA,
                                                          const wxString& tagB) const {
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        const CGraphicElement& e = *element;
        if (e.hasTag(tagA) && e.hasTag(tagB)) {
            return element;
        }
    }
    return nullptr;
}

std::vector<wxString> CGraphicContainer::collectTags() const {
    // The set drops repeated tags and yields them in ascending order.
    std::set<wxString> tags;
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        for (const wxString& tag : element->getTags()) {
            tags.insert(tag);
        }
    }
    return {tags.begin(), tags.end()};
}

vanto::P<CGraphicElement> CGraphicContainer::elementAt(double x, double y,
                                                       const CPaintContext& context,
                                                       int mask) const {
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        CGraphicElement& element = **it;
        // One shared bit is enough, and a mask of 0 finds nothing.
        if (!element.isVisible() || (element.getFlags() & mask) == 0 || !element.contains(x, y)) {
            continue;
        }
        // Where such an element is transparent the search goes on, so one lying beneath it can be
        // hit.
        if (static_cast<const CGraphicElement&>(element).hasTag(wxS("transparent-hit")) &&
            element.isTransparentAt(x, y, context)) {
            continue;
        }
        return *it;
    }
    return nullptr;
}

std::vector<vanto::P<CGraphicElement>> CGraphicContainer::elementsInRect(double x, double y,
                                                                         double width,
                                                                         double height,
                                                                         int mask) const {
    constexpr int kPointInsideBits = 0x1010;
    const CRealRect band(x, y, width, height);
    std::vector<vanto::P<CGraphicElement>> found;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        const CGraphicElement& element = **it;
        if (!element.isEditable() || (element.getFlags() & mask) == 0) {
            continue;
        }
        // This is the upright box around the rotated anchors, so a band touching only a corner of
        // that box still counts.
        const CRealRect outline = element.getRotatedAnchors().getBoundingBox();
        if (!outline.intersects(band)) {
            continue;
        }
        // With either of these mask bits set, an element whose outline already holds the point (x,
        // y) is left out.
        if ((mask & kPointInsideBits) != 0 && outline.contains(x, y)) {
            continue;
        }
        found.push_back(*it);
    }
    return found;
}

bool CGraphicContainer::overlaps(CGraphicContainer& other) {
    // Comparing the two overall boxes first avoids testing every pair when the containers lie
    // apart. It may recompute a stale box on either side.
    if (!getBoundingBox().intersects(other.getBoundingBox())) {
        return false;
    }
    for (const vanto::P<CGraphicElement>& mine : m_elements) {
        for (const vanto::P<CGraphicElement>& theirs : other.m_elements) {
            if (mine->intersects(*theirs)) {
                return true;
            }
        }
    }
    return false;
}

void CGraphicContainer::paint(CPaintContext& context) {
    // Keeps a half-finished bulk change off the screen.
    if (m_updateCount > 0) {
        return;
    }
    // The copy holds a reference on each element, so the walk survives a paint that alters the
    // list.
    for (const vanto::P<CGraphicElement>& element : std::vector(m_elements)) {
        if (element->isVisible()) {
            element->paint(context);
        }
    }
}

void CGraphicContainer::paintInRect(CPaintContext& context, const CRealRect& rect) {
    for (const vanto::P<CGraphicElement>& element : std::vector(m_elements)) {
        if (element->isVisible() && element->getBoundingRect().intersects(rect)) {
            element->paint(context);
        }
    }
}

vanto::P<CGraphicDocument> CGraphicDocument::create() {
    return vanto::newObject<CGraphicDocument>();
}

vanto::P<CGraphicDocument> CGraphicDocument::clone() const {
    vanto::P<CGraphicDocument> copy = create();
    copy->assignFrom(*this);
    // assignFrom has brought the boxes over but also the source's own elements, unregistered. They
    // must go before copyFrom, or the copy would hold the originals next to their clones; copyFrom
    // then registers the clones and swaps the shared extension data for a copy.
    copy->dropAssignedElements();
    copy->copyFrom(*this);
    return copy;
}

}  // namespace graphics
