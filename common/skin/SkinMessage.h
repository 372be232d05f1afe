#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;

namespace common::skin {

// A skinned control is known by its GTK widget: the handle of a wx window (GetHandle) or a
// widget that wx does not own. The window map and the painters' per-window tables key on it.
using WindowHandle = GtkWidget*;

// What a hook of a skinned control reports. GTK signals and the wx events of wx's own generic
// controls become these kinds; the painters answer them as the control's skin.
enum class EMessage : std::int32_t {
    Paint,            // draw the control: dc (and cairo for GTK's own drawing) are set
    NonClientPaint,   // draw the frame ring outside the client area (see NonClientSize)
    NonClientSize,    // answer in clientInset how far the client area lies inside the widget
    EraseBackground,  // the background of a wx-drawn window is about to be painted
    SetFocus,
    KillFocus,
    Enable,        // the enabled state changed (state holds the new GTK state flags)
    StateChanged,  // hot, pressed, focus or other GTK state flags changed
    MouseEnter,
    MouseLeave,
    MouseMove,
    ButtonDown,
    ButtonUp,
    Scroll,
    Size,
    SetText,  // a new text: text holds it; handled keeps the control's own text unchanged
    SelectionChanged,
    CtlColorEdit,    // a child edit asks its parent for colours: answer foreground, background
    CtlColorStatic,  // likewise for a child label
    Notify,          // a notification of a child list or tree: source and code are set
    MeasureItem,     // an owner-drawn item (menus): answer itemSize
    DrawItem,        // draw the item into dc within itemRect (itemState says how)
};

// Modifier and button bits of keys.
enum EKeys : std::uint32_t {
    kKeyShift = 1u << 0,
    kKeyControl = 1u << 1,
    kKeyAlt = 1u << 2,
    kButtonLeft = 1u << 8,
    kButtonMiddle = 1u << 9,
    kButtonRight = 1u << 10,
};

// Item state bits of MeasureItem and DrawItem.
enum EItemState : std::uint32_t {
    kItemSelected = 1u << 0,
    kItemDisabled = 1u << 1,
    kItemChecked = 1u << 2,
    kItemSeparator = 1u << 3,
};

// The result of a message: 32 bits, as the painters' message handling returns it.
using MessageResult = std::int32_t;

// One message as the hooks hand it to a control's procedure: the portable record in place of a
// message number and its two parameters. The hook that makes it owns what the pointers name for
// the length of the call; answers go into the out fields. A plain value.
struct SSkinMessage {
    EMessage kind = EMessage::Paint;
    wxPoint position;               // pointer position in widget coordinates
    std::uint32_t keys = 0;         // EKeys
    std::uint32_t state = 0;        // GTK state flags (StateChanged, Enable) or button number
    wxDC* dc = nullptr;             // Paint, NonClientPaint, DrawItem: the target DC
    cairo_t* cairo = nullptr;       // Paint of a GTK widget: GTK's own drawing context
    wxString text;                  // SetText
    WindowHandle source = nullptr;  // Notify: the child that reports
    std::int32_t code = 0;          // Notify code; Scroll direction
    int itemId = 0;                 // MeasureItem, DrawItem
    void* itemData = nullptr;       // MeasureItem, DrawItem: the wx item (wxMenuItem)
    std::uint32_t itemState = 0;    // DrawItem: EItemState
    wxRect itemRect;                // DrawItem
    // Answers.
    wxColour foreground;  // CtlColorEdit, CtlColorStatic
    wxColour background;
    int clientInset = 0;  // NonClientSize
    wxSize itemSize;      // MeasureItem
};

// The procedure a control had before it was skinned: it answers a message the way the control
// itself would (GTK draws the widget; other messages go on to GTK's or wx's own handling).
using WindowProc = MessageResult (*)(WindowHandle window, SSkinMessage& message);

}  // namespace common::skin
