#pragma once
// The main window of the application tests: a plain dialog with the product's name, without
// pages (the real window lives in a library above the application's).

#include <wx/dialog.h>

#include "kelvad/app/KelvadApp.h"

inline void installTestMainWindow(CKelvadApp& app) {
    app.SetMainWindowFactory([](CKelvadApp& owner) {
        SMainWindow made;
        made.window = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(owner.GetProductName()));
        return made;
    });
}
