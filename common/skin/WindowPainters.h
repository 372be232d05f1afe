#pragma once

#include "common/skin/SkinnedPainterBase.h"

namespace common::skin {

// Edit controls: the control draws its text itself (its colours come from its parent's
// painter); the painter puts the client area 2 pixels inside the widget and draws that ring
// in "EditBorder".
class CSkinnedEditPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle, const wxSize&, wxDC&) override {}
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
};

// The items of skinned menus, delivered to the window that owns the menu: measured with the
// skin's menu font and drawn on "MenuBackground" ("MenuHover" when highlighted), the label
// centred or after the item's bitmap, the accelerator right-aligned, separators as a line.
class CSkinnedMenuPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle, const wxSize&, wxDC&) override {}
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
    wxFont getFont() override;

private:
    wxString itemText(const SSkinMessage& message) const;
    const wxBitmap* itemBitmap(const SSkinMessage& message) const;
};

// Dialog windows: their background, the colours of child edits and labels, and the list and
// tree notifications sent back to the views.
class CSkinnedPanelPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle, const wxSize&, wxDC&) override {}
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
};

// Panels and every other window: the colours of child edits and labels and the list and tree
// notifications; the window draws itself.
class CSkinnedDummyPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle, const wxSize&, wxDC&) override {}
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
};

}  // namespace common::skin
