#pragma once
// What the graphic editors ask of the program that hosts them: help pages and file dialogs.

#include <vector>

#include <wx/string.h>

class wxWindow;

namespace graphics::components {

// Shows a help topic of the host's help.
class IHelpProvider {
public:
    virtual ~IHelpProvider() = default;
    virtual void showHelpTopic(const wxString& topic) = 0;
};

// The host's file dialogs.
class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    // The files the user chose, in order; none when cancelled. filter is a wx filter text
    // ("Pictures|*.png;*.jpg").
    virtual std::vector<wxString> openFilesDialog(wxWindow* parent, const wxString& title,
                                                  const wxString& filter,
                                                  const wxString& defaultPath) = 0;
};

}  // namespace graphics::components
