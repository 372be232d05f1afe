/*
 * Turns three translated captions into pure ASCII and stores them in the settings.
 * writeGadgetTexts looks each text up, passes it through escapeForGadget and writes the result
 * under the caption's value name.
 */
#include "kelvad/mainwnd/GadgetTexts.h"

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "wxutil/WxText.h"

namespace {

// ASCII ranges alone count as letters here, so an accented letter is escaped like a space or a
// percent sign.
bool keptAsItIs(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
        return true;
    }
    return std::u16string_view(u"!'()*-._~").find(c) != std::u16string_view::npos;
}

void appendHex(std::u16string& out, unsigned byte, const char* digits) {
    out += static_cast<char16_t>(digits[(byte >> 4) & 0xF]);
    out += static_cast<char16_t>(digits[byte & 0xF]);
}

}  // namespace

std::u16string escapeForGadget(std::u16string_view text) {
    static constexpr const char* kUpper = "0123456789ABCDEF";
    static constexpr const char* kLower = "0123456789abcdef";
    std::u16string out;
    // Three units for each character fit the "%XX" form; a "%u" group takes six, and the string
    // then grows by itself.
    out.reserve(text.size() * 3);
    // The walk goes by UTF-16 unit: U+00E4 gives "%E4", U+FB4F gives "%uFB4f", and a surrogate
    // pair gives two "%u" groups.
    for (const char16_t c : text) {
        const auto code = static_cast<unsigned>(c);
        if (keptAsItIs(c)) {
            out += c;
        } else if (code < 0x100) {
            out += u'%';
            appendHex(out, code, kUpper);
        } else {
            out += u"%u";
            appendHex(out, code >> 8, kUpper);
            appendHex(out, code & 0xFF, kLower);
        }
    }
    return out;
}

void writeGadgetTexts(CKelvadApp& app) {
    struct SCaption {
        const char16_t* key;
        const char16_t* english;
        const char16_t* value;
    };
    static constexpr SCaption kCaptions[] = {{u"Gadget.sFiles", u"Files", u"gFiles"},
                                             {u"Gadget.sMovies", u"Movies", u"gMovies"},
                                             {u"Gadget.sCopy", u"Copy", u"gCopy"}};
    for (const SCaption& caption : kCaptions) {
        wxString text;
        wxutil::lookupWxText(text, vanto::String(caption.key), vanto::String(caption.english));
        const std::u16string escaped = escapeForGadget(wxutil::fromWxString(text).toStdU16String());
        // A zero character has become "%00" by now, so c_str() carries the whole text.
        app.WriteProfileString(vanto::String(u"Gadget"), vanto::String(caption.value),
                               vanto::String(escaped.c_str()));
    }
}
