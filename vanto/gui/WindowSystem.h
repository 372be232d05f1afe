#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Worker.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/DragDropOperation.h"

namespace vanto {
class IMultiFormatData;
}

namespace vanto::gui {

class IFont;
class IImageDraw;

// A mouse cursor of a window system; the back end gives it its content.
class IMouseCursor : public virtual IBase {};

// The service through which portable windows obtain their native peers: a registry of
// core-window factories under type texts ("vanto.gui.CoreButtonFactory"), plus the
// platform's cursors, fonts, drag and drop, screen facts and image surfaces. It is also a
// worker manager: periodic framework work runs as its workers.
class IWindowSystem : public virtual IWorkerManager {
public:
    // Registers a factory under a type; duplicates are allowed.
    virtual void addCoreWindowFactory(const String& type, IBase* factory) = 0;
    // Removes that factory from the type; true when it was registered there.
    virtual bool removeCoreWindowFactory(const String& type, IBase* factory) = 0;
    // The earliest factory of the type; CNoSuchObjectError "No core window factory of type
    // %TYPE% was found." when there is none.
    virtual P<IBase> getCoreWindowFactory(const String& type) = 0;
    // The same, empty when there is none.
    virtual P<IBase> findCoreWindowFactory(const String& type) = 0;
    // Every factory of the type, the first added first.
    virtual P<IEnum> getCoreWindowFactories(const String& type) = 0;
    // Cursor kinds: 0 normal, 1 wait, 2 cross hair, 3 size all, 4 size horizontally, 5 size
    // vertically, 6 size top-left/bottom-right, 7 size bottom-left/top-right, 8 move all, 9
    // move horizontally, 10 move vertically, 11 clickable area.
    virtual P<IMouseCursor> getMouseCursor(std::int32_t kind) = 0;
    virtual P<IFont> getDefaultFont() = 0;
    virtual P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data,
                                                          std::int32_t button,
                                                          std::int32_t allowedEffects) = 0;
    virtual CSize getScreenSize() = 0;
    virtual CPoint getCursorPosition() = 0;
    virtual CRect getWorkArea() = 0;
    virtual void restartWorkTimer(bool start) = 0;
    virtual P<IImageDraw> createImageDraw(CSize size) = 0;
};

}  // namespace vanto::gui

namespace vanto {
// Runs the creator that the GUI back end installed with setWindowSystemCreator; without one
// it raises CNoSuchObjectError.
template <>
struct TGlobalObjectCreator<gui::IWindowSystem> {
    static void create(P<gui::IWindowSystem>& out);
};
}  // namespace vanto

namespace vanto::gui {

// The process-wide window system: the one registered under "default" in the window-system
// registry, else the one the back end's creator makes on first use (that creator registers its
// factories and enters the window system under "default").
P<IWindowSystem> getWindowSystem();

// Installs the back end's creator of the process-wide window system.
using WindowSystemCreator = P<IWindowSystem> (*)();
void setWindowSystemCreator(WindowSystemCreator creator);

}  // namespace vanto::gui
