/*
 * Connects the plain table view and the table view with check boxes to their peers. Both factories
 * get the window system when registerPeerFactoriesV builds them, and pass it with the owning
 * control to the peer's static create.
 */
#include "vanto/gui/win32/PeerFactoriesV.h"

#include "vanto/gui/win32/CoreCheckTableView.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/gui/win32/PeerFactorySupport.h"

namespace vanto::gui::win32 {

namespace {

class CCoreTableViewFactory : public CPeerFactoryBase, public virtual ICoreTableViewFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreTableView> createCoreTableView(ITableView* owner, IValueList*, bool) override {
        return CCoreTableView::create(owner, m_windowSystem);
    }
};

// A separate factory is needed because the owner and the returned peer have their own interface
// types here; the value list and the flag are ignored, as for the plain table.
class CCoreCheckTableViewFactory : public CPeerFactoryBase,
                                   public virtual ICoreCheckTableViewFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreCheckTableView> createCoreCheckTableView(ICheckTableView* owner, IValueList*,
                                                    bool) override {
        return CCoreCheckTableView::create(owner, m_windowSystem);
    }
};

}  // namespace

// The factories keep a plain pointer to this window system, so it must outlive every use of them.
void registerPeerFactoriesV(IWin32WindowSystem& windowSystem) {
    addPeerFactory<CCoreTableViewFactory>(windowSystem, u"vanto.gui.CoreTableViewFactory");
    addPeerFactory<CCoreCheckTableViewFactory>(windowSystem,
                                               u"vanto.gui.CoreCheckTableViewFactory");
}

}  // namespace vanto::gui::win32
