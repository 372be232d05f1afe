#pragma once
// The path combo of the compilation page: the chain of folders from the volume's root down to
// the current folder, then the current folder's subfolders one step deeper, each drawn with a
// folder icon and indented by its depth. Each item holds its folder (a reference). GUI thread.

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/odcombo.h>

#include "vorx/FileSystem.h"

class CPathCombo : public wxOwnerDrawnComboBox {
public:
    CPathCombo(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Drops every item and the folders they hold.
    void ClearFolders();
    // Appends an item; returns its index.
    int AppendFolder(const wxString& text, vorx::Ref<vorx::IDirectory> folder, int indent,
                     bool open);
    // The folder of the item, none for an index out of range.
    vorx::Ref<vorx::IDirectory> GetFolder(int index) const;
    int GetIndent(int index) const;
    // The item shows another folder (none allowed).
    void SetFolder(int index, vorx::Ref<vorx::IDirectory> folder);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    struct SItem {
        vorx::Ref<vorx::IDirectory> folder;
        int indent = 0;
        bool open = false;
    };
    std::vector<SItem> m_items;
    wxBitmap m_folder;
    wxBitmap m_openFolder;
};
