#pragma once

#include <wx/cursor.h>

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui::win32 {

// A mouse cursor of the back end: the wx cursor that windows show.
class IWin32MouseCursor : public IMouseCursor {
public:
    virtual const wxCursor& getHandle() const = 0;
};

// One of wx's stock cursors. Kept by the window system, one per cursor kind, for the
// process's life; immutable, GUI thread only (wx cursors are not shared between threads).
class CMouseCursor : public CObject, public IWin32MouseCursor {
public:
    explicit CMouseCursor(wxStockCursor stock);

    const wxCursor& getHandle() const override { return m_cursor; }
    // The stock cursor it shows; kinds that repeat another kind's cursor have the same one.
    wxStockCursor getStockCursor() const { return m_stock; }

private:
    wxStockCursor m_stock;
    wxCursor m_cursor;
};

// The window system's cursor kinds: 0 normal ... 11 clickable area (IWindowSystem).
inline constexpr std::int32_t kMouseCursorKindCount = 12;

// The stock cursor of a kind 0-11; kinds 8, 9 and 10 repeat the cursors of 3, 4 and 5.
wxStockCursor stockCursorOfKind(std::int32_t kind);

}  // namespace vanto::gui::win32
