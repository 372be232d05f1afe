#pragma once
// The thin vertical bar between two panes that the user drags sideways. It moves nothing
// itself: while dragged it sends its parent, synchronously, the private window message the
// owner chose (EVT_WINDOW_MESSAGE with wParam 0 and lParam = the pointer's x minus the x where
// the drag began, signed, in the bar's coordinates); the parent resizes its panes and moves
// the bar. A drag ends when the button is released or the bar loses the mouse capture.
//
// The owner keeps the object and calls Destroy before deleting it; the bar's window is a
// child of the parent. With a control skin the bar is filled with its colour 46, otherwise
// it shows a raised left edge and a grip in its centre. GUI thread.

#include <cstdint>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/window.h>

#include "kelvad/controls/SmallControlsModel.h"

// The drag of a splitter bar without a window.
class CSplitterDrag {
public:
    void Press(std::int32_t x);
    // The distance to report for a move to x; false when no drag is in progress.
    bool Move(std::int32_t x, std::int32_t& distance) const;
    // Button up or capture lost: the drag is over.
    void End() { m_dragging = false; }
    bool IsDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    std::int32_t m_startX = 0;
};

// Where the grip of a bar with the client rectangle lies: 2 x 15 pixels in its centre.
SEdges splitterGripRect(const SEdges& client);

class CSplitterBar {
public:
    CSplitterBar() = default;
    ~CSplitterBar();
    CSplitterBar(const CSplitterBar&) = delete;
    CSplitterBar& operator=(const CSplitterBar&) = delete;

    // Creates the bar visible at the rectangle (parent client coordinates).
    bool Create(wxWindow* parent, wxWindowID id, const SEdges& rect, std::uint32_t message,
                const wxColour& colour, const wxBrush& brush);
    // Moves and sizes the bar.
    void SetPosition(const SEdges& rect);
    // Destroys the bar's window if it exists.
    void Destroy();

    wxWindow* GetWindow() const { return m_window; }
    bool IsDragging() const { return m_drag.IsDragging(); }

private:
    class CWindow;

    wxWindow* m_window = nullptr;
    std::uint32_t m_message = 0;
    CSplitterDrag m_drag;
    wxBrush m_brush;
};
