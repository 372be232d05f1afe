#pragma once
// The language selection of the main window: the language dialog over the program's top
// window with the skin's header picture; the chosen language is stored for the next start and
// told to the internet services.

class CKelvadApp;

// True when a language other than the current one was chosen. Nothing is shown without the
// internet services' binding.
bool chooseLanguage(CKelvadApp& app);
