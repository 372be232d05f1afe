/*
 * Connects the drop list, progress bar, slider and date-time picker to their Win32-layer peers.
 * registerPeerFactoriesIII builds each factory with the window system, which CPeerFactoryBase
 * stores as a plain pointer. A later create call takes the owning control and passes it, together
 * with that pointer, to the static create of the peer class. The window system therefore has to
 * stay alive for as long as a factory can be called.
 */
#include "vanto/gui/win32/PeerFactoriesIII.h"

#include "vanto/gui/win32/CoreDateTimePicker.h"
#include "vanto/gui/win32/CoreDropList.h"
#include "vanto/gui/win32/CoreProgressBar.h"
#include "vanto/gui/win32/CoreSliderBar.h"
#include "vanto/gui/win32/PeerFactorySupport.h"

namespace vanto::gui::win32 {

namespace {

class CCoreDropListFactory : public CPeerFactoryBase, public virtual ICoreDropListFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    // The value list and the flag belong to the interface's signature; they are left unnamed
    // because the peer is built from its owner and the window system alone.
    P<ICoreDropList> createCoreDropList(IDropList* owner, IValueList*, bool) override {
        return CCoreDropList::create(owner, m_windowSystem);
    }
};

class CCoreProgressBarFactory : public CPeerFactoryBase, public virtual ICoreProgressBarFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreProgressBar> createCoreProgressBar(IProgressBar* owner, IValueList*, bool) override {
        return CCoreProgressBar::create(owner, m_windowSystem);
    }
};

class CCoreSliderBarFactory : public CPeerFactoryBase, public virtual ICoreSliderBarFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreSliderBar> createCoreSliderBar(ISliderBar* owner, IValueList*, bool) override {
        return CCoreSliderBar::create(owner, m_windowSystem);
    }
};

class CCoreDateTimePickerFactory : public CPeerFactoryBase,
                                   public virtual ICoreDateTimePickerFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreDateTimePicker> createCoreDateTimePicker(IDateTimePicker* owner, IValueList*, bool,
                                                    std::int32_t selectDate) override {
        // The interface carries the choice as an integer and the peer takes a bool: 0 gives false,
        // and any other value, such as 1 or -1, gives true.
        return CCoreDateTimePicker::create(owner, selectDate != 0, m_windowSystem);
    }
};

}  // namespace

// Each call makes new factories bound to the window system passed in, so factories are not shared
// between two window systems.
void registerPeerFactoriesIII(IWin32WindowSystem& windowSystem) {
    addPeerFactory<CCoreDropListFactory>(windowSystem, u"vanto.gui.CoreDropListFactory");
    addPeerFactory<CCoreProgressBarFactory>(windowSystem, u"vanto.gui.CoreProgressBarFactory");
    addPeerFactory<CCoreSliderBarFactory>(windowSystem, u"vanto.gui.CoreSliderBarFactory");
    addPeerFactory<CCoreDateTimePickerFactory>(windowSystem,
                                               u"vanto.gui.CoreDateTimePickerFactory");
}

}  // namespace vanto::gui::win32
