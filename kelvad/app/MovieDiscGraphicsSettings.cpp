/*
 * Keeps one movie-disc handler and puts questions and settings about its rendering through it.
 * Init makes the handler, and the other methods test for it first, so they can be called before
 * Init or after it failed. Adapter 0 means hardware, while mode 1 asks for it, so the two
 * numberings must not be mixed.
 */
#include "kelvad/app/MovieDiscGraphicsSettings.h"

namespace {

// The engine's adapters: rendering on the graphics adapter, or in software.
constexpr int kAdapterHardware = 0;
constexpr int kAdapterSoftware = 1;
constexpr int kModeMenus = 1;

}  // namespace

void CMovieDiscGraphicsSettings::Init() {
    if (m_handler) {
        return;
    }
    try {
        m_handler = std::make_unique<moviedisc::handler::CMovieDiscHandler>();
    } catch (...) {
        // The failure stays inside; a later Init call finds no handler and tries again.
        m_handler.reset();
    }
}

void CMovieDiscGraphicsSettings::SetFocusWindow(wxWindow* window) {
    if (m_handler) {
        m_handler->setFocusWindow(window);
    }
}

int CMovieDiscGraphicsSettings::CheckGraphicsAdapter(int mode) {
    if (mode == 0) {
        return 0;
    }
    if (mode != kModeMenus) {
        return mode;
    }
    if (!m_handler) {
        // Without the engine nothing renders on the adapter.
        return 0;
    }
    m_handler->setFocusWindow(nullptr);
    // The call's result is not read: only an exception keeps mode 1 from being answered with 1.
    m_handler->checkGraphicsAdapter(mode);
    return kModeMenus;
}

std::string CMovieDiscGraphicsSettings::GetGraphicsInfo() const {
    if (!m_handler) {
        return {};
    }
    return m_handler->getGraphicsAdapter() == kAdapterHardware
               ? "menus and previews are rendered on the graphics adapter"
               : "menus and previews are rendered in software";
}

void CMovieDiscGraphicsSettings::SetHardwareAcceleration(int mode) {
    if (m_handler) {
        m_handler->setGraphicsAdapter(mode == kModeMenus ? kAdapterHardware : kAdapterSoftware);
    }
}

bool CMovieDiscGraphicsSettings::IsHardwareAccelerated() const {
    return m_handler && m_handler->getGraphicsAdapter() == kAdapterHardware;
}
