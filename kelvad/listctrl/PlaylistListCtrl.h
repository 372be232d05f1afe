#pragma once
// The list of the compilation pages (the tracks of an audio disc, the files of a data disc):
// the owner-drawn report list with the skin's picture in its lower right corner behind the
// rows. The picture stays in the corner of the visible area while the rows scroll over it;
// files dropped on the list go to the list's parent as a wxEVT_DROP_FILES event whose object
// is the list (the parent binds it as it would for its own window).
//
// The picture is owned by the control and replaced by every SetBackgroundImage. Child window
// of its parent. GUI thread.

#include <cstdint>
#include <string>

#include <wx/bitmap.h>

#include "kelvad/controls/SmallControlsModel.h"
#include "kelvad/listctrl/ListCtrlEx.h"

class wxDC;

// Where the part of a corner picture lies that the rows of one item cover: the picture of
// the size sits at the lower right corner of the client area; with an item (its bounds in the
// same coordinates) only its rows between the item's top and bottom are kept, cut at the
// client's bottom. Empty when the item lies wholly above the picture or below the client.
SEdges backgroundPartOf(const SEdges& client, STextSize picture, const SEdges* item);

class CPlaylistListCtrl : public CListCtrlEx {
public:
    CPlaylistListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);

    // Loads the picture of the name from the current skin's images (the name itself, else with
    // ".png"; the default skin's images when the current skin has none), blended onto the
    // list's background colour, and shows it in the lower right corner. The previous picture
    // goes in any case; false (and no picture) when none loads.
    bool SetBackgroundImage(const std::u16string& name);
    // The picture shown; not IsOk() when there is none.
    const wxBitmap& GetBackgroundImage() const { return m_picture; }
    // Copies the part of the corner picture bitmap that lies in the rows of the item (-1: the
    // whole picture) onto dc at the same place; dc draws in the list area's coordinates. For
    // owners that draw items themselves.
    void DrawBackgroundPart(wxDC& dc, const wxBitmap& bitmap, std::int32_t item) const;

private:
    wxBitmap m_picture;
};
