#include "kelvad/app/MovieDiscGraphicsSettings.h"

#include <stdexcept>

void CMovieDiscGraphicsSettings::Init() {
    m_handler = std::make_unique<moviedisc::handler::CMovieDiscHandler>();
}

moviedisc::handler::CMovieDiscHandler& CMovieDiscGraphicsSettings::handler() const {
    if (!m_handler) {
        throw std::logic_error("the movie-disc graphics settings are not initialised");
    }
    return *m_handler;
}

void CMovieDiscGraphicsSettings::SetWindow(wxWindow* window) {
    m_window = window;
    handler().setFocusWindow(window);
}

void CMovieDiscGraphicsSettings::CheckGraphicsAdapter(int mode) {
    moviedisc::handler::CMovieDiscHandler& engine = handler();
    engine.setFocusWindow(nullptr);
    engine.checkGraphicsAdapter(mode);
}

void CMovieDiscGraphicsSettings::SetHardwareAcceleration(bool on) {
    handler().setGraphicsAdapter(on ? 0 : 1);
}

bool CMovieDiscGraphicsSettings::IsHardwareAccelerated() const {
    return handler().getGraphicsAdapter() == 0;
}
