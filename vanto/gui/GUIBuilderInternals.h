#pragma once

#include <tinyxml.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vanto/gui/GUIBuilder.h"

namespace vanto::gui {

// A parsed description: its TinyXML document and the URI it came from (empty for a text).
struct CGUIBuilder::SDocument {
    std::unique_ptr<TiXmlDocument> xml;
    P<IURI> uri;
    // The URI's text, or a name for a description given as text.
    String name;
};

// What one build collects: the link sets and select groups by name, in first-seen order.
struct CGUIBuilder::SBuild {
    struct SNamed {
        std::string name;
        std::vector<P<ILayoutItem>> items;
    };
    std::vector<SNamed> sizeLinks, widthLinks, heightLinks, selectGroups;
    IValueList* properties = nullptr;
    bool noProperties = true;

    static void collect(std::vector<SNamed>& sets, const std::string& name,
                        const P<ILayoutItem>& item) {
        for (SNamed& set : sets) {
            if (set.name == name) {
                set.items.push_back(item);
                return;
            }
        }
        sets.push_back(SNamed{name, {item}});
    }
};

// The rows of the text controls: buttons, check boxes, select fields, drop lists, text and
// edit fields and areas.
void addTextControlRows(std::map<std::string, SGUIComponent>& rows);
// The rows of the value and image controls (progress bar, slider, date-time picker, image
// display, image button).
void addValueControlRows(std::map<std::string, SGUIComponent>& rows);
// The row of the canvas window.
void addCanvasRows(std::map<std::string, SGUIComponent>& rows);
// The row of the drawn cell view.
void addCellViewRows(std::map<std::string, SGUIComponent>& rows);

// The rows of the tab view and the split panel, which build their children into their pages
// and panes.
void addContainerRows(std::map<std::string, SGUIComponent>& rows);

// The layout an element's "layout" names ("growhorz", "growvert", "layer", in any case); none
// without the attribute; any other name raises the unknown-layout error.
P<ILayout> layoutOf(const CGUIElement& element);

// The lower-case form of an ASCII name.
std::string lowerAscii(const std::string& text);
// A boolean attribute: "true" or "false" in any case; anything else counts as not given.
std::optional<bool> boolAttribute(const CGUIElement& element, const char* name);

// A framework error with the localised text of the key and the placeholder replaced.
[[noreturn]] void raiseBuilderError(const char16_t* key, const char16_t* english,
                                    const char16_t* placeholder = nullptr,
                                    const String& value = String());
[[noreturn]] void raiseBuilderParseError(const char16_t* key, const char16_t* english,
                                         const String& file, std::int32_t line,
                                         const String& description, const String& name = String());

}  // namespace vanto::gui
