/*
 * Appends XML children behind a remembered last child instead of walking the whole sibling list
 * each time.
 */
#include "wxutil/XmlChildAppender.h"

namespace wxutil {

CXmlChildAppender::CXmlChildAppender(wxXmlNode* parent) : m_parent(parent) {}

wxXmlNode* CXmlChildAppender::append(wxXmlNode* child) {
    if (m_last == nullptr || m_last->GetParent() != m_parent) {
        m_last = m_parent->GetChildren();
    }
    // Passes over siblings added elsewhere since the last append; right after an append of its own
    // the loop ends at once.
    while (m_last != nullptr && m_last->GetNext() != nullptr) {
        m_last = m_last->GetNext();
    }
    if (m_last == nullptr) {
        m_parent->AddChild(child);
    } else {
        m_parent->InsertChildAfter(child, m_last);
    }
    m_last = child;
    return child;
}

wxXmlNode* CXmlChildAppender::append(const wxString& name) {
    return append(new wxXmlNode(wxXML_ELEMENT_NODE, name));
}

}  // namespace wxutil
