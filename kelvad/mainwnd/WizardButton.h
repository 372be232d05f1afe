#pragma once
// The wizard buttons of the main window are made here, so that the main window only uses their
// window operations (label, place, shown, enabled) and their button event. GUI thread.

#include <wx/window.h>

// A wizard button with the id under the parent; the main window owns nothing of it beyond the
// wx parent relation.
wxWindow* CreateWizardButton(wxWindow* parent, int id, const wxString& label);
