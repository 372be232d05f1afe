#pragma once

#include <vector>

#include "vanto/core/String.h"

namespace common::dialog::wx {

// The text rules of the file dialogs' filters. Pure functions, any thread.

// One filter of a filter text: its extensions (".mp3", ".*", each with its dot) and the
// description shown in the type list.
struct SFilterText {
    std::vector<vanto::String> extensions;
    vanto::String description;
};

// Reads a filter text in the form of the system's file dialogs, alternating descriptions and
// pattern lists separated by "|" ("Audio (*.mp3;*.wav)|*.mp3;*.wav|All files|*.*"). Empty
// parts are dropped and an odd last part is ignored. From each description the first
// parenthesised pattern list is taken out; a filter of fewer than three extensions gets its
// extensions back in brackets ("Audio (.mp3;.wav)"). Each pattern loses its first character
// after a leading "." has been given a "*" ("*.mp3" and ".mp3" give ".mp3", "mp3" gives "p3").
std::vector<SFilterText> parseFilterText(const vanto::String& text);

// "." and the last dot-separated part of a name: "a.tar.gz" gives ".gz", ".profile" gives
// ".profile"; a name without a dot, or ending in one, gives the empty text.
vanto::String extensionOfName(const vanto::String& name);

// From the last "." of the name to its end, the dot included; empty without a ".".
vanto::String lastExtension(const vanto::String& name);

// Whether two extensions are equal ignoring case.
bool sameExtension(const vanto::String& a, const vanto::String& b);

}  // namespace common::dialog::wx
