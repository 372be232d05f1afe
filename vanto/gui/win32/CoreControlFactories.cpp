/*
 * Tells the window system how to build the native peer of each portable control covered here.
 * registerCoreControlFactories creates one factory per control type and registers it under a type
 * name; a factory asked for a peer forwards to the static create of the matching peer class,
 * together with the window system it was made with. The factories have no state beyond that
 * pointer, so one object serves all controls of its type.
 */
#include "vanto/gui/win32/CoreControlFactories.h"

#include <wx/window.h>

#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/TextFieldInterfaces.h"
#include "vanto/gui/win32/CoreEditField.h"
#include "vanto/gui/win32/CoreImageButton.h"
#include "vanto/gui/win32/CoreModalFrameWindow.h"
#include "vanto/gui/win32/CoreTextField.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

// Common base of the factories. Each of them inherits this constructor with a using declaration,
// and add relies on that to build every factory from the window system alone.
class CFactoryBase : public CObject {
public:
    explicit CFactoryBase(IWin32WindowSystem& windowSystem) : m_windowSystem(&windowSystem) {}

protected:
    // A plain pointer that holds no reference: the window system must outlive the factory. Holding
    // it would make a cycle with a window system that holds its factories. It cannot be null at
    // the start, as the constructor takes a reference.
    IWin32WindowSystem* m_windowSystem;
};

class CCoreFrameWindowFactory : public CFactoryBase, public virtual ICoreFrameWindowFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, IValueList* properties,
                                              bool noProperties) override {
        // Both the property list and the flag go through unchanged; what they mean together is
        // decided by the peer's create.
        return CCoreFrameWindow::create(window, m_windowSystem, properties, noProperties);
    }
    P<ICoreFrameWindow> createOnHandle(IFrameWindow* window, std::uint64_t handle) override {
        // The handle is the address of a wxWindow carried as an integer, not a native window
        // handle. Nothing can check it here: any other value gives an invalid pointer. The window
        // system is not passed on this way.
        return CCoreFrameWindow::createOnHandle(window, reinterpret_cast<wxWindow*>(handle));
    }
};

class CCoreModalFrameWindowFactory : public CFactoryBase,
                                     public virtual ICoreModalFrameWindowFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window,
                                                        IValueList* properties,
                                                        bool noProperties) override {
        return CCoreModalFrameWindow::create(window, m_windowSystem, properties, noProperties);
    }
};

class CCoreButtonFactory : public CFactoryBase, public virtual ICoreButtonFactory {
public:
    using CFactoryBase::CFactoryBase;
    // The interface hands over properties and a flag, but this peer takes its settings from the
    // owner, so both stay unnamed and unused. The image button, text field, text area and edit
    // area factories do the same.
    P<ICoreButton> createCoreButton(IButton* owner, IValueList*, bool) override {
        return CCoreButton::create(owner, m_windowSystem);
    }
};

class CCoreImageButtonFactory : public CFactoryBase, public virtual ICoreImageButtonFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreImageButton> createCoreImageButton(IImageButton* owner, IValueList*, bool) override {
        return CCoreImageButton::create(owner, m_windowSystem);
    }
};

class CCoreTextFieldFactory : public CFactoryBase, public virtual ICoreTextFieldFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreTextField> createCoreTextField(ITextField* owner, IValueList*, bool) override {
        return CCoreTextField::create(owner, m_windowSystem);
    }
};

class CCoreTextAreaFactory : public CFactoryBase, public virtual ICoreTextAreaFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreTextArea> createCoreTextArea(ITextArea* owner, IValueList*, bool) override {
        return CCoreTextArea::create(owner, m_windowSystem);
    }
};

class CCoreEditFieldFactory : public CFactoryBase, public virtual ICoreEditFieldFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreEditField> createCoreEditField(IEditField* owner, IValueList* properties,
                                          bool noProperties) override {
        // CCoreEditField::create has no flag of its own, so noProperties is folded into the
        // pointer: when it is set, a null is passed even if the caller supplied a list.
        return CCoreEditField::create(owner, m_windowSystem, noProperties ? nullptr : properties);
    }
};

class CCoreEditAreaFactory : public CFactoryBase, public virtual ICoreEditAreaFactory {
public:
    using CFactoryBase::CFactoryBase;
    P<ICoreEditArea> createCoreEditArea(IEditArea* owner, IValueList*, bool) override {
        return CCoreEditArea::create(owner, m_windowSystem);
    }
};

template <class Factory>
void add(IWin32WindowSystem& windowSystem, const char16_t* type) {
    // The temporary reference from newObject ends with this statement, so the factory lives on
    // only through a reference the window system takes during the call.
    windowSystem.addCoreWindowFactory(String(type), newObject<Factory>(windowSystem).get());
}

}  // namespace

// A new control type needs a factory class above and a line here. The names are plain strings that
// the compiler cannot compare with the template argument, so a mistyped or swapped one still
// builds and shows only when a peer is requested.
void registerCoreControlFactories(IWin32WindowSystem& windowSystem) {
    add<CCoreFrameWindowFactory>(windowSystem, u"vanto.gui.CoreFrameWindowFactory");
    add<CCoreModalFrameWindowFactory>(windowSystem, u"vanto.gui.CoreModalFrameWindowFactory");
    add<CCoreButtonFactory>(windowSystem, u"vanto.gui.CoreButtonFactory");
    add<CCoreImageButtonFactory>(windowSystem, u"vanto.gui.CoreImageButtonFactory");
    add<CCoreTextFieldFactory>(windowSystem, u"vanto.gui.CoreTextFieldFactory");
    add<CCoreTextAreaFactory>(windowSystem, u"vanto.gui.CoreTextAreaFactory");
    add<CCoreEditFieldFactory>(windowSystem, u"vanto.gui.CoreEditFieldFactory");
    add<CCoreEditAreaFactory>(windowSystem, u"vanto.gui.CoreEditAreaFactory");
}

}  // namespace vanto::gui::win32
