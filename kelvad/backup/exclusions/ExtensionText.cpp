/*
 * Turns typed extension text into a list of extensions and back. Splitting at ";" comes first,
 * then each piece is normalised, and comparisons are made on lower-cased copies, so the letter
 * case the user typed survives in the result. Appending and parsing share these steps and so agree
 * on what counts as a duplicate.
 */
#include "kelvad/backup/exclusions/ExtensionText.h"

#include <algorithm>
#include <string_view>

#include "kelvad/util/TextConversions.h"

namespace exclusions {

namespace {

bool sameExtension(const std::u16string& a, const std::u16string& b) {
    return toLowerUnicode(a) == toLowerUnicode(b);
}

bool holdsExtension(const std::vector<std::u16string>& list, const std::u16string& extension) {
    return std::ranges::any_of(
        list, [&extension](const std::u16string& held) { return sameExtension(held, extension); });
}

}  // namespace

std::u16string normaliseExtension(const std::u16string& piece) {
    if (piece.empty()) {
        return piece;
    }
    // Spaces alone are trimmed, a tab stays. " .bak " gives ".bak", "tmp" gives ".tmp", and a
    // piece of spaces gives a lone ".", which parseExtensionText drops.
    const std::size_t first = piece.find_first_not_of(u' ');
    std::u16string trimmed;
    if (first != std::u16string::npos) {
        trimmed = piece.substr(first, piece.find_last_not_of(u' ') - first + 1);
    }
    if (trimmed.empty() || trimmed.front() != u'.') {
        trimmed.insert(trimmed.begin(), u'.');
    }
    return trimmed;
}

std::vector<std::u16string> splitExtensionText(const std::u16string& text) {
    std::vector<std::u16string> pieces;
    if (text.empty()) {
        return pieces;
    }
    std::size_t start = 0;
    // Empty pieces are kept: "tmp;;" yields "tmp", "" and "".
    for (std::size_t at = text.find(u';'); at != std::u16string::npos;
         at = text.find(u';', start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::u16string addExtensionsToText(std::u16string text,
                                   const std::vector<std::u16string>& extensions) {
    for (const std::u16string& extension : extensions) {
        // Split afresh on each round, so an extension appended earlier in the loop is found and a
        // repeat in the list is added once.
        std::vector<std::u16string> pieces = splitExtensionText(text);
        std::ranges::transform(pieces, pieces.begin(), normaliseExtension);
        if (holdsExtension(pieces, extension)) {
            continue;
        }
        // A text that already ends in ";" gets no second one: ".jpg;" plus ".txt" becomes
        // ".jpg;.txt".
        if (!text.empty() && text.back() != u';') {
            text += u';';
        }
        text += extension;
    }
    return text;
}

SParsedExtensions parseExtensionText(const std::u16string& text) {
    SParsedExtensions parsed;
    const std::u16string_view forbidden(kForbiddenExtensionCharacters);
    for (const std::u16string& piece : splitExtensionText(text)) {
        const std::size_t bad = piece.find_first_of(forbidden);
        // Tested before normalising, so badPiece is what the user typed. One bad piece discards
        // the extensions gathered so far: "tmp;a/b" returns none, with "a/b" and "/".
        if (bad != std::u16string::npos) {
            parsed.extensions.clear();
            parsed.badPiece = piece;
            parsed.badCharacter = piece[bad];
            return parsed;
        }
        const std::u16string extension = normaliseExtension(piece);
        if (extension.empty() || extension == u"." ||
            holdsExtension(parsed.extensions, extension)) {
            continue;
        }
        parsed.extensions.push_back(extension);
    }
    return parsed;
}

std::u16string joinExtensions(const std::vector<std::u16string>& extensions) {
    std::u16string text;
    for (const std::u16string& extension : extensions) {
        if (!text.empty()) {
            text += u';';
        }
        text += extension;
    }
    return text;
}

}  // namespace exclusions
