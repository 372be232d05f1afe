#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "common/components/wx/TitleWindow.h"

// The title strip of the program's wx pages: a title window in the colours of the active skin
// (title colour 0, subtitle colour 2) over the skin's picture "pagebar_background", which also
// sets its height. Without that picture the strip keeps the title window's own look. Owned by
// its parent window; GUI thread only.
class CTWTitleWindow : public common::components::wx::CTitleWindow {
public:
    CTWTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxString& name = wxASCII_STR(wxPanelNameStr));

    // The first existing file of the name in the folders, each tried as given, then with
    // ".jng", then with ".png"; empty when there is none.
    static std::u16string FindSkinPicture(const std::vector<std::u16string>& folders,
                                          const std::u16string& name);
    // The picture of a ".jng" (through the image handlers) or ".png" file; invalid for any other
    // extension or an unreadable file.
    static wxBitmap LoadSkinPicture(const std::u16string& path);

private:
    wxBitmap m_picture;
};
