#pragma once
// The application's one link to the movie-disc engine's graphics.

#include <memory>
#include <string>

#include "moviedisc/handler/MovieDiscHandler.h"

class wxWindow;

// What the authoring module's managers are given of the movie-disc graphics.
class IMovieDiscGraphicsSettings {
public:
    virtual ~IMovieDiscGraphicsSettings() = default;
    // Whether the engine's handler was made.
    virtual bool IsInitialised() const = 0;
    // The rendering that mode can have: mode 1 (menus on the graphics adapter) is tested with
    // the desktop as the engine's focus window and answers 1 when the adapter renders, 0 when
    // nothing accelerates (no handler); mode 0 answers 0, any other mode itself. Raises
    // CCindervoxError when the engine refuses the adapter.
    virtual int CheckGraphicsAdapter(int mode) = 0;
    // What the engine says of the graphics it renders with (UTF-8); empty without handler.
    virtual std::string GetGraphicsInfo() const = 0;
};

// Holds the movie-disc handler, tests the graphics adapter and switches hardware acceleration.
// Made by the module loader, owned by the application object. GUI thread only. Without a
// handler (before Init, or when the engine could not be started) every operation does nothing
// or answers its neutral value.
class CMovieDiscGraphicsSettings final : public IMovieDiscGraphicsSettings {
public:
    bool IsInitialised() const override { return static_cast<bool>(m_handler); }
    int CheckGraphicsAdapter(int mode) override;
    std::string GetGraphicsInfo() const override;

    // Makes the handler once; a failure leaves the object without one.
    void Init();
    void SetFocusWindow(wxWindow* window);
    // Mode 1 renders on the graphics adapter, any other mode in software.
    void SetHardwareAcceleration(int mode);
    bool IsHardwareAccelerated() const;

private:
    std::unique_ptr<moviedisc::handler::CMovieDiscHandler> m_handler;
};
