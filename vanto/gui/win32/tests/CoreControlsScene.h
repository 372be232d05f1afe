#pragma once

#include <vector>

#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/tests/TestControls.h"

class wxPoint;
class wxUIActionSimulator;
class wxWindow;

namespace vanto::gui::win32::testing {

// The back end's window system of the tests, made once (it is the process's default).
P<IWindowSystem> testWindowSystem();

// The wx window of a realized portable window.
wxWindow* nativeOf(IWindow& window);

// A project frame as the suite shows one: a title, a name and a password field, a wrapping
// note, a log area and a row with a push button and an image button, stacked by grow
// layouts on the back end's window system. The frame is closed with the scene.
class CCoreControlsScene {
public:
    CCoreControlsScene();
    ~CCoreControlsScene();
    CCoreControlsScene(const CCoreControlsScene&) = delete;
    CCoreControlsScene& operator=(const CCoreControlsScene&) = delete;

    // Fits the frame to its content at a fixed width, shows it and waits until it is on screen.
    bool show();
    // Keeps a frail listener alive for the scene's life.
    template <class T>
    T* keepAlive(const P<T>& object) {
        m_kept.push_back(object);
        return object.get();
    }

    P<CFrameWindow> frame;
    P<CTestTextField> label;
    P<CTestEditField> name;
    P<CTestEditField> secret;
    P<CTestTextArea> notes;
    P<CTestEditArea> log;
    P<CTestButton> button;
    P<CTestImageButton> imageButton;

private:
    std::vector<P<IBase>> m_kept;
};

// Gives the frame a margin of empty labels on the left and right and an empty line above and
// below a vertical group, which it returns; the labels are kept in kept.
P<ILayoutGroup> newContentWithMargins(CFrameWindow& frame, std::vector<P<IBase>>& kept);

// Where the mark of a check box or radio control lies on the screen: at its left end.
wxPoint markOf(IWindow& control);

// Moves the pointer to the point, lets the window see it, clicks and lets the click arrive.
void clickAt(wxUIActionSimulator& simulator, const wxPoint& point);

// A small disc picture for image buttons.
P<IImage> newDiscIcon(std::int32_t size);

}  // namespace vanto::gui::win32::testing
