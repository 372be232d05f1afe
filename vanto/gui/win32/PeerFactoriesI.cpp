/*
 * Provides the window system with factories for the canvas, image display, check box, scroll panel
 * and select field peers. Each factory forwards the owner and the inherited m_windowSystem to the
 * static create of a core class and returns the result as the framework's interface. The factories
 * keep no record of what they make, and registerPeerFactoriesI enters them in the window system
 * under their names.
 */
#include "vanto/gui/win32/PeerFactoriesI.h"

#include "vanto/core/Cast.h"

#include "vanto/gui/win32/CoreCanvasWindow.h"
#include "vanto/gui/win32/CoreCheckBox.h"
#include "vanto/gui/win32/CoreImageDisplay.h"
#include "vanto/gui/win32/CoreScrollPanel.h"
#include "vanto/gui/win32/CoreSelectField.h"
#include "vanto/gui/win32/PeerFactorySupport.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

// The pattern of the factories below: the inherited constructors take in the window system, and
// the value list and the flag stay unnamed because they have no influence on the peer.
class CCoreCanvasWindowFactory : public CPeerFactoryBase, public virtual ICoreCanvasWindowFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* owner, IValueList*, bool) override {
        return CCoreCanvasWindow::create(owner, m_windowSystem);
    }
};

class CCoreImageDisplayFactory : public CPeerFactoryBase, public virtual ICoreImageDisplayFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreImageDisplay> createCoreImageDisplay(IImageDisplay* owner, IValueList*, bool) override {
        return CCoreImageDisplay::create(owner, m_windowSystem);
    }
};

class CCoreCheckBoxFactory : public CPeerFactoryBase, public virtual ICoreCheckBoxFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreCheckBox> createCoreCheckBox(ICheckBox* owner, IValueList*, bool) override {
        return CCoreCheckBox::create(owner, m_windowSystem);
    }
};

class CCoreScrollPanelFactory : public CPeerFactoryBase, public virtual ICoreScrollPanelFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* owner, IValueList*, bool) override {
        // The owner is passed twice, as the scroll panel and as the IWindow that strictCast finds
        // on the same object; the other factories pass it once.
        return CCoreScrollPanel::create(owner, strictCast<IWindow>(owner), m_windowSystem);
    }
};

// Makes the same core class as the top panel factory. CCoreScrollSubPanel therefore has to serve
// as both ICoreScrollContentPanel and ICoreScrollTopPanel, and a change to it affects both parts
// of a scroll panel.
class CCoreScrollContentPanelFactory : public CPeerFactoryBase,
                                       public virtual ICoreScrollContentPanelFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreScrollContentPanel> create(IScrollContentPanel* owner, IValueList*, bool) override {
        return CCoreScrollSubPanel::create(owner, m_windowSystem);
    }
};

class CCoreScrollTopPanelFactory : public CPeerFactoryBase,
                                   public virtual ICoreScrollTopPanelFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreScrollTopPanel> create(IScrollTopPanel* owner, IValueList*, bool) override {
        return CCoreScrollSubPanel::create(owner, m_windowSystem);
    }
};

class CCoreSelectFieldFactory : public CPeerFactoryBase, public virtual ICoreSelectFieldFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreSelectField> createCoreSelectField(ISelectField* owner, IValueList*, bool) override {
        return CCoreSelectField::create(owner, m_windowSystem);
    }
};

}  // namespace

// The factory classes are local to this source, so this function is the only way to them from
// outside. A new factory has no effect until it gets a line here. The name is given separately
// from the class, so renaming a class leaves its registered name as it was.
void registerPeerFactoriesI(IWin32WindowSystem& windowSystem) {
    addPeerFactory<CCoreCanvasWindowFactory>(windowSystem, u"vanto.gui.CoreCanvasWindowFactory");
    addPeerFactory<CCoreImageDisplayFactory>(windowSystem, u"vanto.gui.CoreImageDisplayFactory");
    addPeerFactory<CCoreCheckBoxFactory>(windowSystem, u"vanto.gui.CoreCheckBoxFactory");
    addPeerFactory<CCoreScrollPanelFactory>(windowSystem, u"vanto.gui.CoreScrollPanelFactory");
    addPeerFactory<CCoreScrollContentPanelFactory>(windowSystem,
                                                   u"vanto.gui.CoreScrollContentPanelFactory");
    addPeerFactory<CCoreScrollTopPanelFactory>(windowSystem,
                                               u"vanto.gui.CoreScrollTopPanelFactory");
    addPeerFactory<CCoreSelectFieldFactory>(windowSystem, u"vanto.gui.CoreSelectFieldFactory");
}

}  // namespace vanto::gui::win32
