#pragma once
// The label editor of the owner-drawn report list: a borderless text field that keeps
// itself over the text of the cell being edited, one pixel higher and two pixels taller than
// the text (whatever size it is given). Enter and leaving the field keep the typed label,
// Escape cancels. Made by CListCtrlEx::EditLabel as a child of the list area; the list ends
// it. GUI thread.

#include <cstdint>

#include <wx/textctrl.h>

class CListCtrlEx;

class CListCtrlExEdit : public wxTextCtrl {
public:
    CListCtrlExEdit(wxWindow* area, CListCtrlEx& list, std::int32_t item, std::int32_t subItem,
                    const wxString& text);

    void SetCell(std::int32_t item, std::int32_t subItem);
    std::int32_t GetItem() const { return m_item; }
    std::int32_t GetSubItem() const { return m_subItem; }
    // Moves the field to the place of its cell.
    void Reposition();

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    CListCtrlEx& m_list;
    std::int32_t m_item;
    std::int32_t m_subItem;
};
