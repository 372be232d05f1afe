#include "common/dialog/wx/FileDialog.h"

namespace common::dialog::wx {

CFileDialogFilter::CFileDialogFilter(const wxString& name, const wxString& pattern)
    : m_name(name), m_patterns{pattern} {}

CFileDialogFilter::CFileDialogFilter(const wxString& name) : m_name(name) {}

void CFileDialogFilter::addPattern(const wxString& pattern) {
    m_patterns.push_back(pattern);
}

wxString CFileDialogFilter::toWildcard() const {
    wxString text = m_name + wxASCII_STR("|");
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        if (i > 0) {
            text += wxASCII_STR(";");
        }
        text += m_patterns[i];
    }
    return text;
}

CFileDialog::CFileDialog(wxWindow* parent, const wxString& message, long style)
    : wxFileDialog(parent, message, wxEmptyString, wxEmptyString,
                   wxString::FromAscii(wxFileSelectorDefaultWildcardStr), style) {}

CFileDialog::~CFileDialog() {
    m_filters.clear();
}

void CFileDialog::addFilter(vanto::P<CFileDialogFilter> filter) {
    if (filter) {
        m_filters.push_back(std::move(filter));
    }
}

wxString CFileDialog::makeWildcard() const {
    wxString wildcard;
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        if (i > 0) {
            wildcard += wxASCII_STR("|");
        }
        wildcard += m_filters[i]->toWildcard();
    }
    return wildcard;
}

int CFileDialog::ShowModal() {
    SetWildcard(makeWildcard());
    return wxFileDialog::ShowModal();
}

}  // namespace common::dialog::wx
