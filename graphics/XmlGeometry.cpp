/*
 * Keeps rectangles, points, sizes, margins and gradients in a named child element and reads them
 * back. The plain values are described as lists that pair an attribute name with a double: writers
 * list the values, readers list the addresses of the fields to fill, and two shared helpers do the
 * XML work. Nothing but the attribute names ties a write list to its read list, so a name must
 * change in both at once. Gradients take a path of their own, because they consist of colours and
 * a flag.
 */
#include "graphics/XmlGeometry.h"

#include <initializer_list>
#include <utility>

#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlDrawingValues.h"

namespace graphics {

namespace {

using GeometryField = std::pair<const wchar_t*, double*>;

void writeGeometryFields(wxXmlNode* parent, const wxString& name,
                         std::initializer_list<std::pair<const wchar_t*, double>> fields) {
    wxXmlNode* element = wxutil::appendXmlChild(parent, name);
    for (const auto& [attribute, value] : fields) {
        wxutil::setXmlDoubleAttribute(element, attribute, value);
    }
}

// Takes the element itself and looks nothing up, so that the readers by name and readXmlRealRectOf
// share it. The field pointers need to be valid only during the call.
void readGeometryFieldsOf(const wxXmlNode& element, std::initializer_list<GeometryField> fields) {
    for (const auto& [attribute, target] : fields) {
        wxutil::readXmlDoubleAttribute(&element, attribute, *target);
    }
}

bool readGeometryFields(const wxXmlNode* parent, const wxString& name,
                        std::initializer_list<GeometryField> fields) {
    const wxXmlNode* element = wxutil::findXmlChildNoCase(parent, name);
    // Answered before any field is touched, so a caller's defaults survive whole when the element
    // is absent.
    if (element == nullptr) {
        return false;
    }
    readGeometryFieldsOf(*element, fields);
    return true;
}

}  // namespace

void writeXmlRealRect(wxXmlNode* parent, const wxString& name, const CRealRect& rect) {
    writeGeometryFields(
        parent, name,
        {{L"x", rect.x}, {L"y", rect.y}, {L"width", rect.width}, {L"height", rect.height}});
}

bool readXmlRealRect(const wxXmlNode* parent, const wxString& name, CRealRect& rect) {
    return readGeometryFields(
        parent, name,
        {{L"x", &rect.x}, {L"y", &rect.y}, {L"width", &rect.width}, {L"height", &rect.height}});
}

// Serves callers that already hold the element, for instance while walking several children of one
// name, of which readXmlRealRect would reach just the first.
void readXmlRealRectOf(const wxXmlNode& child, CRealRect& rect) {
    readGeometryFieldsOf(
        child,
        {{L"x", &rect.x}, {L"y", &rect.y}, {L"width", &rect.width}, {L"height", &rect.height}});
}

void writeXmlRealPoint(wxXmlNode* parent, const wxString& name, const CRealPoint& point) {
    writeGeometryFields(parent, name, {{L"x", point.x}, {L"y", point.y}});
}

bool readXmlRealPoint(const wxXmlNode* parent, const wxString& name, CRealPoint& point) {
    return readGeometryFields(parent, name, {{L"x", &point.x}, {L"y", &point.y}});
}

// A size travels in a CRealPoint, with x as the width and y as the height. The attributes differ
// from those of a point, so an element written here and read by readXmlRealPoint is found but
// changes nothing.
void writeXmlRealSize(wxXmlNode* parent, const wxString& name, const CRealPoint& size) {
    writeGeometryFields(parent, name, {{L"width", size.x}, {L"height", size.y}});
}

bool readXmlRealSize(const wxXmlNode* parent, const wxString& name, CRealPoint& size) {
    return readGeometryFields(parent, name, {{L"width", &size.x}, {L"height", &size.y}});
}

// The "-factor" attributes hold the Part members: leftPart goes to "left-factor" and so on.
void writeXmlMargins(wxXmlNode* parent, const wxString& name, const CRealMargins& margins) {
    writeGeometryFields(parent, name,
                        {{L"left", margins.left},
                         {L"top", margins.top},
                         {L"right", margins.right},
                         {L"bottom", margins.bottom},
                         {L"left-factor", margins.leftPart},
                         {L"top-factor", margins.topPart},
                         {L"right-factor", margins.rightPart},
                         {L"bottom-factor", margins.bottomPart}});
}

bool readXmlMargins(const wxXmlNode* parent, const wxString& name, CRealMargins& margins) {
    return readGeometryFields(parent, name,
                              {{L"left", &margins.left},
                               {L"top", &margins.top},
                               {L"right", &margins.right},
                               {L"bottom", &margins.bottom},
                               {L"left-factor", &margins.leftPart},
                               {L"top-factor", &margins.topPart},
                               {L"right-factor", &margins.rightPart},
                               {L"bottom-factor", &margins.bottomPart}});
}

void writeXmlGradient(wxXmlNode* parent, const wxString& name, const CBackgroundFill& fill) {
    wxXmlNode* element = wxutil::appendXmlChild(parent, name);
    // The colours become children of the new element, while the flag is an attribute of it.
    wxutil::writeXmlColour(element, wxS("start"), fill.colour1);
    wxutil::writeXmlColour(element, wxS("end"), fill.colour2);
    wxutil::setXmlBoolAttribute(element, wxS("ok"), fill.isSet);
}

// Sets only the two colours and the flag; the other members of the fill stay as the caller left
// them.
bool readXmlGradient(const wxXmlNode* parent, const wxString& name, CBackgroundFill& fill) {
    const wxXmlNode* element = wxutil::findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    wxutil::readXmlColour(element, wxS("start"), fill.colour1);
    wxutil::readXmlColour(element, wxS("end"), fill.colour2);
    wxutil::readXmlBoolAttribute(element, wxS("ok"), fill.isSet);
    return true;
}

}  // namespace graphics
