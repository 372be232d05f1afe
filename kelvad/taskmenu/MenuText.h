#pragma once

#include "vanto/core/String.h"

// The text as the animated menu shows it: every '&' followed by another '&' gives one '&',
// every other '&' is dropped ("&&" gives "&", "&&&" gives "&&").
vanto::String removeMnemonics(const vanto::String& text);
// The text of the key in the current language, the English default where none exists.
vanto::String menuText(const char16_t* key, const char16_t* english);
