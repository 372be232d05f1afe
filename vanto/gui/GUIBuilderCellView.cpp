#include <map>
#include <string>
#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/gui/CellView.h"
#include "vanto/gui/GUIBuilderInternals.h"

namespace vanto::gui {

namespace {

P<IWindow> makeCellView(const CGUIElement& element) {
    return newObject<CCellView>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

// The colour attributes of the view and the slots each one sets.
constexpr std::pair<const char*, std::int32_t> kColourAttributes[] = {
    {"evenbackcolor", 0x1},
    {"oddbackcolor", 0x2},
    {"eventextcolor", 0x4},
    {"oddtextcolor", 0x8},
    {"selevenbackcolor", 0x10},
    {"seloddbackcolor", 0x20},
    {"seleventextcolor", 0x40},
    {"seloddtextcolor", 0x80},
    {"vlinescolor", 0x100},
    {"hlinescolor", 0x200},
    {"linehighlightcolor", 0x400},
    {"headerbackcolor", 0x800},
    {"headertextcolor", 0x1000},
    {"headerborderlightcolor", 0x2000},
    {"headerborderdarkcolor", 0x4000},
    {"headersortlightcolor", 0x8000},
    {"headersortdarkcolor", 0x10000},
    {"backcolor", 0x3},
    {"textcolor", 0xc},
    {"selbackcolor", 0x30},
    {"seltextcolor", 0xc0},
};

void setUpCellView(IWindow& window, const CGUIElement& element) {
    ICellView& view = *strictCast<ICellView>(&window);
    if (const auto on = boolAttribute(element, "hlines")) {
        view.setHorizontalLines(*on);
    }
    if (const auto on = boolAttribute(element, "vlines")) {
        view.setVerticalLines(*on);
    }
    if (const auto value = element.getInt("hpad")) {
        view.setHorizontalPadding(*value);
    }
    if (const auto value = element.getInt("vpad")) {
        view.setVerticalPadding(*value);
    }
    if (const auto value = element.getInt("linehighlightsize")) {
        view.setLineHighlightSize(*value);
    }
    for (const auto& [name, mask] : kColourAttributes) {
        if (element.hasAttribute(name)) {
            view.setColor(mask, CColor::parse(element.getAttribute(name)));
        }
    }
}

}  // namespace

void addCellViewRows(std::map<std::string, SGUIComponent>& rows) {
    rows["cellview"] = SGUIComponent{&makeCellView, &setUpCellView};
}

}  // namespace vanto::gui
