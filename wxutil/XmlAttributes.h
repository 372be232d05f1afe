#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// Reading and writing values in wx XML trees, in the text forms that project files store:
// booleans "true"/"false", integers in decimal, reals "%g" with a point whatever the locale.
// Setters replace an attribute of the same name and store an empty text as no attribute.
// The read* forms answer false and leave the target untouched when the attribute is missing;
// the get* forms answer a default instead. Any thread, on trees the caller owns.

// The first element child of exactly that name; null when there is none.
wxXmlNode* findXmlChildElement(const wxXmlNode* node, const wxString& name);
// The first child, in document order and of any node kind, whose name equals the name ignoring
// case; null when there is none.
wxXmlNode* findXmlChildNoCase(const wxXmlNode* node, const wxString& name);
// Appends, in document order, the element children of that name (every one for "").
void collectXmlChildElements(const wxXmlNode* node, const wxString& name,
                             std::vector<wxXmlNode*>& out);
// Adds the child after the parent's last child; returns it.
wxXmlNode* appendXmlChild(wxXmlNode* parent, wxXmlNode* child);
// A new empty element of that name after the parent's last child (never an existing one).
wxXmlNode* appendXmlChild(wxXmlNode* parent, const wxString& name);
// As appendXmlChild, the element holding one text node with the text.
wxXmlNode* appendXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text);
// A new empty CDATA section after the parent's last child; the caller sets its content.
wxXmlNode* appendXmlCDataChild(wxXmlNode* parent, const wxString& name);

wxString getXmlAttribute(const wxXmlNode* node, const wxString& name, const wxString& defaultText);
// True exactly for "true" in any case.
bool getXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool defaultValue);
// The leading decimal digits, as C's atoi reads them (0 when there are none).
int getXmlIntAttribute(const wxXmlNode* node, const wxString& name, int defaultValue);
// Raises vanto::CParseError for a text that is no number.
double getXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double defaultValue);

// Replaces the attribute; an empty value removes it.
void setXmlAttribute(wxXmlNode* node, const wxString& name, const wxString& value);
void setXmlStringAttribute(wxXmlNode* node, const wxString& name, const wxString& value);
void setXmlBoolAttribute(wxXmlNode* node, const wxString& name, bool value);
void setXmlIntAttribute(wxXmlNode* node, const wxString& name, int value);
void setXmlInt64Attribute(wxXmlNode* node, const wxString& name, std::int64_t value);
// "%g" (six significant digits) with a point, whatever the C library's locale.
void setXmlDoubleAttribute(wxXmlNode* node, const wxString& name, double value);

bool readXmlStringAttribute(const wxXmlNode* node, const wxString& name, wxString& value);
// The target becomes "true" ignoring case; the answer is the value read (a stored "false"
// answers false).
bool readXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool& value);
// Base 10; the target takes the leading number even when letters follow (a text without one
// gives 0), the answer tells whether the whole text was a number. An empty text gives 0.
bool readXmlIntAttribute(const wxXmlNode* node, const wxString& name, int& value);
// The whole text as a decimal; raises vanto::CParseError ("Error parsing integer.") for a
// text that is none.
bool readXmlInt64Attribute(const wxXmlNode* node, const wxString& name, std::int64_t& value);
// parseXmlDouble of a text that is not empty, without bounds.
bool readXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double& value);

// The text of a double as the files store it: C's "%g" with "." for the decimal point, made
// without the C library's locale.
wxString formatXmlDouble(double value);
// The locale's decimal separator and every "," read as ".", then the whole text as the
// framework's double parser reads it (no blanks, nothing after the number). false and 0 for
// a text that is none; else the value raised to the lower and lowered to the upper bound,
// each only when it is greater than -1.
bool parseLocaleDouble(const wxString& text, double& value, double lowerBound = -1,
                       double upperBound = -1);

}  // namespace wxutil
