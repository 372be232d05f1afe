#pragma once
// The text of excluded extensions as the user types it in the exclusion rule dialog: pieces
// separated by ";", each an extension with or without its dot and with spaces around it.
// Pieces are compared without regard to letter case. Display-free; any thread.

#include <string>
#include <vector>

namespace exclusions {

// The piece without spaces at both ends and with a leading dot; empty stays empty.
std::u16string normaliseExtension(const std::u16string& piece);

// The pieces between the ";" (the last one runs to the end); an empty text has none.
std::vector<std::u16string> splitExtensionText(const std::u16string& text);

// The text with each extension appended, after a ";", unless a piece of the text already is
// that extension.
std::u16string addExtensionsToText(std::u16string text,
                                   const std::vector<std::u16string>& extensions);

// The extensions of a text for a rule, or the first piece that cannot be one.
struct SParsedExtensions {
    // Normalised, each once, in the order typed; pieces of nothing but spaces are left out,
    // since a lone dot would match every file.
    std::vector<std::u16string> extensions;
    // The piece as typed and the first character of it that an extension cannot hold; no
    // character when every piece is usable.
    std::u16string badPiece;
    char16_t badCharacter = 0;

    bool IsValid() const { return badCharacter == 0; }
};
SParsedExtensions parseExtensionText(const std::u16string& text);

// The characters that no extension may hold.
inline constexpr char16_t kForbiddenExtensionCharacters[] = u"\\/:*|\"<>?";

// The extensions joined by ";" as the edit shows them.
std::u16string joinExtensions(const std::vector<std::u16string>& extensions);

}  // namespace exclusions
