#pragma once
// The splash of the program's start: it fades in while the start works. Between pieces of the
// start pumpStartSplash lets it draw the step that is due; endStartSplash ends the showing at
// once (its steps left, then the rest of its display time: before a message, or when the start
// ends without a GUI); endStartSplashLater hands the rest to the GUI's event loop, so that the
// start page builds under the splash. Each end writes the trace "splash gone". Nothing happens
// when no splash is shown. GUI thread only.

void pumpStartSplash();
void endStartSplash();
void endStartSplashLater();
