#include "vanto/gui/DpiScaling.h"

#include "vanto/core/Cast.h"
#include "vanto/core/DisplayInformation.h"
#include "vanto/core/System.h"

namespace vanto::gui {
namespace {

constexpr std::int64_t kStandardDpi = 96;

struct DpiState {
    std::int64_t dpi = -1;  // not yet known
    DpiSource source;
};

DpiState& state() {
    static DpiState dpiState;
    return dpiState;
}

}  // namespace

std::int64_t readSystemDpi() {
    const P<ISystem>& system = getSystem();
    if (!system || !system->isDpiAware()) {
        return kStandardDpi;
    }
    const P<IArray> displays = system->getDisplayDevices();
    if (!displays || displays->getCount() == 0) {
        return kStandardDpi;
    }
    const P<IBase> first = displays->get(0);
    const auto* display = interfaceCast<IDisplayInformation>(first.get());
    const P<IDisplaySetting> setting = display ? display->getCurrentSetting() : nullptr;
    const std::int64_t dpi = setting ? setting->getLogPixels() : 0;
    return dpi > 0 ? dpi : kStandardDpi;
}

std::int64_t getScreenDpi() {
    DpiState& s = state();
    if (s.dpi < 0) {
        s.dpi = s.source ? s.source() : readSystemDpi();
    }
    return s.dpi;
}

void setDpiSource(DpiSource source) {
    DpiState& s = state();
    s.source = std::move(source);
    s.dpi = -1;
}

std::int32_t scaleToDpi(std::int32_t value) {
    return static_cast<std::int32_t>(std::int64_t{value} * getScreenDpi() / kStandardDpi);
}

CSize scaleSizeToDpi(CSize size) {
    return {scaleToDpi(size.width), scaleToDpi(size.height)};
}

}  // namespace vanto::gui
