#pragma once
// The troubleshooting window of the problem guide as the application holds it: one window per
// run, made on first use by the factory its subsystem installs, parented to the main window.

#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

class CProblemGuide;
class wxWindow;

// The window shows the guide's pages by address. GUI thread only.
class IProblemGuideWindow {
public:
    virtual ~IProblemGuideWindow() = default;
    // The window's top-level window, owned by this object and destroyed with it.
    virtual wxWindow* GetWindow() = 0;
    // Shows the guide's page of the address: "" the contents, "problem/6", "problems/-11,-20".
    virtual void LoadAddress(const std::u16string& address) = 0;
};

// Makes the window over the built guide (which outlives it) with its parent and title; null
// when it cannot be made.
using ProblemGuideWindowFactory = std::function<std::unique_ptr<IProblemGuideWindow>(
    const CProblemGuide& guide, wxWindow* parent, const wxString& title)>;
