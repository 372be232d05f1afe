#pragma once
// What the disc-image browser asks of the application that hosts it.

#include <cstdint>

#include <wx/string.h>

class wxWindow;

namespace isobrowser {

// The host application of the disc-image browser. GUI thread only.
class IWizard {
public:
    virtual ~IWizard() = default;
    // The chosen file's address; empty when cancelled.
    virtual wxString openFileDialog(const wxString& title, const wxString& filter,
                                    const wxString& defaultPath, std::int32_t options) = 0;
    // The chosen folder with a trailing "/"; empty when cancelled.
    virtual wxString browseForFolder(wxWindow* owner, const wxString& title) = 0;
};

}  // namespace isobrowser
