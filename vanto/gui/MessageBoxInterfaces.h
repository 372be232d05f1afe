#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

// Icon kinds of a message box; any other value shows the information icon.
inline constexpr std::int32_t kMessageIconQuestion = 1;
inline constexpr std::int32_t kMessageIconWarning = 2;
inline constexpr std::int32_t kMessageIconError = 3;

// Button sets of a message box; any other value shows OK alone.
inline constexpr std::int32_t kMessageButtonsOkCancel = 1;
inline constexpr std::int32_t kMessageButtonsYesNo = 2;
inline constexpr std::int32_t kMessageButtonsYesNoCancel = 3;
inline constexpr std::int32_t kMessageButtonsRetryCancel = 4;
inline constexpr std::int32_t kMessageButtonsAbortRetryIgnore = 5;

// What a message box answers: the button the user pressed.
inline constexpr std::int32_t kMessageResultNone = -1;  // not shown yet
inline constexpr std::int32_t kMessageResultOk = 0;
inline constexpr std::int32_t kMessageResultCancel = 1;  // Cancel or Abort
inline constexpr std::int32_t kMessageResultYes = 2;
inline constexpr std::int32_t kMessageResultNo = 3;
inline constexpr std::int32_t kMessageResultRetry = 4;
inline constexpr std::int32_t kMessageResultIgnore = 5;

// A modal message box: a title, a text, an icon kind and a button set, answering which button
// was pressed. It may be shown any number of times. GUI thread only.
class IMessageBox : public virtual IBase {
public:
    // The box only points to the owner (a held owner is released).
    virtual void setFrailOwner(IWindow* owner) = 0;
    // The box holds the owner.
    virtual void setOwner(IWindow* owner) = 0;
    virtual P<IWindow> getOwner() const = 0;
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() const = 0;
    virtual void setIcon(std::int32_t kind) = 0;
    virtual std::int32_t getIcon() const = 0;
    virtual void setButtons(std::int32_t set) = 0;
    virtual std::int32_t getButtons() const = 0;
    // Shows the box modally; stores and answers the result code.
    virtual std::int32_t show() = 0;
    // kMessageResultNone before the first show.
    virtual std::int32_t getResult() const = 0;
};

// Registered as "vanto.gui.MessageBoxFactory".
class IMessageBoxFactory : public virtual IBase {
public:
    virtual P<IMessageBox> createMessageBox(const String& title, const String& text,
                                            std::int32_t icon, std::int32_t buttons) = 0;
    // Creates a box that points to the owner (may be null), shows it and answers its result.
    virtual std::int32_t showMessageBox(IWindow* owner, const String& title, const String& text,
                                        std::int32_t icon, std::int32_t buttons) = 0;
};

}  // namespace vanto::gui
