/*
 * Stores colours, brushes, pens, fonts, points and file names as child elements of an XML node and
 * reads them back. Writers append a new element even for an invalid object and never replace one,
 * while readers take the first child of the name, ignoring case, so writing a name twice leaves
 * the older one to be read. Readers answer false and leave the target alone when the element is
 * missing; missing or unknown details fall back to fixed values or to what the target held.
 */
#include "wxutil/XmlDrawingValues.h"

#include <algorithm>

#include "wxutil/XmlAttributes.h"

namespace wxutil {

namespace {

// Normal weight and normal style are both 90, so a number has meaning only together with its
// attribute.
constexpr int kFileWeightNormal = 90;
constexpr int kFileWeightLight = 91;
constexpr int kFileWeightBold = 92;
constexpr int kFileStyleNormal = 90;
constexpr int kFileStyleItalic = 93;
constexpr int kFileStyleSlant = 94;
constexpr int kFileStyleSolid = 100;
constexpr int kFileStyleTransparent = 106;

// The pen and brush styles of wx 2.8 that wx 3.2 numbers alike; anything else is solid.
int drawingStyleFromFileNumber(int number) {
    // 109 and everything outside the two ranges become solid (100), which keeps the later casts to
    // wx's enums on known numbers.
    const bool known = (number >= 100 && number <= 108) || (number >= 110 && number <= 116);
    return known ? number : kFileStyleSolid;
}

int colourComponentOf(const wxXmlNode* node, const wxString& name, int current) {
    int value = current;
    // A missing attribute leaves current in place. The result is clamped so the caller's cast to
    // unsigned char cannot wrap: 300 gives 255, not 44.
    readXmlIntAttribute(node, name, value);
    return std::clamp(value, 0, 255);
}

wxFontStyle fontStyleFromFileNumber(int number) {
    switch (number) {
        case kFileStyleItalic:
            return wxFONTSTYLE_ITALIC;
        case kFileStyleSlant:
            return wxFONTSTYLE_SLANT;
        // Covers 90 as well as the 0 that readXmlFont passes for a missing attribute.
        default:
            return wxFONTSTYLE_NORMAL;
    }
}

int fontStyleToFileNumber(wxFontStyle style) {
    switch (style) {
        case wxFONTSTYLE_ITALIC:
            return kFileStyleItalic;
        case wxFONTSTYLE_SLANT:
            return kFileStyleSlant;
        default:
            return kFileStyleNormal;
    }
}

// The colour child "color" of a brush or pen element; the current colour, else black, without.
wxColour drawingColourOf(const wxXmlNode* element, const wxColour& current) {
    // A valid start colour is needed because readXmlColour leaves it unchanged when the child is
    // missing.
    wxColour colour = current.IsOk() ? current : *wxBLACK;
    readXmlColour(element, wxS("color"), colour);
    return colour;
}

}  // namespace

int fontWeightToFileNumber(wxFontWeight weight) {
    const int numeric = wxFont::GetNumericWeightOf(weight);
    // The cuts lie between light 300, normal 400 and bold 700, so medium (500) is stored as normal
    // and semibold (600) as bold; the finer weight is lost on reading back.
    if (numeric < 350) {
        return kFileWeightLight;
    }
    return numeric < 550 ? kFileWeightNormal : kFileWeightBold;
}

wxFontWeight fontWeightFromFileNumber(int number) {
    // The file's own codes come first because 90 to 92 also lie in the numeric range below, where
    // they would all count as light.
    switch (number) {
        case kFileWeightNormal:
            return wxFONTWEIGHT_NORMAL;
        case kFileWeightLight:
            return wxFONTWEIGHT_LIGHT;
        case kFileWeightBold:
            return wxFONTWEIGHT_BOLD;
        default:
            break;
    }
    // A numeric weight (1-1000) of a newer writer goes to the nearest of the three.
    if (number >= 1 && number <= 1000) {
        if (number < 350) {
            return wxFONTWEIGHT_LIGHT;
        }
        return number < 550 ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD;
    }
    return wxFONTWEIGHT_NORMAL;
}

void writeXmlColour(wxXmlNode* parent, const wxString& name, const wxColour& colour) {
    wxXmlNode* element = appendXmlChild(parent, name);
    // An invalid colour leaves an element without attributes, which readXmlColour turns into 0, 0,
    // 0, 0.
    if (!colour.IsOk()) {
        return;
    }
    setXmlIntAttribute(element, wxS("red"), colour.Red());
    setXmlIntAttribute(element, wxS("green"), colour.Green());
    setXmlIntAttribute(element, wxS("blue"), colour.Blue());
    setXmlIntAttribute(element, wxS("alpha"), colour.Alpha());
}

bool readXmlColour(const wxXmlNode* parent, const wxString& name, wxColour& colour) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    // Missing components count as 0, alpha included; the colour the caller passed in supplies none
    // of them.
    const int red = colourComponentOf(element, wxS("red"), 0);
    const int green = colourComponentOf(element, wxS("green"), 0);
    const int blue = colourComponentOf(element, wxS("blue"), 0);
    const int alpha = colourComponentOf(element, wxS("alpha"), 0);
    colour.Set(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
               static_cast<unsigned char>(blue), static_cast<unsigned char>(alpha));
    return true;
}

void writeXmlBrush(wxXmlNode* parent, const wxString& name, const wxBrush& brush) {
    wxXmlNode* element = appendXmlChild(parent, name);
    if (!brush.IsOk()) {
        // With no colour child, reading this back gives a transparent brush in the target's former
        // colour, or in black if the target was invalid.
        setXmlIntAttribute(element, wxS("style"), kFileStyleTransparent);
        return;
    }
    writeXmlColour(element, wxS("color"), brush.GetColour());
    setXmlIntAttribute(element, wxS("style"), static_cast<int>(brush.GetStyle()));
}

bool readXmlBrush(const wxXmlNode* parent, const wxString& name, wxBrush& brush) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    const wxColour colour = drawingColourOf(element, brush.IsOk() ? brush.GetColour() : wxColour());
    int style = kFileStyleSolid;
    readXmlIntAttribute(element, wxS("style"), style);
    brush = wxBrush(colour, static_cast<wxBrushStyle>(drawingStyleFromFileNumber(style)));
    return true;
}

void writeXmlPen(wxXmlNode* parent, const wxString& name, const wxPen& pen) {
    wxXmlNode* element = appendXmlChild(parent, name);
    if (!pen.IsOk()) {
        setXmlIntAttribute(element, wxS("style"), kFileStyleTransparent);
        setXmlIntAttribute(element, wxS("width"), 1);
        return;
    }
    writeXmlColour(element, wxS("color"), pen.GetColour());
    setXmlIntAttribute(element, wxS("style"), static_cast<int>(pen.GetStyle()));
    setXmlIntAttribute(element, wxS("width"), pen.GetWidth());
}

bool readXmlPen(const wxXmlNode* parent, const wxString& name, wxPen& pen) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    const wxColour colour = drawingColourOf(element, pen.IsOk() ? pen.GetColour() : wxColour());
    int style = kFileStyleSolid;
    int width = 1;
    readXmlIntAttribute(element, wxS("style"), style);
    readXmlIntAttribute(element, wxS("width"), width);
    // A negative width becomes 0; the style number passes the same check as a brush's.
    pen = wxPen(colour, std::max(width, 0),
                static_cast<wxPenStyle>(drawingStyleFromFileNumber(style)));
    return true;
}

void writeXmlFont(wxXmlNode* parent, const wxString& name, const wxFont& font) {
    wxXmlNode* element = appendXmlChild(parent, name);
    // The empty element still counts as present, so readXmlFont then sets style and weight to
    // normal and underlining off.
    if (!font.IsOk()) {
        return;
    }
    setXmlStringAttribute(element, wxS("name"), font.GetFaceName());
    setXmlIntAttribute(element, wxS("pointsize"), font.GetPointSize());
    setXmlIntAttribute(element, wxS("style"), fontStyleToFileNumber(font.GetStyle()));
    setXmlIntAttribute(element, wxS("weight"), fontWeightToFileNumber(font.GetWeight()));
    setXmlBoolAttribute(element, wxS("underlined"), font.GetUnderlined());
}

bool readXmlFont(const wxXmlNode* parent, const wxString& name, wxFont& font) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    wxString faceName;
    int pointSize = 0;
    // 0 is no file number, so a missing style or weight ends up normal.
    int style = 0;
    int weight = 0;
    bool underlined = false;
    readXmlStringAttribute(element, wxS("name"), faceName);
    readXmlIntAttribute(element, wxS("pointsize"), pointSize);
    readXmlIntAttribute(element, wxS("style"), style);
    readXmlIntAttribute(element, wxS("weight"), weight);
    readXmlBoolAttribute(element, wxS("underlined"), underlined);
    // The setters below change a font in place and need a valid one to start from; a missing or
    // non-positive point size leaves that font's size as it is.
    if (!font.IsOk()) {
        font = *wxNORMAL_FONT;
    }
    font.SetFaceName(faceName);
    if (pointSize > 0) {
        font.SetPointSize(pointSize);
    }
    font.SetStyle(fontStyleFromFileNumber(style));
    font.SetWeight(fontWeightFromFileNumber(weight));
    font.SetUnderlined(underlined);
    return true;
}

void writeXmlPoint(wxXmlNode* parent, const wxString& name, const wxPoint& point) {
    wxXmlNode* element = appendXmlChild(parent, name);
    setXmlIntAttribute(element, wxS("x"), point.x);
    setXmlIntAttribute(element, wxS("y"), point.y);
}

bool readXmlPoint(const wxXmlNode* parent, const wxString& name, wxPoint& point) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    // A missing coordinate keeps its value in point, unlike a colour component, which becomes 0.
    readXmlIntAttribute(element, wxS("x"), point.x);
    readXmlIntAttribute(element, wxS("y"), point.y);
    return true;
}

void writeXmlFileName(wxXmlNode* parent, const wxString& name, const wxFileName& fileName) {
    wxXmlNode* element = appendXmlChild(parent, name);
    // On Windows C:\pics\a.png is stored as path C:\pics and name a.png; a name without directory
    // stores no path attribute, since empty texts are not kept.
    setXmlStringAttribute(element, wxS("path"), fileName.GetPath(wxPATH_GET_VOLUME));
    setXmlStringAttribute(element, wxS("name"), fileName.GetFullName());
}

bool readXmlFileName(const wxXmlNode* parent, const wxString& name, wxFileName& fileName) {
    const wxXmlNode* element = findXmlChildNoCase(parent, name);
    if (element == nullptr) {
        return false;
    }
    wxString path;
    wxString fullName;
    readXmlStringAttribute(element, wxS("path"), path);
    readXmlStringAttribute(element, wxS("name"), fullName);
    // The path is empty when the name was written without a directory; the name alone then makes
    // the file name.
    fileName = path.empty() ? wxFileName(fullName) : wxFileName(path, fullName);
    return true;
}

}  // namespace wxutil
