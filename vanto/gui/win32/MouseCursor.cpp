/*
 * Maps the framework's cursor kinds to wx stock cursors through a table indexed by kind, and
 * builds the cursor object around one.
 */
#include "vanto/gui/win32/MouseCursor.h"

#include <array>

#include "vanto/core/Exception.h"

namespace vanto::gui::win32 {

namespace {

constexpr std::array<wxStockCursor, kMouseCursorKindCount> kStockCursors{
    wxCURSOR_ARROW,  wxCURSOR_WAIT,   wxCURSOR_CROSS,    wxCURSOR_SIZING,
    wxCURSOR_SIZEWE, wxCURSOR_SIZENS, wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW,
    wxCURSOR_SIZING, wxCURSOR_SIZEWE, wxCURSOR_SIZENS,   wxCURSOR_HAND};

}  // namespace

CMouseCursor::CMouseCursor(wxStockCursor stock) : m_stock(stock), m_cursor(stock) {}

wxStockCursor stockCursorOfKind(std::int32_t kind) {
    // Checked before the cast, which would turn -1 into a huge index: 11 gives wxCURSOR_HAND, 12
    // throws.
    if (kind < 0 || kind >= kMouseCursorKindCount) {
        throw CInvalidArgError(String(u"kind"), String(u"getMouseCursor"));
    }
    return kStockCursors[static_cast<std::size_t>(kind)];
}

}  // namespace vanto::gui::win32
