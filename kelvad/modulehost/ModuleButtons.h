#pragma once
// The Back and Next wishes of a module (IWxProjectListener::EnableBack / EnableNext) as the
// module hosts keep them: IsButtonEnabled answers them through kelvat::moduleButtonEnabled.

namespace kelvat {

// Stores the wish for the button (2 Back, 4 Next) and, when the main window is given (the
// manager's page shows), passes it on to that button of the window.
template <class TMainWindow>
void forwardModuleButton(TMainWindow* window, int button, bool enable, bool& stored) {
    stored = enable;
    if (window != nullptr) {
        window->EnableButton(button, enable);
    }
}

}  // namespace kelvat
