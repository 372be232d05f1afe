#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Color.h"

// Conversions between the framework's values and wx's, for the back end's window code.
namespace vanto::gui::win32 {

inline wxColour toWxColour(CColor colour) {
    return wxColour(colour.getRed(), colour.getGreen(), colour.getBlue());
}

inline CColor fromWxColour(const wxColour& colour) {
    return CColor::fromRGB(colour.Red(), colour.Green(), colour.Blue());
}

inline wxString toWxString(const String& text) {
    return text.isNull() ? wxString() : wxString::FromUTF8(text.toStdString());
}

inline String fromWxString(const wxString& text) {
    const std::string utf8 = text.utf8_string();
    return String::fromUTF8Bytes(std::string_view(utf8));
}

inline wxRect toWxRect(const CRect& rect) {
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

inline CRect fromWxRect(const wxRect& rect) {
    return CRect{rect.x, rect.y, rect.width, rect.height};
}

inline wxPoint toWxPoint(CPoint point) {
    return wxPoint(point.x, point.y);
}

inline CPoint fromWxPoint(const wxPoint& point) {
    return CPoint{point.x, point.y};
}

inline CSize fromWxSize(const wxSize& size) {
    return CSize{size.x, size.y};
}

}  // namespace vanto::gui::win32
