#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "vanto/core/Object.h"

namespace graphics {

// An ordered list of text replacements for the visible texts of graphic documents (titles and
// captions put into templates and disc menus). A pair with the key "*" replaces the whole text.
// Lives in a reference pointer; one thread at a time; raises nothing.
class CGraphicElementTextReplacer : public vanto::CObject {
public:
    // The whole-text key.
    static constexpr const wchar_t* kWholeText = L"*";

    // Appends one pair; pairs apply in the order they were added.
    void addReplacement(const wxString& key, const wxString& value);
    int getReplacementCount() const { return static_cast<int>(m_keys.size()); }

    // The text after every pair in turn: "*" sets the whole text to the value, any other key
    // has each of its occurrences replaced by the value. Later pairs see the output of earlier
    // ones.
    wxString replaceText(const wxString& text) const;

private:
    wxArrayString m_keys;
    wxArrayString m_values;  // as long as m_keys
};

}  // namespace graphics
