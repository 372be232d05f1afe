#pragma once

#include <cstdint>
#include <functional>

#include "vanto/data/Rect.h"

namespace vanto::gui {

// Lengths given in pixels at 96 DPI, scaled to the screen: value × dpi / 96 (64-bit product,
// truncated toward zero). The DPI is asked of the display source on the first call and kept
// for the process; the default source gives the first display's logical pixels per inch when
// the process is DPI-aware, 96 otherwise (also when the system knows no display or reports
// 0). No lock: the first call is expected on the GUI thread.
std::int32_t scaleToDpi(std::int32_t value);
CSize scaleSizeToDpi(CSize size);

// The DPI in use (asked of the source when not yet known).
std::int64_t getScreenDpi();

// Where the DPI comes from. Replacing the source forgets the DPI already kept, so that the
// next call asks the new one; an empty function restores the default source. Tests pin the
// DPI this way.
using DpiSource = std::function<std::int64_t()>;
void setDpiSource(DpiSource source);

// The default source described above.
std::int64_t readSystemDpi();

}  // namespace vanto::gui
