/*
 * Forwards to the static functions of CSplashWnd; both ends first check that a splash is shown, so
 * no trace is written without one.
 */
#include "kelvad/app/StartSplash.h"

#include "kelvad/app/AppTrace.h"
#include "kelvad/splash/SplashWnd.h"

void pumpStartSplash() {
    CSplashWnd::PumpSplashScreen();
}

void endStartSplash() {
    if (CSplashWnd::IsSplashScreenShown()) {
        CSplashWnd::EndSplashScreen();
        KELVAD_TRACE("splash gone");
    }
}

void endStartSplashLater() {
    if (CSplashWnd::IsSplashScreenShown()) {
        CSplashWnd::EndSplashScreenLater([] { KELVAD_TRACE("splash gone"); });
    }
}
