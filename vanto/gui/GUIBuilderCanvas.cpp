#include <map>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/GUIBuilderInternals.h"

namespace vanto::gui {

namespace {

P<IWindow> makeCanvas(const CGUIElement& element) {
    return newObject<CCanvasWindow>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

// "doublebuffer": "true" or "false" in any case; any other word, or none, leaves the canvas
// drawing directly.
void setUpCanvas(IWindow& window, const CGUIElement& element) {
    const String value = element.getAttribute("doublebuffer");
    if (value.isNull()) {
        return;
    }
    const std::string word = lowerAscii(value.toStdString());
    if (word == "true" || word == "false") {
        strictCast<ICanvasWindow>(&window)->setDoubleBuffered(word == "true");
    }
}

}  // namespace

void addCanvasRows(std::map<std::string, SGUIComponent>& rows) {
    rows["canvas"] = SGUIComponent{&makeCanvas, &setUpCanvas};
}

}  // namespace vanto::gui
