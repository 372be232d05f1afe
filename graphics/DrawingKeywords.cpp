/*
 * Turns circle and arrange types into text, with the enum value as index into fixed tables, and
 * finds a circle type by searching its table. Values outside a table throw wxutil::CWXError, so no
 * lookup reads past its end.
 */
#include "graphics/DrawingKeywords.h"

#include <array>

#include "wxutil/WXError.h"
#include "wxutil/WxText.h"

namespace graphics {

namespace {

// Indexed by CircleType. The same text serves writing and reading, so changing "concav" would make
// documents that hold it unreadable.
const std::array<const wchar_t*, 2> kCircleTypeKeywords = {L"convex", L"concav"};

struct ArrangeTypeText {
    const char16_t* key;
    const char16_t* english;
};

// In the order of ArrangeType, whose values index it.
const std::array<ArrangeTypeText, 6> kArrangeTypeTexts = {{
    {u"graphics.ArrangeType.Center", u"Center"},
    {u"graphics.ArrangeType.CenterVertical", u"Center (Vertical)"},
    {u"graphics.ArrangeType.CenterHorizontal", u"Center (Horizontal)"},
    {u"graphics.ArrangeType.Fitto", u"Fit to"},
    {u"graphics.ArrangeType.FittoVertical", u"Fit to (Vertical)"},
    {u"graphics.ArrangeType.FittoHorizontal", u"Fit to (Horizontal)"},
}};

}  // namespace

wxString CircleTypeToXml(int type) {
    if (type < 0 || type >= static_cast<int>(kCircleTypeKeywords.size())) {
        throw wxutil::CWXError(wxS("CircleTypeToXml. Unknwown type"));
    }
    return kCircleTypeKeywords[type];
}

CircleType CircleTypeFromXml(const wxString& keyword) {
    for (std::size_t i = 0; i < kCircleTypeKeywords.size(); ++i) {
        // false compares without regard to case, so "Convex" gives index 0.
        if (keyword.IsSameAs(kCircleTypeKeywords[i], false)) {
            return static_cast<CircleType>(i);
        }
    }
    throw wxutil::CWXError(wxS("CircleTypeFromXml. Unknwown type:") + keyword);
}

wxString ArrangeTypeToStr(int type) {
    if (type < 0 || type >= static_cast<int>(kArrangeTypeTexts.size())) {
        throw wxutil::CWXError(wxS("ArrangeTypeToStr. Unknwown arrange type:"));
    }
    return wxutil::lookupWxText(kArrangeTypeTexts[type].key, kArrangeTypeTexts[type].english);
}

}  // namespace graphics
