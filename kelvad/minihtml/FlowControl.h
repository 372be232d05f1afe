#pragma once
// A child window that shows a flow of boxes in lines, with its own scroll bars. It owns the
// element list (through its layout), lays it out, paints it through the GUI back end, scrolls
// and hands pointer and clicks to the box under the pointer. It knows nothing of HTML.
//
// The object owns its window: the destructor destroys it unless the parent destroyed it first
// (the control then forgets it). GUI thread only.

#include <cstdint>

#include <wx/window.h>

#include "kelvad/minihtml/FlowLayout.h"

namespace tw::minihtml {

class CFlowWindow;

// Border styles of the window.
enum EBorderStyle : std::int32_t { kBorderNone = 0, kBorderSimple = 1, kBorderClientEdge = 2 };

class CFlowControl {
public:
    // Creates the window hidden, of size 0, as a child of parent.
    CFlowControl(wxWindow* parent, std::int32_t borderStyle);
    virtual ~CFlowControl();
    CFlowControl(const CFlowControl&) = delete;
    CFlowControl& operator=(const CFlowControl&) = delete;

    // Lays the content out at the width (-1: the window's own inner width).
    virtual void Layout(std::int32_t width);

    // Moves and sizes the window (parent client coordinates).
    void SetPosition(const wxRect& rect);
    void Show(bool visible);

    // The window, null once it is destroyed.
    wxWindow* GetWindow() const;
    CFlowLayout& GetFlowLayout() { return m_layout; }
    const CFlowLayout& GetFlowLayout() const { return m_layout; }
    std::uint32_t GetBackground() const { return m_background; }
    wxSize GetBorderSize() const { return m_borderSize; }

    // Paints the content onto the DC of the window's client area.
    void Paint(wxDC& dc);
    // Pointer and buttons in client coordinates; button 0 left, 1 right, 2 middle.
    void OnMouseMove(wxPoint point);
    void OnButtonUp(std::int32_t button, wxPoint point);
    void OnScroll(EScrollAxis axis, EScrollRequest request, std::int32_t trackPosition);
    void OnWheel(std::int32_t delta);

protected:
    void SetBackground(std::uint32_t colour) { m_background = colour; }
    // Shows the layout's scroll bars and repaints.
    void UpdateScrollBars();

private:
    friend class CFlowWindow;
    void WindowDestroyed() { m_window = nullptr; }
    wxPoint ToDocument(wxPoint client) const;
    void Repaint();

    CFlowWindow* m_window = nullptr;
    CFlowLayout m_layout;
    std::uint32_t m_background = 0xFFFFFF;
    wxSize m_borderSize;
};

}  // namespace tw::minihtml
