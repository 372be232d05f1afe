#pragma once

#include <wx/gdicmn.h>

#include "common/skin/SkinPageDrawing.h"
#include "common/skin/SkinnedPainterBase.h"

namespace common::skin {

// Draws tab controls (GTK notebooks) from the skin: the tab strip with the current tab raised
// in the active header colour, the page frame, and then lets the current page draw itself on
// top. Tabs keep GTK's positions (each around its label), so clicks land where GTK expects
// them. A notebook with more tabs than room is left to GTK, whose scroll arrows belong to its
// own drawing. GUI thread only.
class CSkinnedNotebookPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedNotebookPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;

    // The tabs, page area and current tab of a notebook, in its own coordinates.
    static STabStrip tabStrip(WindowHandle window);
    // Every tab has room in the strip (GTK shows no scroll arrows).
    static bool showsAllTabs(WindowHandle window);
};

// Draws status bars from the skin: an outlined band in the status colours and each pane's
// text 4 pixels into the pane. GUI thread only.
class CSkinnedStatusBarPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedStatusBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
};

}  // namespace common::skin
