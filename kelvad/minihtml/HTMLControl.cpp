/*
 * Connects an HTML document to the flow control: new text is parsed into boxes in the inherited
 * layout and then laid out, and clicked links come back through OpenLink.
 */
#include "kelvad/minihtml/HTMLControl.h"

#include "kelvad/minihtml/WebLinks.h"

namespace tw::minihtml {

CHTMLControl::CHTMLControl(wxWindow* parent, std::int32_t borderStyle)
    : CFlowControl(parent, borderStyle), m_document(GetFlowLayout(), *this) {}

CHTMLControl::~CHTMLControl() {
    // The inherited layout outlives m_document and its boxes point at the document's fonts, so
    // they go first.
    m_document.Clear();
}

bool CHTMLControl::SetHTML(const std::string& text) {
    const bool built = m_document.Load(text, m_measurer);
    SetBackground(m_document.GetBackground());
    if (built) {
        Layout(-1);
    } else {
        UpdateScrollBars();
    }
    return built;
}

void CHTMLControl::Layout(std::int32_t width) {
    if (!m_document.IsParsing()) {
        CFlowControl::Layout(width);
    }
}

void CHTMLControl::OpenLink(const std::string& href, const std::string* target) {
    if (m_handler != nullptr) {
        m_handler->OnLink(*this, href, target);
    } else {
        OpenWebAddress(href, m_opener);
    }
}

}  // namespace tw::minihtml
