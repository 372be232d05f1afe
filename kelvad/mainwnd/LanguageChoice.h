#pragma once

#include <string>
// The language selection of the main window: the language dialog over the program's top
// window with the skin's header picture; the chosen language is stored for the next start and
// told to the internet services.

class CKelvadApp;
class wxImage;

// The language dialog's header: the background picture stretched to width x height, the
// overlay (when it loads) scaled to the height less 8 px with its proportions kept and laid at
// (12, 4), lengths scaled by dpi / 96; every pixel of the result is opaque.
wxImage composeLanguageHeader(const wxImage& background, const wxImage& overlay, int width,
                              int height, int dpi);

// Points the common dialogs' pictures at the program's resource folder, which holds the
// language dialog's "flags/".
void useProgramFlags(const std::string& resourceFolder);

// True when a language other than the current one was chosen. Nothing is shown without the
// internet services' binding.
bool chooseLanguage(CKelvadApp& app);
