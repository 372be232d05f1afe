/*
 * Builds a test frame with stacked controls, shows it and saves its picture; controls have to be
 * placed before `show`, which fits the frame to them.
 */
#include "vanto/gui/win32/tests/ValueScene.h"

#include <wx/uiaction.h>
#include <wx/window.h>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32::testing {

CValueScene::CValueScene(const char* title) {
    frame = newObject<CFrameWindow>(0, title, nullptr, nullptr, true, 0, testWindowSystem().get());
    m_content = newContentWithMargins(*frame, m_kept);
}

CValueScene::~CValueScene() {
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
}

void CValueScene::label(const char* text) {
    place(newObject<CTestTextField>(text));
}

bool CValueScene::show(std::int32_t width, CPoint position) {
    // The empty label goes in before the fit, so the frame's size includes it below the last
    // control.
    label("");
    const SLayoutSize request{width, 0, true, false};
    frame->fitToContent(kPreferredSize, &request);
    frame->setPosition(position);
    frame->setVisible(true);
    return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
}

void CValueScene::movePointerAway(wxUIActionSimulator& sim) {
    const wxRect rect = nativeOf(*frame)->GetScreenRect();
    sim.MouseMove(rect.GetRight() + 40, rect.GetBottom() + 40);
    yieldToEvents();
}

void CValueScene::screenshot(const char* name) {
    // Pending events run first, so that outstanding repaints get into the picture.
    yieldToEvents();
    saveScreenshot(captureWindow(*nativeOf(*frame)), name);
}

}  // namespace vanto::gui::win32::testing
