#include "vanto/gui/win32/WindowSystemCreator.h"

#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

P<IWindowSystem> createWindowSystem() {
    const P<CWindowSystem> windowSystem = newObject<CWindowSystem>();
    windowSystem->registerCoreWindowFactories();
    getWindowSystemRegistry()->put(String(u"default"), P<IWindowSystem>(windowSystem.get()));
    return P<IWindowSystem>(windowSystem.get());
}

}  // namespace vanto::gui::win32
