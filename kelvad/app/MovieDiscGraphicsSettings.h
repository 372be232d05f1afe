#pragma once
// The application's one link to the movie-disc engine's graphics.

#include <memory>

#include "moviedisc/handler/MovieDiscHandler.h"

class wxWindow;

// Holds the movie-disc handler, tests the graphics adapter and switches hardware acceleration.
// Made by the module loader, owned by the application object. GUI thread only;
// CheckGraphicsAdapter raises CCindervoxError when the adapter cannot be used, and every
// operation but Init raises std::logic_error before Init.
class CMovieDiscGraphicsSettings {
public:
    // Makes the handler.
    void Init();
    void SetWindow(wxWindow* window);
    // Tests the adapter with the desktop as the engine's focus window (mode 1: menus).
    void CheckGraphicsAdapter(int mode);
    void SetHardwareAcceleration(bool on);
    bool IsHardwareAccelerated() const;

private:
    moviedisc::handler::CMovieDiscHandler& handler() const;

    std::unique_ptr<moviedisc::handler::CMovieDiscHandler> m_handler;
    wxWindow* m_window = nullptr;
};
