#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// Appends children to one wx XML element in constant time each: the element's last child is
// found once and kept. Children added to the element by other means meanwhile are found again
// on the next append. Any thread, on a tree the caller owns.
class CXmlChildAppender {
public:
    explicit CXmlChildAppender(wxXmlNode* parent);

    // Adds the child after the parent's last child; returns it.
    wxXmlNode* append(wxXmlNode* child);
    // A new empty element of that name after the parent's last child.
    wxXmlNode* append(const wxString& name);

    wxXmlNode* parent() const { return m_parent; }

private:
    wxXmlNode* m_parent;
    wxXmlNode* m_last = nullptr;
};

}  // namespace wxutil
