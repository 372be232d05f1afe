#pragma once

#include <wx/string.h>

namespace graphics {

// The keyword tables of graphic documents and the editor's arrange commands.

enum CircleType { CircleTypeConvex = 0, CircleTypeConcave = 1 };
enum ArrangeType {
    ArrangeCenter = 0,
    ArrangeCenterVertical = 1,
    ArrangeCenterHorizontal = 2,
    ArrangeFit = 3,
    ArrangeFitVertical = 4,
    ArrangeFitHorizontal = 5
};

// "convex" or "concav"; wxutil::CWXError for any other value.
wxString CircleTypeToXml(int type);
// The keywords compared ignoring case; wxutil::CWXError naming the text for any other.
CircleType CircleTypeFromXml(const wxString& keyword);
// The localised display name; wxutil::CWXError for a value outside 0-5.
wxString ArrangeTypeToStr(int type);

}  // namespace graphics
