#include <map>
#include <string>

#include "vanto/gui/Button.h"
#include "vanto/gui/CheckBox.h"
#include "vanto/gui/DropList.h"
#include "vanto/gui/EditField.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/SelectField.h"
#include "vanto/gui/TextField.h"

namespace vanto::gui {

std::optional<bool> boolAttribute(const CGUIElement& element, const char* name) {
    const String value = element.getAttribute(name);
    if (value.isNull()) {
        return std::nullopt;
    }
    const std::string word = lowerAscii(value.toStdString());
    if (word == "true" || word == "false") {
        return word == "true";
    }
    return std::nullopt;
}

namespace {

template <class Control>
P<IWindow> makeControl(const CGUIElement& element) {
    return newObject<Control>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

P<IWindow> makeEditField(const CGUIElement& element) {
    return newObject<CEditField>(boolAttribute(element, "password").value_or(false),
                                 element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

void setUpEditArea(IWindow& window, const CGUIElement& element) {
    dynamic_cast<IEditField&>(window).setReadOnly(
        boolAttribute(element, "readonly").value_or(false));
}

// One entry per child "entry": its text from "text" or the key in "textid", selected when
// "selected" is "true" in any case.
void setUpDropList(IWindow& window, const CGUIElement& element) {
    auto& list = dynamic_cast<IDropList&>(window);
    for (const CGUIElement& child : element.getChildren("entry")) {
        const String text = child.getText("text", "textid");
        const P<IDropListItem> entry = list.createEntry(text.isNull() ? String(u"") : text);
        list.addEntry(entry.get());
        const String selected = child.getAttribute("selected");
        if (!selected.isNull() && lowerAscii(selected.toStdString()) == "true") {
            list.setSelectedEntry(entry.get());
        }
    }
}

}  // namespace

void addTextControlRows(std::map<std::string, SGUIComponent>& rows) {
    rows["button"] = SGUIComponent{&makeControl<CButton>, nullptr};
    rows["checkbox"] = SGUIComponent{&makeControl<CCheckBox>, nullptr};
    rows["selectfield"] = SGUIComponent{&makeControl<CSelectField>, nullptr};
    rows["droplist"] = SGUIComponent{&makeControl<CDropList>, &setUpDropList, true};
    rows["textfield"] = SGUIComponent{&makeControl<CTextField>, nullptr};
    rows["textarea"] = SGUIComponent{&makeControl<CTextArea>, nullptr};
    rows["editfield"] = SGUIComponent{&makeEditField, nullptr};
    rows["editarea"] = SGUIComponent{&makeControl<CEditArea>, &setUpEditArea};
}

}  // namespace vanto::gui
