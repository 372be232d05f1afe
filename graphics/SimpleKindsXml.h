#pragma once
// The drawing values that the simple element kinds keep in their XML nodes: points as children
// "start" and "end", the pen as child "pen", the brush as child "brush" and a pen width in
// millimetres as attribute "pen-width-mm" (written only when set). Readers leave a value as it
// is when its child or attribute is missing, so that older files read as before.

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/xml/xml.h>

#include "graphics/RealPoint.h"
#include "graphics/XmlGeometry.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlDrawingValues.h"

namespace graphics::simplexml {

inline const wxString kPenWidthMmAttribute = wxS("pen-width-mm");

inline void writePoint(wxXmlNode* node, const wxString& name, const CRealPoint& point) {
    writeXmlRealPoint(node, name, point);
}
inline void readPoint(const wxXmlNode* node, const wxString& name, CRealPoint& point) {
    readXmlRealPoint(node, name, point);
}
inline void writePen(wxXmlNode* node, const wxPen& pen) {
    wxutil::writeXmlPen(node, wxS("pen"), pen);
}
inline void readPen(const wxXmlNode* node, wxPen& pen) {
    wxutil::readXmlPen(node, wxS("pen"), pen);
}
inline void writeBrush(wxXmlNode* node, const wxBrush& brush) {
    wxutil::writeXmlBrush(node, wxS("brush"), brush);
}
inline void readBrush(const wxXmlNode* node, wxBrush& brush) {
    wxutil::readXmlBrush(node, wxS("brush"), brush);
}
inline void writePenAndWidth(wxXmlNode* node, const wxPen& pen, double widthMm) {
    writePen(node, pen);
    if (widthMm != 0.0) {
        wxutil::setXmlDoubleAttribute(node, kPenWidthMmAttribute, widthMm);
    }
}
inline void readPenAndWidth(const wxXmlNode* node, wxPen& pen, double& widthMm) {
    readPen(node, pen);
    wxutil::readXmlDoubleAttribute(node, kPenWidthMmAttribute, widthMm);
}

}  // namespace graphics::simplexml
