/*
 * Runs skin tests against a real wxFrame: one test skin and one override are shared with the
 * traverser, and the real pointer is steered by simulation. Showing, pointer moves and teardown
 * let events run before they return, so a test can see their effect.
 */
#include "common/skin/tests/SkinSceneSupport.h"

#include <wx/uiaction.h>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin::testing {

namespace gui = vanto::gui::win32::testing;

SSkinScene::SSkinScene(const wxSize& size)
    : testSkin(vanto::newObject<CTestSkin>()),
      override(std::make_shared<CBaseSkinMessageOverride>()),
      traverser(std::make_shared<CBaseSkinTraverser>(override, testSkin)),
      frame(new wxFrame(nullptr, wxID_ANY, "Skin", wxPoint(40, 40), size)),
      panel(new wxPanel(frame)) {
    prepareSkinTests();
}

SSkinScene::~SSkinScene() {
    // Destroy() on a frame only schedules its deletion; running events lets it finish before the
    // next test.
    frame->Destroy();
    gui::yieldToEvents();
}

void SSkinScene::show() {
    frame->Show();
    frame->Raise();
    gui::waitFor([this] { return frame->IsShownOnScreen(); });
    gui::yieldToEvents();
}

wxImage SSkinScene::capture(wxWindow& window) {
    return gui::captureWindow(window);
}

void movePointerInto(wxWindow& window) {
    wxUIActionSimulator simulator;
    const wxRect rect = window.GetScreenRect();
    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    gui::yieldToEvents();
}

void movePointerAway() {
    wxUIActionSimulator simulator;
    simulator.MouseMove(1900, 1060);
    gui::yieldToEvents();
}

}  // namespace common::skin::testing
