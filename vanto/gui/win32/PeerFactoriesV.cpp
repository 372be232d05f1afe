#include "vanto/gui/win32/PeerFactoriesV.h"

#include "vanto/gui/win32/CoreCheckTableView.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

class CCoreTableViewFactory : public CObject, public virtual ICoreTableViewFactory {
public:
    explicit CCoreTableViewFactory(IWin32WindowSystem& windowSystem)
        : m_windowSystem(&windowSystem) {}
    P<ICoreTableView> createCoreTableView(ITableView* owner, IValueList*, bool) override {
        return CCoreTableView::create(owner, m_windowSystem);
    }

private:
    IWin32WindowSystem* m_windowSystem;
};

class CCoreCheckTableViewFactory : public CObject, public virtual ICoreCheckTableViewFactory {
public:
    explicit CCoreCheckTableViewFactory(IWin32WindowSystem& windowSystem)
        : m_windowSystem(&windowSystem) {}
    P<ICoreCheckTableView> createCoreCheckTableView(ICheckTableView* owner, IValueList*,
                                                    bool) override {
        return CCoreCheckTableView::create(owner, m_windowSystem);
    }

private:
    IWin32WindowSystem* m_windowSystem;
};

template <class Factory>
void add(IWin32WindowSystem& windowSystem, const char16_t* type) {
    windowSystem.addCoreWindowFactory(String(type), newObject<Factory>(windowSystem).get());
}

}  // namespace

void registerPeerFactoriesV(IWin32WindowSystem& windowSystem) {
    add<CCoreTableViewFactory>(windowSystem, u"vanto.gui.CoreTableViewFactory");
    add<CCoreCheckTableViewFactory>(windowSystem, u"vanto.gui.CoreCheckTableViewFactory");
}

}  // namespace vanto::gui::win32
