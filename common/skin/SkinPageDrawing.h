#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

namespace common::skin {

// The skin colours of tab controls.
struct STabColours {
    wxColour headerBackground;        // "TabsheetHeaderBackground"
    wxColour headerBackgroundActive;  // "TabsheetHeaderBackgroundActive"
    wxColour pageBackground;          // "TabsheetBackground"
    wxColour border;                  // "TabsheetBorder"
    wxColour text;                    // "TabsheetText"
    wxColour textActive;              // "TabsheetTextActive"
};

struct STab {
    wxRect rect;
    wxString text;
};

// What a tab control shows: its tabs (in order), the page area and which tab is current.
struct STabStrip {
    bool top = true;  // tabs above the page; false: below
    std::vector<STab> tabs;
    wxRect page;
    int current = -1;
};

// Draws the tab strip and the page frame into (0, 0, w, h). Without tabs the whole control is
// one bordered page.
void drawTabStrip(wxDC& dc, const wxSize& size, const STabStrip& strip, const STabColours& colours,
                  const wxFont& font);

// The skin colours of status bars.
struct SStatusColours {
    wxColour background;  // "StatusBarBackground"
    wxColour foreground;  // "StatusBarForeground"
};

// Draws the status bar: an outlined band, and each pane's text 4 pixels right of the previous
// pane's right edge (4 pixels from the left for the first), centred in height. rightEdges and
// texts run in parallel.
void drawStatusBar(wxDC& dc, const wxSize& size, const std::vector<int>& rightEdges,
                   const std::vector<wxString>& texts, const SStatusColours& colours,
                   const wxFont& font);

}  // namespace common::skin
