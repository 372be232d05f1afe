/*
 * Builds named outlines out of point elements and keeps them as small graphic documents. A
 * concrete kind passes its name and corner list to the CFreeForm constructor, which moves the
 * outline so that it lies around the origin. The lists repeat their first corner at the end, which
 * closes the outline. Saving and loading work on the name and the held document, and createNew
 * builds a fresh outline from the corner list instead of copying the current one.
 */
#include "graphics/FreeForm.h"

#include <wx/xml/xml.h>

#include <initializer_list>

#include "graphics/GraphicPoint.h"
#include "graphics/Matrix4x4.h"
#include "wxutil/WxText.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {
namespace {

// A document of point elements along the outline, in order.
vanto::P<CGraphicDocument> freeFormOutline(std::initializer_list<CRealPoint> points) {
    vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    for (const CRealPoint& point : points) {
        document->addElement(createGraphicPoint(point));
    }
    return document;
}

}  // namespace

CFreeForm::CFreeForm(const wxString& name, const vanto::P<CGraphicDocument>& document)
    : m_document(document) {
    if (m_document != nullptr) {
        // The shift is applied to the passed document itself, so a caller that keeps it sees the
        // moved points. The arrow spans 0 to 5 by 0 to 3, its centre is (2.5, 1.5), and its tip
        // (5, 1.5) ends at (2.5, 0).
        const CRealPoint centre = m_document->getBoundingBox().getCentre();
        m_document->transformAll(makeTranslationMatrix(-centre.x, -centre.y));
    }
    m_name = name;
}

// The child node is appended even when there is no document, and then stays without content from
// here.
void CFreeForm::writeXml(wxXmlNode* node, IResourceOutputStore& store) const {
    wxutil::setXmlStringAttribute(node, wxS("name"), m_name);
    wxXmlNode* const child = wxutil::appendXmlChild(node, wxS("graphic-document"));
    if (m_document != nullptr) {
        m_document->writeXml(child, store);
    }
}

// Reads into the document that already exists. Without a document or a matching child the outline
// stays as it was, and points that are read are not centred again here.
void CFreeForm::readXml(wxXmlNode* node, IResourceInputStore& store) {
    wxutil::readXmlStringAttribute(node, wxS("name"), m_name);
    if (wxXmlNode* const child = wxutil::findXmlChildNoCase(node, wxS("graphic-document"));
        child != nullptr && m_document != nullptr) {
        m_document->readXml(child, store);
    }
}

vanto::P<CGraphicElement> createGraphicPoint(const CRealPoint& point) {
    return vanto::newObject<CGraphicPoint>(point);
}

// Outer tips and inner corners alternate, starting with the left tip; the third point, (154, 0),
// is the top one.
CFreeFormStar::CFreeFormStar()
    : CFreeForm(wxS("freeform.star"), freeFormOutline({{0, 117},
                                                       {117, 117},
                                                       {154, 0},
                                                       {191, 117},
                                                       {309, 117},
                                                       {213, 192},
                                                       {250, 312},
                                                       {154, 239},
                                                       {59, 312},
                                                       {94, 192},
                                                       {0, 117}})) {}

wxString CFreeFormStar::getDisplayName() const {
    return wxutil::lookupWxText(u"CFreeFormStar.Star", u"Star");
}

// The result shares no document with this object, so reading XML into one leaves the other alone.
vanto::P<CFreeForm> CFreeFormStar::createNew() const {
    return vanto::newObject<CFreeFormStar>();
}

// The box around these corners is already centred on (0, 0), so the base constructor shifts them
// by nothing.
CFreeFormTrapeze::CFreeFormTrapeze()
    : CFreeForm(wxS("freeform.trapeze"),
                freeFormOutline({{-0.6, -1}, {0.6, -1}, {1, 1}, {-1, 1}, {-0.6, -1}})) {}

wxString CFreeFormTrapeze::getDisplayName() const {
    return wxutil::lookupWxText(u"CFreeFormTrapeze.Trapeze", u"Trapeze");
}

vanto::P<CFreeForm> CFreeFormTrapeze::createNew() const {
    return vanto::newObject<CFreeFormTrapeze>();
}

CFreeFormTriangle::CFreeFormTriangle()
    : CFreeForm(wxS("freeform.triangle"), freeFormOutline({{0, -1}, {1, 1}, {-1, 1}, {0, -1}})) {}

wxString CFreeFormTriangle::getDisplayName() const {
    return wxutil::lookupWxText(u"CFreeFormTriangle.Triangle", u"Triangle");
}

vanto::P<CFreeForm> CFreeFormTriangle::createNew() const {
    return vanto::newObject<CFreeFormTriangle>();
}

// The lower edge is the upper one moved right by 0.2, both 0.8 long, which fills a box of 1 by 1.
CFreeFormParallelogram::CFreeFormParallelogram()
    : CFreeForm(wxS("freeform.parallelogram"),
                freeFormOutline({{0, 0}, {0.8, 0}, {1, 1}, {0.2, 1}, {0, 0}})) {}

wxString CFreeFormParallelogram::getDisplayName() const {
    return wxutil::lookupWxText(u"CFreeFormParallelogram.Parallelogram", u"Parallelogram");
}

vanto::P<CFreeForm> CFreeFormParallelogram::createNew() const {
    return vanto::newObject<CFreeFormParallelogram>();
}

// The shaft is 3 long and 1 thick (y from 1 to 2); the head adds 2 in length and spans the full
// height of 3.
CFreeFormArrow::CFreeFormArrow()
    : CFreeForm(
          wxS("freeform.arrow"),
          freeFormOutline({{0, 1}, {3, 1}, {3, 0}, {5, 1.5}, {3, 3}, {3, 2}, {0, 2}, {0, 1}})) {}

wxString CFreeFormArrow::getDisplayName() const {
    return wxutil::lookupWxText(u"CFreeFormArrow.Arrow", u"Arrow");
}

vanto::P<CFreeForm> CFreeFormArrow::createNew() const {
    return vanto::newObject<CFreeFormArrow>();
}

}  // namespace graphics
