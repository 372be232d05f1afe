#pragma once

#include <map>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

// The process-wide map from window-system ids ("default" for the back end's own) to window
// systems; GUI descriptions name window systems by these ids. Holds its window systems.
// Any thread: one lock guards the map.
class CWindowSystemRegistry : public CObject {
public:
    CWindowSystemRegistry();

    // Enters the window system under the id, replacing an earlier one; an empty window
    // system removes the id.
    void put(const String& id, const P<IWindowSystem>& windowSystem);
    // The window system of the id; empty when the id is unknown.
    P<IWindowSystem> get(const String& id) const;

private:
    P<IMutex> m_lock;
    std::map<std::u16string, P<IWindowSystem>> m_systems;
};

}  // namespace vanto::gui

namespace vanto {
template <>
struct TGlobalObjectCreator<gui::CWindowSystemRegistry> {
    static void create(P<gui::CWindowSystemRegistry>& out);
};
}  // namespace vanto

namespace vanto::gui {
P<CWindowSystemRegistry> getWindowSystemRegistry();
}  // namespace vanto::gui
