#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

// The base of the peer factories: the window system that registered the factory, not held
// (it holds the factory), handed to every peer the factory makes.
class CPeerFactoryBase : public CObject {
public:
    explicit CPeerFactoryBase(IWin32WindowSystem& windowSystem) : m_windowSystem(&windowSystem) {}

protected:
    IWin32WindowSystem* m_windowSystem;
};

// Registers a new factory of the class under the type name.
template <class Factory>
void addPeerFactory(IWin32WindowSystem& windowSystem, const char16_t* type) {
    windowSystem.addCoreWindowFactory(String(type), newObject<Factory>(windowSystem).get());
}

}  // namespace vanto::gui::win32
