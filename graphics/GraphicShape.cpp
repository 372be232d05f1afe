/*
 * Draws a filled and outlined figure whose kind is a number, and converts that number to and from
 * its XML keyword and display name. One table indexed by the number serves all three conversions.
 * Painting computes the unrotated rectangle in device coordinates, sets a transform that turns and
 * flips about its pivot, then draws the figure for the kind. Free forms take their outline from
 * the point elements of a separate document, scaled from that document's bounding box. Cloning
 * goes through copyFrom, and the XML methods run the base element's part before their own.
 */
#include "graphics/GraphicShape.h"

#include <wx/dcgraph.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/EffectDC.h"
#include "graphics/EffectGraphicsContext.h"
#include "graphics/FreeFormManager.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsPainting.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"
#include "wxutil/WXError.h"
#include "wxutil/WxText.h"

namespace graphics {
namespace {

// Ties a kind's XML keyword to the key and English text that ShapeTypeToStr hands to the text
// look-up.
struct SShapeTypeRow {
    const wchar_t* keyword;
    const char16_t* textKey;
    const char16_t* english;
};

// The row index is the ShapeType value, so rows must stay in the order of the enum: row 2 holds
// "ellipse" because kShapeEllipse is 2. Inserting a row in the middle would change the meaning of
// the numbers shapes hold.
const std::array<SShapeTypeRow, 4> kShapeTypeRows{{
    {L"rectangle", u"CGraphicShape.ShapeType.Rectangle", u"Rectangle"},
    {L"rounded-rectangle", u"CGraphicShape.ShapeType.RoundedRectangle", u"Rounded Rectangle"},
    {L"ellipse", u"CGraphicShape.ShapeType.Ellipse", u"Ellipse"},
    {L"free-form", u"CGraphicShape.ShapeType.FreeForm", u"Free form"},
}};

// The one range check for ShapeTypeToXml and ShapeTypeToStr. Negative numbers are refused before
// the cast to size_t, which would turn them into huge indexes; -1 and 4 both throw.
const SShapeTypeRow& shapeTypeRow(int type) {
    if (type < 0 || type >= static_cast<int>(kShapeTypeRows.size())) {
        throw wxutil::CWXError(wxS("ShapeTypeToXml. Unknwown type"));
    }
    return kShapeTypeRows[static_cast<std::size_t>(type)];
}

// The point elements of the free form's outline, in list order.
std::vector<CRealPoint> freeFormOutlinePoints(const CFreeForm& freeForm, CRealRect& box) {
    std::vector<CRealPoint> points;
    const vanto::P<CGraphicDocument> document = freeForm.getDocument();
    // Without a document the box stays as the caller made it, so its sizes mean something only
    // when points came back.
    if (document == nullptr) {
        return points;
    }
    box = document->getBoundingBox();
    for (std::int32_t i = 0; i < document->getCount(); ++i) {
        const vanto::P<CGraphicElement> element = document->getElement(i);
        // Elements of other kinds in the document add nothing to the outline; the order of the
        // points in the list decides how paint joins them.
        if (element != nullptr && element->getType() == kGraphicTypePoint) {
            points.push_back(element->getCenter());
        }
    }
    return points;
}

}  // namespace

wxString ShapeTypeToXml(int type) {
    return shapeTypeRow(type).keyword;
}

int ShapeTypeFromXml(const wxString& keyword) {
    for (std::size_t i = 0; i < kShapeTypeRows.size(); ++i) {
        // The false argument makes the comparison ignore case, so "Ellipse" gives 2 just as
        // "ellipse" does.
        if (keyword.IsSameAs(kShapeTypeRows[i].keyword, false)) {
            return static_cast<int>(i);
        }
    }
    throw wxutil::CWXError(wxS("ShapeTypeFromXml. Unknwown type:") + keyword);
}

wxString ShapeTypeToStr(int type) {
    const SShapeTypeRow& row = shapeTypeRow(type);
    return wxutil::lookupWxText(row.textKey, row.english);
}

CGraphicShape::CGraphicShape() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    addFlags(kFlagSelectable | kFlagEditable);
}

// Delegating to the default constructor sets the selectable and editable flags first; its black
// pen and brush are then replaced by the given ones.
CGraphicShape::CGraphicShape(const CRealRect& rect, const wxPen& pen, const wxBrush& brush)
    : CGraphicShape() {
    setSizeRaw(rect.getSize());
    setCenter(rect.getCentre());
    m_pen = pen;
    m_brush = brush;
}

vanto::P<CGraphicShape> CGraphicShape::createFilled(const CRealRect& rect,
                                                    const wxColour& penColour,
                                                    const wxColour& fillColour) {
    return vanto::newObject<CGraphicShape>(rect, wxPen(penColour, 1, wxPENSTYLE_SOLID),
                                           wxBrush(fillColour, wxBRUSHSTYLE_SOLID));
}

std::vector<CRealPoint> CGraphicShape::getFreeFormPoints() const {
    std::vector<CRealPoint> points;
    if (m_shapeType != kShapeFreeForm || m_freeForm == nullptr) {
        return points;
    }
    CRealRect box;
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    // The call in the loop header runs once, before the first pass, so box is filled by the time
    // the body divides by its sizes. With no points the body never runs.
    for (const CRealPoint& p : freeFormOutlinePoints(*m_freeForm, box)) {
        points.push_back(
            {p.x * size.x / box.width + centre.x, p.y * size.y / box.height + centre.y});
    }
    return points;
}

wxString CGraphicShape::getDisplayName() const {
    // A name given to the element wins, then the free form's own name, then the localised name of
    // the kind. A kind outside 0 to 3 throws in that last step, whereas paint draws no figure for
    // it.
    const wxString name = getName();
    if (!name.empty()) {
        return name;
    }
    if (m_shapeType == kShapeFreeForm && m_freeForm != nullptr) {
        return m_freeForm->getDisplayName();
    }
    return ShapeTypeToStr(m_shapeType);
}

void CGraphicShape::paint(CPaintContext& context) {
    const CMatrix4x4& matrix = context.getMatrix();
    // The anchors are taken with the rotation applied and then moved through the context's matrix;
    // the centre of their bounding box becomes the device point that rotation and flipping turn
    // about. The rectangle r below is built without rotation, because the graphics transform adds
    // it later.
    const CRealAnchorFrame rotated = getRotatedAnchors();
    CRealAnchorFrame anchors(rotated.count);
    transformAnchorFrame(anchors, matrix, rotated);
    const CRealPoint pivot = anchors.getBoundingBox().getCentre();
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    CRealRect r;
    transformRect(r, matrix, CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));

    TEffectDC<wxGCDC> dc(context.getDC());
    dc.setFontCaching(true);
    {
        // The inner block releases gc before the target context is flushed at the end. When no
        // context can be made, paint leaves without drawing.
        const vanto::P<TEffectGraphicsContext> gc = createEffectGraphicsContext(dc);
        if (gc == nullptr) {
            return;
        }
        wxGraphicsContext& wx = gc->getContext();
        // Starting from the current transform keeps what is already set on the context. Each call
        // takes effect before the earlier ones, so a point is first moved to put the pivot at the
        // origin, then flipped, then rotated, then moved back. A flip in x thus takes a point 10
        // right of the pivot to 10 left of it.
        wxGraphicsMatrix transform = gc->GetTransform();
        transform.Translate(pivot.x, pivot.y);
        // The rotation is in degrees and wx wants radians, so 90 becomes about 1.571. Angles
        // within 0.001 of zero are skipped.
        if (std::fabs(getRotation()) > 0.001) {
            transform.Rotate(getRotation() * M_PI / 180.0);
        }
        transform.Scale(getState(1) ? -1.0 : 1.0, getState(0) ? -1.0 : 1.0);
        transform.Translate(-pivot.x, -pivot.y);
        gc->SetTransform(transform);

        gc->SetPen(simplepaint::penForDC(m_pen, m_penWidthMm, dc));
        // The gradient runs from the left to the right edge of r at one height: with r.x 10 and
        // width 100, from 10 to 110. These are coordinates before the transform, so the colours
        // turn and flip with the shape. A set gradient takes the place of the brush.
        if (m_gradient.isSet) {
            wx.SetBrush(gc->CreateLinearGradientBrush(r.x, r.y, r.x + r.width, r.y,
                                                      m_gradient.colour1, m_gradient.colour2));
        } else {
            gc->SetBrush(m_brush);
        }
        switch (m_shapeType) {
            case kShapeRectangle:
                wx.DrawRectangle(r.x, r.y, r.width, r.height);
                break;
            case kShapeRoundedRectangle: {
                // The corner radius follows the mean of the x and y scale; absolute values keep it
                // positive under a mirroring matrix. A radius of 5 with scales 2 and 4 becomes 15,
                // and in a rectangle of 20 by 40 it is then cut to 10, half the shorter side, so
                // that the corners do not overlap.
                const double scale = (std::fabs(matrix.at(0, 0)) + std::fabs(matrix.at(1, 1))) / 2;
                double radius = m_cornerRadius * scale;
                if (radius > r.width / 2 || radius > r.height / 2) {
                    radius = std::min(r.width / 2, r.height / 2);
                }
                wx.DrawRoundedRectangle(r.x, r.y, r.width, r.height, radius);
                break;
            }
            case kShapeEllipse:
                wx.DrawEllipse(r.x, r.y, r.width, r.height);
                break;
            case kShapeFreeForm: {
                if (m_freeForm == nullptr) {
                    break;
                }
                CRealRect box;
                const std::vector<CRealPoint> points = freeFormOutlinePoints(*m_freeForm, box);
                // Tested before the loop, which divides by both sizes of the box.
                if (points.empty() || box.width <= 0 || box.height <= 0) {
                    break;
                }
                wxGraphicsPath path = gc->CreatePath();
                for (std::size_t i = 0; i < points.size(); ++i) {
                    // Maps the outline's box onto r. With box.x -50, box.width 100, r.x 200 and
                    // r.width 50, a point at 0 lands on 50 * 50 / 100 + 200 = 225.
                    const double x = (points[i].x - box.x) * r.width / box.width + r.x;
                    const double y = (points[i].y - box.y) * r.height / box.height + r.y;
                    if (i == 0) {
                        path.MoveToPoint(x, y);
                    } else {
                        path.AddLineToPoint(x, y);
                    }
                }
                // Under the odd-even rule an area that the outline encloses twice stays unfilled,
                // which lets an outline that crosses itself have holes.
                wx.DrawPath(path, wxODDEVEN_RULE);
                break;
            }
            default:
                break;
        }
    }
    // The wrapped DC may have no graphics context, hence the test before flushing.
    if (wxGraphicsContext* const target = dc.getTarget().GetGraphicsContext()) {
        target->Flush();
    }
}

vanto::P<CGraphicElement> CGraphicShape::clone() const {
    vanto::P<CGraphicShape> copy = create();
    // Since clone relies on copyFrom, a new field must be added there or clones will lose it.
    copy->copyFrom(this);
    return copy;
}

void CGraphicShape::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // An object of another class passes its base part only, and copying from itself changes none
    // of these fields.
    if (const auto* other = vanto::interfaceCast<CGraphicShape>(object); other && other != this) {
        m_pen = other->m_pen;
        m_penWidthMm = other->m_penWidthMm;
        m_brush = other->m_brush;
        m_gradient = other->m_gradient;
        m_shapeType = other->m_shapeType;
        m_cornerRadius = other->m_cornerRadius;
        m_freeForm = other->m_freeForm;
    }
}

int CGraphicShape::getType() const {
    return kGraphicTypeShape;
}

void CGraphicShape::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    writeXmlGradient(node, wxS("gradient"), m_gradient);
    wxutil::setXmlStringAttribute(node, wxS("shape"), ShapeTypeToXml(m_shapeType));
    simplexml::writeBrush(node, m_brush);
    simplexml::writePen(node, m_pen);
    wxutil::setXmlDoubleAttribute(node, wxS("corner-radius"), m_cornerRadius);
    wxutil::setXmlDoubleAttribute(node, simplexml::kPenWidthMmAttribute, m_penWidthMm);
    // Written whenever a free form is set, even if the current kind is another one, so switching
    // the kind back after loading still finds it.
    if (m_freeForm != nullptr) {
        m_freeForm->writeXml(wxutil::appendXmlChild(node, wxS("free-form")), store);
    }
}

void CGraphicShape::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    readXmlGradient(node, wxS("gradient"), m_gradient);
    wxString keyword;
    // A missing or empty attribute keeps the present kind. An unknown keyword throws out of
    // readXml, with the base part and the gradient already read.
    if (wxutil::readXmlStringAttribute(node, wxS("shape"), keyword) && !keyword.empty()) {
        m_shapeType = ShapeTypeFromXml(keyword);
    }
    simplexml::readBrush(node, m_brush);
    simplexml::readPen(node, m_pen);
    wxutil::readXmlDoubleAttribute(node, wxS("corner-radius"), m_cornerRadius);
    wxutil::readXmlDoubleAttribute(node, simplexml::kPenWidthMmAttribute, m_penWidthMm);
    if (wxXmlNode* const child = wxutil::findXmlChildNoCase(node, wxS("free-form"))) {
        // A name makes a new free form through the manager; a child without one is read into the
        // free form the shape already has, if any.
        const wxString name = wxutil::getXmlAttribute(child, wxS("name"), wxString());
        if (!name.empty()) {
            m_freeForm = vanto::globalObject<CFreeFormManager>()->createByName(name);
        }
        // Still null when the child has no name and no free form was set before; the child's
        // content is then skipped.
        if (m_freeForm != nullptr) {
            m_freeForm->readXml(child, store);
        }
    }
}

}  // namespace graphics
