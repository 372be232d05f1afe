#pragma once
// The main window as the application makes it in the "main window" step of the GUI start: the
// program installs the factory of its main window (the window's library sits above the
// application's); tests install their own.

#include <functional>

class CKelvadApp;
class IMainPageHost;
class wxDialog;

struct SMainWindow {
    // Owned by wx once made; the application's tear-down destroys it.
    wxDialog* window = nullptr;
    // The window's page operations (may be null for a window without pages).
    IMainPageHost* pageHost = nullptr;
};

using MainWindowFactory = std::function<SMainWindow(CKelvadApp& app)>;
