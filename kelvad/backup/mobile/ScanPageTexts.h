#pragma once
// The texts of the mobile backup's scan page that need no window: the text of each result of
// the scan, and the text the page shows for the item being scanned.

#include <cstdint>
#include <optional>
#include <string>

namespace scanpage {

// A text by its key with its English default.
struct SText {
    const char16_t* key;
    const char16_t* english;
};

// The text of a result of the scan (1-11, 13-15); none for 0, 12 and codes outside 1-15.
std::optional<SText> resultTextOf(std::int32_t code);

// What the page shows for an item the scan examines: a "file" URI (or one without a scheme)
// as its local path; a URI of another scheme as its path with every "/" made "\" and, when
// longer than one character, without its leading backslashes; the text itself when it is no
// URI or the path is empty.
std::u16string itemDisplayText(const std::u16string& itemText);

}  // namespace scanpage
