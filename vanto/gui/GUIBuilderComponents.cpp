#include <map>
#include <mutex>

#include "vanto/core/Action.h"
#include "vanto/core/System.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/ScrollPanel.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui {

namespace {

// Ends the application: the close action of frames with closeaction "exit".
class CExitAction : public CObject, public IAction {
public:
    void execute() override { getSystem()->quit(); }
};

template <class Frame>
P<IWindow> makeFrame(const CGUIElement& element) {
    const String style = element.getAttribute("style");
    const bool blank = !style.isNull() && style.toStdString() == "blank";
    const String close = element.getAttribute("closeaction");
    P<IAction> action;
    if (!close.isNull() && lowerAscii(close.toStdString()) == "exit") {
        action = newObject<CExitAction>();
    }
    return newObject<Frame>(blank ? 1 : 0, String(), action.get(), element.getProperties(),
                            element.hasNoProperties(), 0, nullptr);
}

// The frame's child element "shape": the alpha of its image cuts the frame, which takes the
// image's size. A shape without an image leaves the frame rectangular.
void setUpFrameShape(IFrameWindow& frame, const CGUIElement& element) {
    const std::vector<CGUIElement> shapes = element.getChildren("shape");
    if (shapes.empty()) {
        return;
    }
    const CGUIElement& shape = shapes.front();
    const P<IImage> image = shape.loadImage("image");
    if (!image) {
        return;
    }
    const String adapt = shape.getAttribute("adapttowindowsize");
    CRect margins;
    if (const std::vector<CGUIElement> found = shape.getChildren("scalemargins"); !found.empty()) {
        margins = CRect{
            found.front().getInt("left").value_or(0), found.front().getInt("top").value_or(0),
            found.front().getInt("right").value_or(0), found.front().getInt("bottom").value_or(0)};
    }
    frame.setShape(newObject<CWindowShapeMask>(
                       image.get(), shape.getDouble("alphathreshold").value_or(0.5),
                       !adapt.isNull() && lowerAscii(adapt.toStdString()) == "true", margins)
                       .get());
}

void setUpFrame(IWindow& window, const CGUIElement& element) {
    auto& frame = dynamic_cast<IFrameWindow&>(window);
    const String resizable = element.getAttribute("resizable");
    if (!resizable.isNull()) {
        const std::string value = lowerAscii(resizable.toStdString());
        if (value == "true" || value == "false") {
            frame.setResizable(value == "true");
        }
    }
    frame.setOpacity(element.getDouble("opacity").value_or(1.0));
    setUpFrameShape(frame, element);
}

P<IWindow> makeScrollPanel(const CGUIElement& element) {
    return newObject<CScrollPanel>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

void setUpScrollPanel(IWindow& window, const CGUIElement& element) {
    const String scroll = element.getAttribute("scroll");
    const std::string value = scroll.isNull() ? std::string() : lowerAscii(scroll.toStdString());
    static const std::map<std::string, std::int32_t> kPolicies = {{"none", kScrollNone},
                                                                  {"horz", kScrollHorizontal},
                                                                  {"vert", kScrollVertical},
                                                                  {"both", kScrollBoth}};
    const auto found = kPolicies.find(value);
    if (found == kPolicies.end()) {
        raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownScrollType",
                          u"Unknown scroll type: %TYPE%.", u"%TYPE%",
                          scroll.isNull() ? String() : scroll);
    }
    dynamic_cast<IScrollPanel&>(window).setScrollPolicy(found->second);
}

// Every element name a description may use as a component. The rows of the portable
// controls are filled when the controls register themselves.
std::map<std::string, SGUIComponent>& table() {
    static std::map<std::string, SGUIComponent> rows = [] {
        std::map<std::string, SGUIComponent> initial;
        for (const char* name :
             {"button", "checkbox", "selectfield", "droplist", "tabview", "textfield", "textarea",
              "editfield", "editarea", "progressbar", "sliderbar", "canvas", "cellview",
              "splitpanel", "imagebutton", "imagedisplay", "datetimepicker"}) {
            initial[name] = SGUIComponent{};
        }
        addTextControlRows(initial);
        initial["frame"] = SGUIComponent{&makeFrame<CFrameWindow>, &setUpFrame};
        initial["modalframe"] = SGUIComponent{&makeFrame<CModalFrameWindow>, &setUpFrame};
        initial["scrollpanel"] = SGUIComponent{&makeScrollPanel, &setUpScrollPanel};
        addValueControlRows(initial);
        addCanvasRows(initial);
        addCellViewRows(initial);
        addContainerRows(initial);
        return initial;
    }();
    return rows;
}

std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::int32_t CGUIBuilder::splitPanelOrientation(const CGUIElement& element) {
    const String orient = element.getAttribute("orient");
    const std::string value = orient.isNull() ? std::string() : lowerAscii(orient.toStdString());
    if (value.empty() || value == "horz") {
        return 0;
    }
    if (value == "vert") {
        return 1;
    }
    raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownSplitPanelType",
                      u"Unknown split panel orientation: %ORIENT%.", u"%ORIENT%", orient);
}

void CGUIBuilder::registerComponent(const std::string& name, SGUIComponent component) {
    const std::lock_guard lock(tableLock());
    table()[lowerAscii(name)] = std::move(component);
}

bool CGUIBuilder::isComponentName(const std::string& name) {
    const std::lock_guard lock(tableLock());
    return table().contains(lowerAscii(name));
}

SGUIComponent CGUIBuilder::findComponent(const std::string& name) {
    const std::lock_guard lock(tableLock());
    const auto found = table().find(lowerAscii(name));
    return found == table().end() ? SGUIComponent{} : found->second;
}

}  // namespace vanto::gui
