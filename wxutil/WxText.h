#pragma once

#include <string>

#include <wx/string.h>

#include "vanto/core/String.h"

namespace wxutil {

// The text of the key in the current language (the English default when no language file has
// it) as a wx string. Any thread.
void lookupWxText(wxString& out, const vanto::String& key, const vanto::String& defaultText);

// The same, returned, for a key and default given as UTF-16 literals.
wxString lookupWxText(const char16_t* key, const char16_t* defaultText);

// A framework string as a wx string, up to its first NUL character; characters outside the
// Basic Multilingual Plane come through whole.
wxString toWxString(const vanto::String& text);

// The reverse, for texts that wx hands back.
vanto::String fromWxString(const wxString& text);

// Standard UTF-16 texts to and from wx (the same rules).
wxString toWxString(const std::u16string& text);
std::u16string toU16String(const wxString& text);

}  // namespace wxutil
