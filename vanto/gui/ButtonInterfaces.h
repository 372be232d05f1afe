#pragma once

#include "vanto/core/CallbackList.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/TextDisplay.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class IButton;

// Told of each press of a button.
class IButtonListener : public virtual IBase {
public:
    virtual void buttonPressed(IButton& button) = 0;
};

// The peer of a push button: it mirrors the button's listener list and tells those
// listeners, then the button's callbacks, of every click of the native button.
class ICoreButton : public virtual ICoreTextDisplay {
public:
    // The peer's list holds a reference of the listener.
    virtual void addButtonListenerStrong(IButtonListener* listener) = 0;
    // The peer's list only points to the listener.
    virtual void addButtonListener(IButtonListener* listener) = 0;
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
};

// The portable push button. Presses come only from its peer; the button's own list is the
// master copy that a new peer copies. GUI thread only.
class IButton : public virtual ITextDisplay {
public:
    using Callbacks = TCallbackList<IButton&>;
    // The callbacks told of presses, newest first; the same list for the button's life.
    virtual Callbacks& getCallbacks() = 0;
    // Strong entry.
    virtual void addButtonListener(IButtonListener* listener) = 0;
    virtual void addButtonListenerFrail(IButtonListener* listener) = 0;
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
    // The entries registered so far, each with its strong or frail flag.
    virtual P<IFrailEnum> getButtonListeners() = 0;
};

// Registered as "vanto.gui.CoreButtonFactory".
class ICoreButtonFactory : public virtual IBase {
public:
    virtual P<ICoreButton> createCoreButton(IButton* owner, IValueList* properties,
                                            bool noProperties) = 0;
};

// The peer of an image button.
class ICoreImageButton : public virtual ICoreButton {
public:
    virtual void setImage(IImage* image) = 0;
};

// A push button that shows an image; the peer draws it (and its hot and pressed looks).
class IImageButton : public virtual IButton {
public:
    // Tells the peer first, then holds the image (may be empty).
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() const = 0;
};

// Registered as "vanto.gui.CoreImageButtonFactory".
class ICoreImageButtonFactory : public virtual IBase {
public:
    virtual P<ICoreImageButton> createCoreImageButton(IImageButton* owner, IValueList* properties,
                                                      bool noProperties) = 0;
};

}  // namespace vanto::gui
