/*
 * Stores an element's placement as centre, unrotated size and rotation, and works out boxes and
 * anchor points from them on request. The calculations read through the virtual getters, so a
 * derived class that overrides one changes the results too. Moves and resizes end in setCenter and
 * setSizeRaw, which store the value and notify, so an operation that changes both notifies twice.
 * Tags live in a map from name to bool, in which a false entry counts as no tag.
 */
#include "graphics/GraphicBase.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicListener.h"
#include "graphics/Matrix4x4.h"
#include "graphics/RealMath.h"
#include "graphics/TransformStack.h"

namespace graphics {
namespace {

// Ignores the fraction, so 90.7 counts as a quarter turn. Infinite and NaN angles count as one
// too.
bool isWholeQuarterTurn(double degrees) {
    return !std::isfinite(degrees) || std::fmod(std::trunc(degrees), 90.0) == 0.0;
}

}  // namespace

CGraphicBase::CGraphicBase() = default;

CGraphicBase::~CGraphicBase() = default;

CRealPoint CGraphicBase::getTopLeft() const {
    const CRealPoint size = getSize();
    const CRealPoint centre = getCenter();
    return {centre.x - size.x * 0.5, centre.y - size.y * 0.5};
}

void CGraphicBase::setTopLeft(double x, double y) {
    const CRealPoint size = getSize();
    setCenter({x + size.x * 0.5, y + size.y * 0.5});
}

void CGraphicBase::setCenter(const CRealPoint& centre) {
    m_center = centre;
    notifyChanged();
}

void CGraphicBase::setSizeRaw(const CRealPoint& size) {
    m_size = size;
    notifyChanged();
}

void CGraphicBase::setSize(const CRealPoint& size) {
    const double radians = degToRad(getRotation());
    if (isWholeQuarterTurn(getRotation())) {
        // Turns the wanted screen size back into the element's own axes; fabs drops the signs this
        // brings. At 90 degrees a wanted 200 by 100 is stored as 100 by 200.
        CRealPoint turned;
        transformVector(turned, makeRotationMatrix(-radians), size);
        setSizeRaw({std::fabs(turned.x), std::fabs(turned.y)});
        return;
    }
    const CRealPoint rotated = getRotatedSize();
    // Rotated first, then scaled along the screen axes.
    CTransformStack stack;
    // Unequal factors shear the turned rectangle, and just its edge lengths are kept. A 100 by 100
    // element at 45 degrees covers about 141.4 each way; asked to cover 282.8 by 141.4, it is
    // scaled by (2, 1) and both edges become about 158.1.
    stack.pushTransform(makeScaleMatrix(size.x / rotated.x, size.y / rotated.y));
    stack.pushTransform(makeRotationMatrix(radians));
    const CRealPoint own = getSize();
    CRealAnchorFrame frame(0);
    transformAnchorFrame(
        frame, stack.getCurrent(),
        CRealAnchorFrame::fromCentre(0.0, 0.0, own.x, own.y, CRealAnchorFrame::kPoints));
    double width = frame.getPoint(3).subtract(frame.getPoint(2)).length();
    double height = frame.getPoint(0).subtract(frame.getPoint(3)).length();
    // Also catches the NaN of a zero rotated extent.
    if (!(width >= 1.0)) {
        width = 1.0;
    }
    if (!(height >= 1.0)) {
        height = 1.0;
    }
    setSizeRaw({width, height});
}

CRealPoint CGraphicBase::getRotatedSize() const {
    const double a = degToRad(getRotation());
    const CRealPoint size = getSize();
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {std::fabs(size.x * c) + std::fabs(size.y * s),
            std::fabs(size.x * s) + std::fabs(size.y * c)};
}

// Worked values: 450 gives 90, 720 gives 360, -90.5 gives 270 and -360 gives 0.
void CGraphicBase::setRotation(double degrees) {
    double r = std::trunc(degrees);
    if (!std::isfinite(r)) {
        r = 0.0;
    }
    r = std::fmod(r, 360.0);
    if (r == 0.0 && std::trunc(degrees) > 0.0) {
        r = 360.0;
    }
    if (r < 0.0) {
        r += 360.0;
    }
    // Turns the negative zero that fmod yields for -360 into a plain 0.
    m_rotation = r == 0.0 ? 0.0 : r;
    notifyChanged();
}

void CGraphicBase::setState(int index, bool value) {
    m_state[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool CGraphicBase::getState(int index) const {
    return m_state[static_cast<std::size_t>(index)] != 0;
}

CRealRect CGraphicBase::getBoundingRect() const {
    const CRealPoint centre = getCenter();
    const CRealPoint size = getRotatedSize();
    return CRealRect::fromCentre(centre.x, centre.y, size.x, size.y);
}

CRealAnchorFrame CGraphicBase::getBoundingAnchors() const {
    const CRealRect r = getBoundingRect();
    return {r.x, r.y, r.width, r.height, CRealAnchorFrame::kPoints};
}

CRealAnchorFrame CGraphicBase::getRotatedAnchors() const {
    const CRealPoint size = getSize();
    CMatrix4x4 placement;
    // The frame is built around (0, 0), so it has to be rotated first and moved to the centre
    // after that; the other order would swing it around the origin.
    multiplyMatrices(placement, makeRotationMatrix(degToRad(getRotation())),
                     makeTranslationMatrixFromPoint(getCenter()));
    CRealAnchorFrame frame(0);
    transformAnchorFrame(
        frame, placement,
        CRealAnchorFrame::fromCentre(0.0, 0.0, size.x, size.y, CRealAnchorFrame::kPoints));
    return frame;
}

// The rotation stays as it is; a turning matrix acts just through the box it produces. Listeners
// first hear of the new centre while the size is still the old one.
void CGraphicBase::transform(const CMatrix4x4& matrix) {
    CRealRect moved;
    transformRect(moved, matrix, getBoundingRect());
    setCenter(moved.getCentre());
    setSize(moved.getSize());
}

void CGraphicBase::setSelected(bool selected) {
    setFlagBit(kFlagSelected, selected);
}

void CGraphicBase::addListener(IGraphicListener* listener) {
    m_listeners.push_back(listener);
}

bool CGraphicBase::hasListener(const IGraphicListener* listener) const {
    return std::find(m_listeners.rbegin(), m_listeners.rend(), listener) != m_listeners.rend();
}

void CGraphicBase::removeListener(const IGraphicListener* listener) {
    std::erase(m_listeners, listener);
}

// The loop uses an index and reads the size again at each step, because adding to the vector may
// move its storage. A listener added meanwhile is told in the same round.
void CGraphicBase::notifyChanged() {
    // A listener may add or remove listeners while it hears of the change.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        m_listeners[i]->onElementChanged(this);
    }
}

// Searches without inserting, unlike the non-const overload.
bool CGraphicBase::hasTag(const wxString& name) const {
    const auto found = m_tags.find(name);
    return found != m_tags.end() && found->second;
}

std::vector<wxString> CGraphicBase::getTags() const {
    std::vector<wxString> tags;
    for (const auto& [name, on] : m_tags) {
        if (on) {
            tags.push_back(name);
        }
    }
    return tags;
}

wxString CGraphicBase::getTagsText() const {
    wxString text;
    for (const wxString& tag : getTags()) {
        if (!text.empty()) {
            text += wxS(",");
        }
        text += tag;
    }
    return text;
}

void CGraphicBase::copyTagsFrom(const CGraphicBase& other) {
    // Taken before the clear, so that copying an element's tags onto itself keeps them. False
    // entries are not carried over.
    const std::vector<wxString> tags = other.getTags();
    m_tags.clear();
    for (const wxString& tag : tags) {
        addTag(tag);
    }
}

// Calls the non-const hasTag, so a name missing on one side leaves a false entry there, which
// getTags and hasAnyTag skip.
bool CGraphicBase::hasSameTags(CGraphicBase& other) {
    const std::vector<wxString> mine = getTags();
    const std::vector<wxString> theirs = other.getTags();
    if (mine.size() != theirs.size()) {
        return false;
    }
    return std::all_of(mine.begin(), mine.end(),
                       [&](const wxString& t) { return other.hasTag(t); }) &&
           std::all_of(theirs.begin(), theirs.end(), [&](const wxString& t) { return hasTag(t); });
}

bool CGraphicBase::hasAnyTag() const {
    return std::any_of(m_tags.begin(), m_tags.end(),
                       [](const auto& entry) { return entry.second; });
}

void CGraphicBase::setVisible(bool visible) {
    setState(kStateVisible, visible);
    // Needed here because setState is silent.
    notifyChanged();
}

bool CGraphicBase::isOddRotation() const {
    return !isWholeQuarterTurn(getRotation());
}

}  // namespace graphics
