/*
 * Turns one described element into a live tree of windows, layout groups and spaces. The build
 * method finds the element by id and hands it to buildElement, which recurses: structural elements
 * go into the current layout group, components are made by their table row, and both then get item
 * settings before their children are built. Size links and select groups are only collected in
 * m_build on the way, because their members may lie anywhere in the tree; finishLinks joins them
 * at the end. Failures leave through raiseBuilderError, which does not return.
 */
#include <climits>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/GUISizes.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayerLayout.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/LayoutParams.h"
#include "vanto/gui/LayoutSpace.h"
#include "vanto/gui/ScrollPanel.h"
#include "vanto/gui/WindowSequence.h"
#include "vanto/gui/WindowSystemRegistry.h"

namespace vanto::gui {

namespace {

// Whether some monitor is at least that high in pixels at 96 DPI.
bool someMonitorIsHighEnough(std::int32_t minimum) {
    const P<ISystemInformation>& info = getSystemInformation();
    const std::int32_t count = info->getMonitorCount();
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        info->getMonitorRect(i, x, y, width, height);
        // A monitor that reports no positive DPI is taken as 96, which also keeps the division
        // below valid.
        const std::int64_t dpi = info->getMonitorDpi(i) > 0 ? info->getMonitorDpi(i) : 96;
        // Scales the height to 96 DPI, in 64 bits so that the product cannot overflow. A height of
        // 2160 at 192 DPI counts as 1080, enough for a minimum of 1000 but not for 1200.
        if (std::int64_t{height} * 96 / dpi >= minimum) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Null means that the attribute is absent, and buildComponent then leaves the window's layout as
// it is. The name is matched in any case, and an unknown one ends the build.
P<ILayout> layoutOf(const CGUIElement& element) {
    const String value = element.getAttribute("layout");
    if (value.isNull()) {
        return nullptr;
    }
    const std::string name = lowerAscii(value.toStdString());
    if (name == "growhorz") {
        return newGrowLayout(1);
    }
    if (name == "growvert") {
        return newGrowLayout(0);
    }
    if (name == "layer") {
        return newLayerLayout();
    }
    raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownLayout", u"Unknown layout type: '%TYPE%'.",
                      u"%TYPE%", value);
}

namespace {

P<IGUISize> textSize(const String& text, double heightChars, std::int32_t widthAdd,
                     std::int32_t heightAdd) {
    return newObject<CTextGUISize>(text, heightChars, widthAdd, heightAdd);
}

P<ILayoutItem> spaceOf(const CGUIElement& element) {
    const std::int32_t width = element.getInt("width").value_or(0);
    const std::int32_t height = element.getInt("height").value_or(0);
    const double heightChars = element.getDouble("heightchars").value_or(0);
    const String text = element.getText("text", "textid");
    // Without text and character height the space has a fixed size in plain numbers. Otherwise
    // width and height become additions to a size derived from the text, so the same attributes
    // change their role.
    if (text.isNull() && heightChars == 0) {
        return newLayoutSpace(width, height);
    }
    return newLayoutSpaceFromSource(textSize(text, heightChars, width, height));
}

// The window system of an id; an empty id means none (inherit the default).
P<IWindowSystem> windowSystemOf(const String& id) {
    if (id.isEmpty()) {
        return nullptr;
    }
    // Ids are looked up in lower case, so the description may write them in any case. An unknown
    // id raises an error instead of falling back to the default.
    P<IWindowSystem> system = getWindowSystemRegistry()->get(id.toLowerCase());
    if (!system) {
        raiseBuilderError(u"vanto.gui.CGUIBuilder.invalidWindowSystem",
                          u"Invalid window system id: '%ID%'.", u"%ID%", id);
    }
    return system;
}

}  // namespace

P<IWindow> CGUIBuilder::build(const String& id, IWindow* parent, IValueList* properties,
                              bool noProperties) {
    // Starts each build with fresh state, which also discards the links left over when an earlier
    // build ended in an exception.
    m_build = std::make_unique<SBuild>();
    m_build->properties = properties;
    m_build->noProperties = noProperties;
    std::optional<CGUIElement> found;
    for (const std::size_t document : m_searchList) {
        const CGUIElement root(*this, *m_documents[document]->xml->RootElement(), document,
                               properties, noProperties);
        // Only children of a document's root can be built by id, not deeper elements. Documents
        // are tried in search-list order and the first match wins, so a later duplicate is never
        // reached. The id must match in case.
        for (const CGUIElement& child : root.getChildren()) {
            const char* const childId = child.xml().Attribute("id");
            if (childId && String::fromUTF8(childId) == id) {
                // The element holds references and so cannot be assigned; emplace constructs the
                // copy in place.
                found.emplace(child);
                break;
            }
        }
        if (found) {
            break;
        }
    }
    if (!found) {
        raiseBuilderError(u"vanto.gui.CGUIBuilder.componentNotFound",
                          u"Cannot build component with the ID '%ID%': component not found.",
                          u"%ID%", id);
    }
    const P<ILayoutItem> item = buildElement(*found, parent, nullptr);
    // Needs the finished tree and the sets in m_build, so it stands after buildElement and before
    // the reset.
    finishLinks();
    m_build.reset();
    return P<IWindow>(interfaceCast<IWindow>(item.get()));
}

void CGUIBuilder::finishLinks() {
    const struct {
        std::vector<SBuild::SNamed>& sets;
        // A bit mask: 1 links widths, 2 links heights, and 3 is both.
        std::int32_t dimensions;
    } links[] = {{m_build->sizeLinks, 3}, {m_build->widthLinks, 1}, {m_build->heightLinks, 2}};
    for (const auto& link : links) {
        for (const SBuild::SNamed& set : link.sets) {
            linkItemSizes(set.items, link.dimensions, 3);
        }
    }
    for (const SBuild::SNamed& group : m_build->selectGroups) {
        // A lone field has nothing to cycle to, so it gets no ring and setGroup is not called on
        // it.
        if (group.items.size() < 2) {
            continue;
        }
        const P<CCycleWindowSequence> sequence = newObject<CCycleWindowSequence>();
        const P<IArray> members = CArray::create(10);
        for (const P<ILayoutItem>& item : group.items) {
            members->add(item.get());
        }
        sequence->addWindows(*members->createEnum());
        for (const P<ILayoutItem>& item : group.items) {
            // Every collected item joins the ring, but only those with this interface are told
            // about it.
            if (auto* member = interfaceCast<ISelectGroupMember>(item.get())) {
                member->setGroup(sequence.get());
            }
        }
    }
}

P<ILayoutItem> CGUIBuilder::buildElement(const CGUIElement& element, IWindow* parentWindow,
                                         ILayoutGroup* parentGroup) {
    if (const auto minimum = element.getInt("min-monitor-height")) {
        if (!someMonitorIsHighEnough(*minimum)) {
            // Drops the element with its whole subtree. The recursive call below ignores the
            // result, so the siblings are still built.
            return nullptr;
        }
    }
    const P<ILayout> layout = layoutOf(element);
    const std::string name = element.getName();
    P<ILayoutItem> item;
    P<IWindow> window;
    // Children of a structural element keep this parent window and get childGroup as their group.
    // For a component, buildComponent redirects childWindow and the group stays null, so the
    // window itself serves as the children's layout group.
    IWindow* childWindow = parentWindow;
    ILayoutGroup* childGroup = nullptr;
    // Structural items need a group to be inserted into: the enclosing one, or else the parent
    // window itself. This is why they cannot be built at the top without a parent, while a
    // component can.
    if (name == "layoutgroup" || name == "space" || name == "paddedlayoutgroup") {
        ILayoutGroup* const group =
            parentGroup ? parentGroup : strictCast<ILayoutGroup>(parentWindow);
        if (!group) {
            raiseBuilderError(u"vanto.gui.CGUIBuilder.needParent",
                              u"Parent window is needed but not specified.");
        }
        item = buildStructural(element, name, layout, parentWindow, group, childGroup);
    } else {
        window = buildComponent(element, name, layout, childWindow);
        item = window;
    }
    // Comes before the children, so the item has its id and layout parameters when they are built.
    applyItemSettings(*item, element, parentWindow, parentGroup);
    const bool ownsChildren = window && findComponent(name).ownsChildren;
    if (name != "space" && !ownsChildren) {
        for (const CGUIElement& child : element.getChildren()) {
            // A frame's shape is part of its set-up, not a child window.
            const bool frameShape =
                child.getName() == "shape" && interfaceCast<IFrameWindow>(window.get());
            if (child.getName() != "details" && !frameShape) {
                buildElement(child, childWindow, childGroup);
            }
        }
    }
    if (parentWindow && window) {
        // A window joins its parent only once its own children are complete, whereas structural
        // items were inserted on creation. Sibling order still follows the description, since each
        // sibling is finished before the next begins.
        parentWindow->addChild(window.get(), parentGroup);
    }
    return item;
}

P<ILayoutItem> CGUIBuilder::buildStructural(const CGUIElement& element, const std::string& name,
                                            const P<ILayout>& layout, IWindow*, ILayoutGroup* group,
                                            ILayoutGroup*& childGroup) {
    if (name == "space") {
        P<ILayoutItem> space = spaceOf(element);
        group->insertItem(space, nullptr);
        return space;
    }
    if (name == "layoutgroup") {
        const P<ILayoutGroup> created = newLayoutGroup(group, layout, nullptr);
        group->insertItem(created, nullptr);
        childGroup = created.get();
        return created;
    }
    // A padded group: top space, a middle row (left space, inner group, right space), bottom.
    const std::int32_t width = element.getInt("width").value_or(0);
    const std::int32_t height = element.getInt("height").value_or(0);
    const double heightChars = element.getDouble("heightchars").value_or(0);
    const String text = element.getText("text", "textid");
    // Decides for all four margins at once. With width 10, height 5 and neither text nor character
    // height, the sides are 10 x 0 and the edges 0 x 5. Otherwise the sides measure the text plus
    // width, and the edges the character height plus height.
    const bool fixed = text.isNull() && heightChars == 0;
    // Each call makes a new space, because the left and right margins are separate items in the
    // row; edge does the same for top and bottom.
    const auto side = [&] {
        return fixed ? newLayoutSpace(width, 0)
                     : newLayoutSpaceFromSource(textSize(text, 0, width, 0));
    };
    const auto edge = [&] {
        return fixed ? newLayoutSpace(0, height)
                     : newLayoutSpaceFromSource(textSize(String(), heightChars, 0, height));
    };
    const P<ILayoutGroup> outer = newLayoutGroup(group, newGrowLayout(0), nullptr);
    group->insertItem(outer, nullptr);
    outer->insertItem(edge(), nullptr);
    // The grow factors of 1 let the middle row, and the inner group within it, take the spare
    // room, while the margins are added without such parameters.
    const P<ILayoutGroup> middle =
        newLayoutGroup(outer.get(), newGrowLayout(1), newObject<CGrowLayoutParams>(1, 1, 0, 0));
    outer->insertItem(middle, nullptr);
    middle->insertItem(side(), nullptr);
    const P<ILayoutGroup> inner =
        newLayoutGroup(middle.get(), layout, newObject<CGrowLayoutParams>(1, 1, 0, 0));
    // The element's own id goes to the outer group through applyItemSettings; this attribute is
    // the way to name the group that holds the children.
    const String innerId = element.getAttribute("innerid");
    if (!innerId.isNull()) {
        inner->setId(innerId);
    }
    middle->insertItem(inner, nullptr);
    middle->insertItem(side(), nullptr);
    outer->insertItem(edge(), nullptr);
    // A bare pointer that buildElement uses after this method returns, so it relies on the
    // inserted groups being held by the tree.
    childGroup = inner.get();
    return outer;
}

P<IWindow> CGUIBuilder::buildComponent(const CGUIElement& element, const std::string& name,
                                       const P<ILayout>& layout, IWindow*& childParent) {
    if (!isComponentName(name)) {
        // The message shows the name as written in the description, not the lower-case form used
        // for the lookup.
        raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownComponentType",
                          u"Unknown component type: %TYPE%.", u"%TYPE%",
                          String::fromUTF8(element.xml().Value()));
    }
    // This is a copy of the row, so registering a component while create or setUp runs does not
    // disturb this build.
    const SGUIComponent component = findComponent(name);
    if (!component.create) {
        raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownComponentType",
                          u"Unknown component type: %TYPE%.", u"%TYPE%",
                          String::fromUTF8(element.xml().Value()));
    }
    const P<IWindow> window = component.create(element);
    if (component.setUp) {
        component.setUp(*window, element);
    }
    // Runs after setUp, so a common attribute such as text overrides what the row has set.
    applyCommonSettings(*window, element);
    IWindow* target = window.get();
    if (auto* scroll = interfaceCast<IScrollPanel>(window.get())) {
        // Layout and children belong to the scrolled content, while id, text and placement stay
        // with the scroll panel, which is still the window returned.
        target = scroll->getContentPanel().get();
    }
    if (layout) {
        target->setLayout(layout);
    }
    if (name == "selectfield") {
        const String group = element.getAttribute("selectgroup");
        // Group names ignore case, so "Size" and "size" are one group. Fields without the
        // attribute share a single group across the whole build, wherever they stand.
        SBuild::collect(m_build->selectGroups,
                        group.isNull() ? std::string() : lowerAscii(group.toStdString()), window);
    }
    childParent = target;
    return window;
}

void CGUIBuilder::applyCommonSettings(IWindow& window, const CGUIElement& element) {
    const String text = element.getText("text", "textid");
    if (!text.isNull()) {
        window.setText(text);
    }
    if (auto* aligned = interfaceCast<ITextAlignable>(&window)) {
        const String align = element.getAttribute("textalign");
        if (!align.isNull()) {
            const std::string value = lowerAscii(align.toStdString());
            // Any other value is ignored and leaves the alignment alone, unlike an unknown layout,
            // which raises an error.
            if (value == "left" || value == "center" || value == "right") {
                aligned->setTextAlign(value == "left" ? 0 : value == "center" ? 1 : 2);
            }
        }
    }
    if (element.hasAttribute("backcolor")) {
        window.setBackgroundColor(CColor::parse(element.getAttribute("backcolor")));
    }
    if (element.hasAttribute("textcolor")) {
        window.setTextColor(CColor::parse(element.getAttribute("textcolor")));
    }
    const String toolTip = element.getText("tooltiptext", "tooltiptextid");
    if (!toolTip.isNull()) {
        window.setToolTipText(toolTip);
    }
    for (const TiXmlAttribute* a = element.xml().FirstAttribute(); a; a = a->Next()) {
        // A leading underscore marks a custom property: _role="main" is stored as the string
        // "main" under "role".
        if (a->Name()[0] == '_') {
            window.getProperties()->setString(String::fromUTF8(a->Name() + 1),
                                              String::fromUTF8(a->Value()));
        }
    }
    if (const auto details = element.getDetails()) {
        applyDetails(window, *details);
    }
    if (element.hasAttribute("windowsystem")) {
        // An attribute that is present but empty passes null and so clears the window's own
        // system; an absent one changes nothing.
        window.setWindowSystem(windowSystemOf(element.getAttribute("windowsystem")).get());
    }
    if (element.hasAttribute("childwindowsystem")) {
        window.setChildWindowSystem(
            windowSystemOf(element.getAttribute("childwindowsystem")).get());
    }
}

void CGUIBuilder::applyDetails(IWindow& window, const CGUIElement& details) {
    // Collects all limits first, because the lower and upper bound of one size type come from
    // separate elements but go into a single filter.
    P<IGUISize> limits[kSizeTypeCount][2];  // [size type][lower, upper]
    bool anyLimit = false;
    for (const CGUIElement& limit : details.getChildren("sizelimit")) {
        const String kind = limit.getAttribute("limit");
        if (kind.isNull()) {
            raiseBuilderError(u"vanto.gui.CGUIBuilder.noSizeLimitType",
                              u"No size limit type provided.");
        }
        const std::string kindName = kind.toStdString();
        if (kindName != "lower" && kindName != "upper") {
            raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownSizeLimitType",
                              u"Unknown size limit type: %TYPE%.", u"%TYPE%", kind);
        }
        std::vector<ESizeType> types;
        const String type = limit.getAttribute("sizetype");
        if (type.isNull()) {
            // A lower limit without a size type fills the lower slots of both minimum and
            // preferred with the same size object. A later element for the same slot replaces the
            // earlier one.
            types = {kMinimumSize, kPreferredSize};
        } else if (type == "min") {
            types = {kMinimumSize};
        } else if (type == "preferred") {
            types = {kPreferredSize};
        } else if (type == "max") {
            types = {kMaximumSize};
        } else {
            raiseBuilderError(u"vanto.gui.CGUIBuilder.unknownSizeType",
                              u"Unknown size type: %TYPE%.", u"%TYPE%", type);
        }
        const P<IGUISize> size =
            textSize(limit.getText("text", "textid"), limit.getDouble("heightchars").value_or(-1),
                     limit.getInt("widthadd").value_or(INT_MAX),
                     limit.getInt("heightadd").value_or(INT_MAX));
        for (const ESizeType t : types) {
            limits[t][kindName == "lower" ? 0 : 1] = size;
        }
        anyLimit = true;
    }
    if (anyLimit) {
        for (std::int32_t t = 0; t < kSizeTypeCount; ++t) {
            // Size types without a limit get no filter. With only one bound given, the other is
            // passed as null.
            if (limits[t][0] || limits[t][1]) {
                window.setSizeFilter(
                    static_cast<ESizeType>(t),
                    newObject<CGUISizeLimits>(limits[t][0], limits[t][1], nullptr, nullptr).get());
            }
        }
    }
    // The position in this table is the cursor number given to the window system, so "sizeAll"
    // asks for cursor 3. Reordering entries would change the cursors, and the loop bound of 12
    // must match the length.
    static constexpr const char* kCursors[] = {"normal",
                                               "wait",
                                               "crossHair",
                                               "sizeAll",
                                               "sizeHorz",
                                               "sizeVert",
                                               "sizeTopLeftBottomRight",
                                               "sizeBottomLeftTopRight",
                                               "moveAll",
                                               "moveHorz",
                                               "moveVert",
                                               "clickableArea"};
    const String cursor = details.getAttribute("mousecursor");
    if (!cursor.isNull()) {
        for (std::int32_t kind = 0; kind < 12; ++kind) {
            // Names must match in case, and an unknown one leaves the cursor unchanged.
            if (cursor.toStdString() == kCursors[kind]) {
                P<IWindowSystem> system = window.getWindowSystem();
                // A window without its own system takes the cursor from the registered default; if
                // that is missing too, no cursor is set.
                if (!system) {
                    system = getWindowSystemRegistry()->get(String(u"default"));
                }
                if (system) {
                    window.setMouseCursor(system->getMouseCursor(kind).get());
                }
            }
        }
    }
}

void CGUIBuilder::applyItemSettings(ILayoutItem& item, const CGUIElement& element,
                                    IWindow* parentWindow, ILayoutGroup* parentGroup) {
    const double horzAlign = element.getDouble("horzalign").value_or(0);
    const double vertAlign = element.getDouble("vertalign").value_or(0);
    const String id = element.getAttribute("id");
    if (!id.isNull()) {
        item.setId(id);
    }
    ILayoutGroup* const group =
        parentGroup ? parentGroup : interfaceCast<ILayoutGroup>(parentWindow);
    const P<ILayout> parentLayout = group ? group->getLayout() : nullptr;
    // Without a parent window the future layout is unknown, so grow parameters, which carry the
    // alignment as well, are used. Below a parent, the type of its layout decides.
    const bool grows = !parentWindow || dynamic_cast<CGrowLayout*>(parentLayout.get()) != nullptr;
    if (!grows) {
        item.setLayoutParams(newLayoutParams(horzAlign, vertAlign));
        // Leaves before the links are collected, so sizelink, widthlink and heightlink have no
        // effect in other layouts.
        return;
    }
    const P<ILayoutItem> held(&item);
    const struct {
        const char* attribute;
        std::vector<SBuild::SNamed>& sets;
    } links[] = {{"sizelink", m_build->sizeLinks},
                 {"widthlink", m_build->widthLinks},
                 {"heightlink", m_build->heightLinks}};
    for (const auto& link : links) {
        const String name = element.getAttribute(link.attribute);
        if (!name.isNull()) {
            // Link names keep their case, unlike select groups: "A" and "a" are two sets. One item
            // may join a set of each kind.
            SBuild::collect(link.sets, name.toStdString(), held);
        }
    }
    // Growth defaults to 0, so an item takes a share of spare room only when the description asks
    // for it.
    item.setLayoutParams(newObject<CGrowLayoutParams>(element.getDouble("horzgrow").value_or(0),
                                                      element.getDouble("vertgrow").value_or(0),
                                                      horzAlign, vertAlign));
}

}  // namespace vanto::gui
