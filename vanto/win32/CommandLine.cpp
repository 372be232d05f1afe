/*
 * Cuts a command-line text into arguments in one pass: the outer loop takes one argument per
 * round, the inner one a run of backslashes and the character after it.
 */
#include "vanto/win32/CommandLine.h"

namespace vanto::win32 {
namespace {

bool isSeparator(char16_t c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

std::vector<std::u16string> splitArguments(std::u16string_view text) {
    // Without a zero character find gives npos, and substr keeps the whole text.
    text = text.substr(0, text.find(u'\0'));
    std::vector<std::u16string> arguments;
    std::size_t pos = 0;
    const std::size_t end = text.size();
    for (;;) {
        while (pos < end && isSeparator(text[pos])) {
            ++pos;
        }
        if (pos == end) {
            return arguments;
        }
        std::u16string argument;
        bool quoted = false;
        for (;;) {
            std::size_t backslashes = 0;
            while (pos < end && text[pos] == u'\\') {
                ++pos;
                ++backslashes;
            }
            bool copy = true;
            if (pos < end && text[pos] == u'"') {
                // Three backslashes and a quote give one backslash and a copied quote; two give
                // one backslash, and the quote switches the quoted part.
                if (backslashes % 2 == 0) {
                    if (quoted && pos + 1 < end && text[pos + 1] == u'"') {
                        ++pos;  // "" inside a quoted part: the second quote is copied
                    } else {
                        copy = false;
                        quoted = !quoted;
                    }
                }
                backslashes /= 2;
            }
            argument.append(backslashes, u'\\');
            if (pos == end || (!quoted && isSeparator(text[pos]))) {
                break;
            }
            if (copy) {
                argument += text[pos];
            }
            ++pos;
        }
        // Also reached with an empty argument, which is how "" is kept.
        arguments.push_back(std::move(argument));
    }
}

}  // namespace vanto::win32
