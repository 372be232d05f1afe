#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// The drawing values of project files as child elements that the caller names: writers append
// a new child of that name, readers take the first child of that name ignoring case, answer
// whether there is one and leave the target untouched when there is none. Attributes missing
// from a child keep the starting values told below. Style numbers are wx 2.8's: pens and
// brushes 100-116 and font styles 90/93/94 (the same in wx 3.2), font weights 90 normal,
// 91 light, 92 bold. GUI thread (wx GDI objects).
//
// colour: "red", "green", "blue", "alpha" (0-255; starting values 0, so no "alpha" is fully
//   transparent); an invalid colour writes no attributes.
// brush: colour child "color", "style" (solid when missing); pen: the same and "width"
//   (1 when missing). Without "color" the target's colour stays (black when it has none).
//   Unknown style numbers read as solid; a null brush or pen writes as transparent.
// font: "name" (omitted when empty), "pointsize", "style", "weight", "underlined"; the five
//   are applied to the target, missing ones as "", 0, normal, normal, false. A point size
//   below 1 leaves the target's size (wx fonts have none smaller); other weight numbers read
//   as the nearest of light, normal and bold.
// integer point: "x", "y".
// file name: "path" (folder with volume, no trailing separator) and "name" (with extension),
//   each omitted when empty.

void writeXmlColour(wxXmlNode* parent, const wxString& name, const wxColour& colour);
bool readXmlColour(const wxXmlNode* parent, const wxString& name, wxColour& colour);
void writeXmlBrush(wxXmlNode* parent, const wxString& name, const wxBrush& brush);
bool readXmlBrush(const wxXmlNode* parent, const wxString& name, wxBrush& brush);
void writeXmlPen(wxXmlNode* parent, const wxString& name, const wxPen& pen);
bool readXmlPen(const wxXmlNode* parent, const wxString& name, wxPen& pen);
void writeXmlFont(wxXmlNode* parent, const wxString& name, const wxFont& font);
bool readXmlFont(const wxXmlNode* parent, const wxString& name, wxFont& font);
void writeXmlPoint(wxXmlNode* parent, const wxString& name, const wxPoint& point);
bool readXmlPoint(const wxXmlNode* parent, const wxString& name, wxPoint& point);
void writeXmlFileName(wxXmlNode* parent, const wxString& name, const wxFileName& fileName);
bool readXmlFileName(const wxXmlNode* parent, const wxString& name, wxFileName& fileName);

// The wx 2.8 numbers of font weights and the wx 3.2 weights they stand for.
int fontWeightToFileNumber(wxFontWeight weight);
wxFontWeight fontWeightFromFileNumber(int number);

}  // namespace wxutil
