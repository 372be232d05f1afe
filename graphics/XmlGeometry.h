#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "graphics/BackgroundFill.h"
#include "graphics/RealMargins.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

namespace graphics {

// The geometry values of graphic documents as child elements that the caller names, with the
// rules of wxutil/XmlDrawingValues.h: writers append a new child, readers take the first child
// of that name ignoring case and answer whether there is one. Doubles are "%g" with a point;
// a missing or empty attribute leaves its field, a malformed one sets it to 0.
//
// rectangle "x", "y", "width", "height"; point "x", "y"; size "width", "height"; margins
// "left", "top", "right", "bottom", "left-factor", "top-factor", "right-factor",
// "bottom-factor"; gradient (background fill) colour children "start" and "end" and "ok"
// (the set flag); its kind and bitmap are not stored.

void writeXmlRealRect(wxXmlNode* parent, const wxString& name, const CRealRect& rect);
bool readXmlRealRect(const wxXmlNode* parent, const wxString& name, CRealRect& rect);
// The rectangle's attributes of the child itself.
void readXmlRealRectOf(const wxXmlNode& child, CRealRect& rect);
void writeXmlRealPoint(wxXmlNode* parent, const wxString& name, const CRealPoint& point);
bool readXmlRealPoint(const wxXmlNode* parent, const wxString& name, CRealPoint& point);
void writeXmlRealSize(wxXmlNode* parent, const wxString& name, const CRealPoint& size);
bool readXmlRealSize(const wxXmlNode* parent, const wxString& name, CRealPoint& size);
void writeXmlMargins(wxXmlNode* parent, const wxString& name, const CRealMargins& margins);
bool readXmlMargins(const wxXmlNode* parent, const wxString& name, CRealMargins& margins);
void writeXmlGradient(wxXmlNode* parent, const wxString& name, const CBackgroundFill& fill);
bool readXmlGradient(const wxXmlNode* parent, const wxString& name, CBackgroundFill& fill);

}  // namespace graphics
