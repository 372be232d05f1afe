#pragma once

#include <vector>

#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"

class wxUIActionSimulator;
class wxPoint;

namespace vanto::gui::win32::testing {

// A small frame of the suite whose controls stand one under the other between margins: the
// stage of the value controls' peer tests. The frame is closed with the scene.
class CValueScene {
public:
    explicit CValueScene(const char* title);
    ~CValueScene();
    CValueScene(const CValueScene&) = delete;
    CValueScene& operator=(const CValueScene&) = delete;

    template <class T>
    P<T> place(const P<T>& window) {
        frame->addChild(window.get(), m_content.get());
        window->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 0.0, 0.0, 0.0));
        m_kept.push_back(window);
        return window;
    }
    void label(const char* text);
    // Keeps an object alive for the scene's life.
    template <class T>
    T* keep(const P<T>& object) {
        m_kept.push_back(object);
        return object.get();
    }

    // Fits the frame to its content at the width, shows it at the position and waits until it
    // is on screen.
    bool show(std::int32_t width, CPoint position = CPoint{40, 40});
    // Moves the pointer off the frame, so that nothing is shown lit under it.
    void movePointerAway(wxUIActionSimulator& sim);
    void screenshot(const char* name);

    P<CFrameWindow> frame;

private:
    P<ILayoutGroup> m_content;
    std::vector<P<IBase>> m_kept;
};

}  // namespace vanto::gui::win32::testing
