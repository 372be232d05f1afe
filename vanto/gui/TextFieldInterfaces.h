#pragma once

#include <cstdint>

#include "vanto/gui/TextDisplay.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// Text alignments of a text field: 0 left, 1 centre, 2 right.
enum ETextAlign : std::int32_t { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };

// The peer of a text field (a label): shows the window text with an alignment.
class ICoreTextField : public virtual ICoreTextDisplay {
public:
    virtual void setAlignment(std::int32_t align) = 0;
    // The alignment the native window shows.
    virtual std::int32_t getAlignment() = 0;
};
// The peer of a text area: a text field that wraps its text over several lines.
class ICoreTextArea : public virtual ICoreTextField {};

// A label showing its window text on one line; the text area wraps it.
class ITextField : public virtual ITextDisplay {
public:
    // Tells the peer first, then stores the alignment.
    virtual void setTextAlign(std::int32_t align) = 0;
    virtual std::int32_t getTextAlign() const = 0;
};
class ITextArea : public virtual ITextField {};

// Registered as "vanto.gui.CoreTextFieldFactory" and "vanto.gui.CoreTextAreaFactory".
class ICoreTextFieldFactory : public virtual IBase {
public:
    virtual P<ICoreTextField> createCoreTextField(ITextField* owner, IValueList* properties,
                                                  bool noProperties) = 0;
};
class ICoreTextAreaFactory : public virtual IBase {
public:
    virtual P<ICoreTextArea> createCoreTextArea(ITextArea* owner, IValueList* properties,
                                                bool noProperties) = 0;
};

}  // namespace vanto::gui
