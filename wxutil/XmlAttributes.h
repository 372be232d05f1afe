#pragma once

#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// Reading and writing values in wx XML trees, in the text forms that project files store:
// booleans "true"/"false", integers in decimal, reals with a point. Any thread, on trees the
// caller owns.

// The first element child of exactly that name; null when there is none.
wxXmlNode* findXmlChildElement(const wxXmlNode* node, const wxString& name);
// Appends, in document order, the element children of that name (every one for "").
void collectXmlChildElements(const wxXmlNode* node, const wxString& name,
                             std::vector<wxXmlNode*>& out);
// Adds the child after the parent's last child; returns it.
wxXmlNode* appendXmlChild(wxXmlNode* parent, wxXmlNode* child);

wxString getXmlAttribute(const wxXmlNode* node, const wxString& name, const wxString& defaultText);
// True exactly for "true" in any case.
bool getXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool defaultValue);
// The leading decimal digits, as C's atoi reads them (0 when there are none).
int getXmlIntAttribute(const wxXmlNode* node, const wxString& name, int defaultValue);
// Raises vanto::CParseError for a text that is no number.
double getXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double defaultValue);

// Replaces the attribute; an empty value removes it.
void setXmlAttribute(wxXmlNode* node, const wxString& name, const wxString& value);
void setXmlBoolAttribute(wxXmlNode* node, const wxString& name, bool value);
void setXmlIntAttribute(wxXmlNode* node, const wxString& name, int value);

}  // namespace wxutil
