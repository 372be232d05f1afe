#pragma once

#include <wx/filedlg.h>

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace common::dialog::wx {

// One file type of a CFileDialog: the name shown in the type list and its wildcard patterns
// ("*.iso"). Reference-counted; GUI thread.
class CFileDialogFilter : public vanto::CObject {
public:
    CFileDialogFilter(const wxString& name, const wxString& pattern);
    explicit CFileDialogFilter(const wxString& name);

    void addPattern(const wxString& pattern);
    // "name|p1;p2": the patterns joined by ";", nothing after "|" without patterns.
    wxString toWildcard() const;

    const wxString& getName() const { return m_name; }
    const std::vector<wxString>& getPatterns() const { return m_patterns; }

private:
    wxString m_name;
    std::vector<wxString> m_patterns;
};

// The toolkit's file dialog given its file types as filter objects: ShowModal sets the wildcard
// made of the filters' texts in order, joined by "|" (the empty text without filters), then
// shows the dialog. Everything else is wxFileDialog's own. Holds its filters by reference;
// owned by its creator like any wxFileDialog. GUI thread only.
class CFileDialog : public wxFileDialog {
public:
    CFileDialog(wxWindow* parent, const wxString& message, long style);
    ~CFileDialog() override;

    void addFilter(vanto::P<CFileDialogFilter> filter);
    // The wildcard text ShowModal sets.
    wxString makeWildcard() const;

    int ShowModal() override;

private:
    std::vector<vanto::P<CFileDialogFilter>> m_filters;
};

}  // namespace common::dialog::wx
