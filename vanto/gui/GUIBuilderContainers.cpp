#include <map>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/LayerLayout.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/TabView.h"

namespace vanto::gui {

namespace {

// The panes of a split panel, in the order its children fill them.
constexpr std::size_t kPaneCount = 2;

bool isTrue(const String& value) {
    return !value.isNull() && lowerAscii(value.toStdString()) == "true";
}

P<IWindow> makeTabView(const CGUIElement& element) {
    return newObject<CTabView>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

// One page per child "page": its title from "text" or the key in "textid", "layout" for the
// page's window, "id" for the page and its window, current when "selected" is "true"; the
// page element's children are built into the page's window.
void setUpTabView(IWindow& window, const CGUIElement& element) {
    ITabView& tabs = *strictCast<ITabView>(&window);
    for (const CGUIElement& child : element.getChildren("page")) {
        const String title = child.getText("text", "textid");
        const P<ITabViewPage> page = tabs.createPage(title.isNull() ? String(u"") : title);
        tabs.addPage(page.get());
        const P<IWindow> content = page->getWindow();
        if (const P<ILayout> layout = layoutOf(child)) {
            content->setLayout(layout);
        }
        const String id = child.getAttribute("id");
        if (!id.isNull()) {
            page->setId(id);
            content->setId(id);
        }
        if (isTrue(child.getAttribute("selected"))) {
            tabs.setCurrentPage(page.get());
        }
        child.buildChildrenInto(*content);
    }
}

P<IWindow> makeSplitPanel(const CGUIElement& element) {
    return newObject<CSplitPanel>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

// The images first (the back image also gives the bar its size across the split), the
// orientation last. The first child element fills the first pane and the second the second
// pane, each over the whole pane unless the pane has a layout of its own.
void setUpSplitPanel(IWindow& window, const CGUIElement& element) {
    ISplitPanel& panel = *strictCast<ISplitPanel>(&window);
    const std::int32_t orientation = CGUIBuilder::splitPanelOrientation(element);
    if (const P<IImage> back = element.loadImage("backimage")) {
        panel.setBackImage(back.get());
        const CSize size = back->getSize();
        panel.setBarSize(orientation == 0 ? size.width : size.height);
        panel.setBackImageMargins(element.getInt("backscaleleft").value_or(0),
                                  element.getInt("backscaletop").value_or(0),
                                  element.getInt("backscaleright").value_or(0),
                                  element.getInt("backscalebottom").value_or(0));
    }
    if (const P<IImage> centre = element.loadImage("centerimage")) {
        panel.setCenterImage(centre.get());
    }
    panel.setOrientation(orientation);
    const P<IWindow> panes[kPaneCount] = {panel.getFirstPane(), panel.getSecondPane()};
    std::size_t filled = 0;
    for (const CGUIElement& child : element.getChildren()) {
        if (child.getName() == "details") {
            continue;
        }
        if (filled == kPaneCount) {
            raiseBuilderError(u"vanto.gui.CGUIBuilder.tooManySplitPanes",
                              u"A split panel has two panes; there is no room for %TYPE%.",
                              u"%TYPE%", String::fromUTF8(child.xml().Value()));
        }
        IWindow& pane = *panes[filled++];
        if (!pane.getLayout()) {
            pane.setLayout(newLayerLayout());
        }
        child.buildInto(pane);
    }
}

}  // namespace

void addContainerRows(std::map<std::string, SGUIComponent>& rows) {
    rows["tabview"] = SGUIComponent{&makeTabView, &setUpTabView, true};
    rows["splitpanel"] = SGUIComponent{&makeSplitPanel, &setUpSplitPanel, true};
}

}  // namespace vanto::gui
