#pragma once
// The editor of one list cell: laid over the cell, grows with its text, reports the text to
// the list's parent after every typed character and closes when it loses the focus.

#include <wx/textctrl.h>

// Made with new and handed to the list (its parent) by Create; it destroys itself when it
// loses the focus, and wx deletes it then. Enter and Escape give the focus back to the list;
// Escape does not restore the earlier text. GUI thread only.
class CInPlaceEdit : public wxTextCtrl {
public:
    CInPlaceEdit(long item, int column, const wxString& initialText);

    // Creates the window over the cell, in the list's font, with the initial text selected
    // and the focus; align is wxTE_LEFT, wxTE_CENTRE or wxTE_RIGHT.
    bool Create(wxWindow* list, const wxRect& rect, long align);

    long GetItem() const { return m_item; }
    int GetColumn() const { return m_column; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    // After a typed character has reached the text: grow and report.
    void AfterCharacter();
    void OnKillFocus(wxFocusEvent& event);
    // Destroys the window once the current event is over (once only).
    void EndEdit();

    long m_item;
    int m_column;
    wxString m_initialText;
    bool m_focused = false;
    bool m_closing = false;
};
