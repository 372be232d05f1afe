#pragma once
// The bytes the rich text control reads for an RTF text: every character that Windows-1252
// (the code page of narrow text) has becomes its byte; any other UTF-16 unit becomes the
// escape "\u" with the unit as an unsigned decimal number, followed by the fallback "?",
// which readers skip (one skip character is RTF's default).

#include <string>
#include <string_view>

std::string rtfStreamBytes(std::u16string_view text);
