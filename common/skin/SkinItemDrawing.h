#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

namespace common::skin {

// The skin colours of list, tree and list-box items and of list headers.
struct SItemViewColours {
    wxColour foreground;           // "FormForeground"
    wxColour background;           // "ListViewBackground"
    wxColour selectionBackground;  // "ListViewSelectionBackground"
    wxColour selectionForeground;  // "ListViewSelectionForeground"
    wxColour headerBackground;     // "ListViewHeaderBackground"
    wxColour headerGripper;        // "ListViewHeaderGripper"
    wxColour border;               // "ListViewBorder"
};

enum class EColumnAlign { Left, Right, Centre };

// One column of an item row: its box (x and width within the row), its text and alignment.
struct SItemColumn {
    int left = 0;
    int width = 0;
    wxString text;
    EColumnAlign align = EColumnAlign::Left;
};

// Everything one row of a report list or list box shows. A check box picture is drawn when one
// is given; the icon before the first column's text likewise.
struct SListItem {
    bool selected = false;
    bool focused = false;
    bool editing = false;  // the label is being edited: no text is drawn
    const wxBitmap* checkBox = nullptr;
    const wxBitmap* icon = nullptr;
    std::vector<SItemColumn> columns;
};

// Draws one row at (0, 0) in a w x h box: the selection, focus outline or plain background,
// the check box and icon, then the column texts, each shortened with "..." to its box.
void drawListItem(wxDC& dc, const wxSize& size, const SListItem& item,
                  const SItemViewColours& colours, const wxFont& font);

// Everything one node of a tree shows; rectangles in the view's coordinates.
struct STreeItem {
    wxRect row;     // the whole row
    wxRect button;  // the expand button's box, empty when the node has no children
    wxRect label;   // the text's box
    bool expanded = false;
    bool selected = false;
    bool editing = false;
    wxString text;
    const wxBitmap* icon = nullptr;
    const wxBitmap* stateIcon = nullptr;
};

// The tree's expand-button pictures at one side length.
struct STreeButtons {
    wxBitmap closed;
    wxBitmap expanded;
};

// Side of the square expand-button picture for a button box.
int treeButtonSide(const wxRect& button);

void drawTreeItem(wxDC& dc, const STreeItem& item, const STreeButtons& buttons,
                  const SItemViewColours& colours, const wxFont& font);

// One section of a list header.
struct SHeaderSection {
    wxRect rect;
    wxString text;
};

// Draws the header band at (0, 0) over w x h: the background, each section's text 4 pixels
// in from its left edge, shortened to fit, and a gripper line at its right edge.
void drawListHeader(wxDC& dc, const wxSize& size, const std::vector<SHeaderSection>& sections,
                    const SItemViewColours& colours, const wxFont& font);

// A one-pixel frame around (0, 0, w, h) in the border colour.
void drawViewBorder(wxDC& dc, const wxSize& size, const wxColour& border);

}  // namespace common::skin
