#pragma once
// The captions the desktop gadget reads from section "Gadget" of the settings, written at every
// start in the current language, and their escaping.

#include <string>
#include <string_view>

class CKelvadApp;

// Letters, digits and ! ' ( ) * - . _ ~ stay; other characters below 256 become "%XX", the
// rest "%uHHhh" (high byte upper-case, low byte lower-case hexadecimal).
std::u16string escapeForGadget(std::u16string_view text);

// "gFiles", "gMovies" and "gCopy" from their texts, escaped.
void writeGadgetTexts(CKelvadApp& app);
