#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vanto::win32 {

// Splits an argument text into arguments the way the C run time of Windows programs splits
// the command line after the program name, so that a text written for a Windows program
// reaches a program here as the same arguments:
// - arguments are separated by spaces and tabs; a text of only those has no arguments;
// - a double quote starts or ends a quoted part, in which spaces and tabs belong to the
//   argument; quoted parts may stand inside an argument, and "" is an empty argument;
// - within a quoted part, two double quotes give one literal double quote and the part goes on;
// - 2n backslashes before a double quote give n backslashes and the quote starts or ends a
//   quoted part; 2n+1 backslashes before it give n backslashes and a literal double quote;
// - backslashes not before a double quote are kept as they are;
// - a quoted part that is not closed runs to the end of the text;
// - the text ends at its first zero character.
std::vector<std::u16string> splitArguments(std::u16string_view text);

}  // namespace vanto::win32
