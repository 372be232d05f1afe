#pragma once

#include <memory>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/tests/TestSkin.h"

namespace common::skin::testing {

// A frame with a panel for a test's controls, a test skin, and a traverser over both; the
// frame goes at the end of the test.
struct SSkinScene {
    explicit SSkinScene(const wxSize& size = {420, 300});
    ~SSkinScene();
    SSkinScene(const SSkinScene&) = delete;
    SSkinScene& operator=(const SSkinScene&) = delete;

    // Shows the frame and waits until it is on screen.
    void show();
    void skin() { traverser->skinWindow(frame); }
    // The window's pixels as the display shows them.
    wxImage capture(wxWindow& window);

    vanto::P<CTestSkin> testSkin;
    std::shared_ptr<CBaseSkinMessageOverride> override;
    std::shared_ptr<CBaseSkinTraverser> traverser;
    wxFrame* frame;
    wxPanel* panel;
};

// Moves the pointer to the middle of the window (holding the display's input lock).
void movePointerInto(wxWindow& window);
void movePointerAway();

}  // namespace common::skin::testing
