#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The screen and the running processes: the monitors with their places, colour depth and DPI,
// the work area, the process list and its roots, and a check that the screen is large enough
// for the application.
class ISystemInformation : public virtual IBase {
public:
    virtual std::int32_t getMonitorCount() = 0;
    // The monitor's top-left corner on the virtual screen and its size; index from 0 to
    // getMonitorCount() - 1.
    virtual void getMonitorRect(std::int32_t index, std::int32_t& x, std::int32_t& y,
                                std::int32_t& width, std::int32_t& height) = 0;
    // The part of the desktop that windows may use.
    virtual void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                             std::int32_t& height) = 0;
    virtual std::int32_t getMonitorColorDepth(std::int32_t index) = 0;
    virtual std::int32_t getMonitorDpi(std::int32_t index) = 0;
    // The DPI of the monitor that holds the point (0, 0), or of the first monitor.
    virtual std::int32_t getPrimaryMonitorDpi() = 0;
    // A new array of IProcessInformation objects, one per running process.
    virtual void getProcesses(P<IArray>& out) = 0;
    // The processes of getProcesses whose parent is not in that list.
    virtual void getRootProcesses(P<IArray>& out) = 0;
    // Whether the first monitor has at least the given size, counted in pixels at 96 DPI and
    // scaled to the monitor's DPI (a minimum below 1 is not tested). When it has not and
    // showMessage is set, the user is told so, over the owner window (0 for none).
    virtual bool checkMinimumResolution(std::int32_t minWidth, std::int32_t minHeight,
                                        const String& appName, bool showMessage,
                                        std::uint64_t ownerWindow) = 0;
};

// Made by the system layer.
template <>
struct TGlobalObjectCreator<ISystemInformation> {
    static void create(P<ISystemInformation>& out);
};

P<ISystemInformation>& getSystemInformation();

}  // namespace vanto
