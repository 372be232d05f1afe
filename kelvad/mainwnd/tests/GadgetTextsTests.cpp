// The desktop gadget's captions: escaped as the gadget's script unescapes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kelvad/mainwnd/GadgetTexts.h"

namespace {

std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Python's escaping of the Latin-1 text with the same characters kept, one line per
// character from U+0001 to U+00FF.
std::string pythonEscapes() {
    const char* const command =
        "python3 -c \"import urllib.parse\n"
        "for c in range(1, 256): print(urllib.parse.quote(chr(c), safe=\\\"!'()*-._~\\\", "
        "encoding='latin-1'))\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command, "r"), ::pclose);
    std::string out;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        out.append(buffer, n);
    }
    return out;
}

TEST(GadgetTexts, EscapeLatinOneAsPythonQuotes) {
    std::string ours;
    for (char16_t c = 1; c < 256; ++c) {
        ours += narrow(escapeForGadget(std::u16string(1, c))) + "\n";
    }
    const std::string python = pythonEscapes();
    ASSERT_FALSE(python.empty()) << "python3 gave nothing";
    EXPECT_EQ(ours, python);
}

TEST(GadgetTexts, EscapeWiderCharactersInTheUnicodeForm) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"R\u00e9sum\u00e9", "R%E9sum%E9"},
        {u"a+b c", "a%2Bb%20c"},
        {u"\u0416", "%u0416"},
        {u"\u0405\u04a1", "%u0405%u04a1"},
        {u"\u30d5\uabcd", "%u30d5%uABcd"},
        {u"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(narrow(escapeForGadget(text)), escaped);
    }
}

}  // namespace
