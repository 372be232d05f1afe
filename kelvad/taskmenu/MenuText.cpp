/*
 * Prepares menu texts for display, by stripping mnemonic marks or by looking up the translation.
 */
#include "kelvad/taskmenu/MenuText.h"

#include <string>

#include "vanto/core/StringLocalizer.h"

vanto::String removeMnemonics(const vanto::String& text) {
    const std::u16string in = text.toStdU16String();
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'&') {
            // The second '&' of a pair is not skipped but judged by its own successor, so "A&&B"
            // gives "A&B".
            out += in[i];
        } else if (i + 1 < in.size() && in[i + 1] == u'&') {
            out += u'&';
        }
    }
    return vanto::String::copyOf(out.c_str());
}

vanto::String menuText(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}
