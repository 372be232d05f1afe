#include "vanto/core/KeyCombination.h"

#include <cstddef>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IString.h"
#include "vanto/core/KeyboardManager.h"

namespace vanto {
namespace {

constexpr char32_t kHighestCharacter = 0x10FFFF;

[[noreturn]] void fail(const char* message) {
    throw CParseError(String(message));
}

std::u32string codePointsOf(const String& text) {
    std::u32string result;
    const std::int32_t length = text.getLength();
    result.reserve(static_cast<std::size_t>(length));
    StringPosition pos;
    for (std::int32_t i = 0; i < length; ++i) {
        result.push_back(static_cast<char32_t>(text->nextChar(pos)));
    }
    return result;
}

String textOf(const std::u32string& codePoints) {
    return String::fromUTF32(reinterpret_cast<const std::uint32_t*>(codePoints.data()),
                             static_cast<std::int32_t>(codePoints.size()));
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Replaces every "&#" digits ";" of the id by the character with that decimal code. The
// search for the next "&" goes on after the inserted character, so what an escape produces
// is never read as the start of another one.
void unescape(std::u32string& id) {
    for (std::size_t amp = id.find(U'&'); amp != std::u32string::npos;
         amp = id.find(U'&', amp + 1)) {
        const std::size_t semicolon = id.find(U';', amp + 1);
        if (semicolon == std::u32string::npos || amp + 1 >= id.size() || id[amp + 1] != U'#' ||
            semicolon == amp + 2) {
            fail("Error parsing key combination: invalid escape sequence.");
        }
        char32_t code = 0;
        for (std::size_t i = amp + 2; i < semicolon; ++i) {
            const char32_t digit = id[i];
            if (digit < U'0' || digit > U'9') {
                fail("Error parsing key combination: invalid escape sequence.");
            }
            code = code * 10 + (digit - U'0');
            // A number beyond the last character stands for none.
            if (code > kHighestCharacter) {
                fail("Error parsing key combination: invalid escape sequence.");
            }
        }
        if (isSurrogate(code)) {
            fail("Error parsing key combination: invalid escape sequence.");
        }
        id.replace(amp, semicolon - amp + 1, 1, code);
    }
}

std::int32_t parseKey(std::u32string piece, const IKeyboardManager& keyboard) {
    const std::size_t first = piece.find_first_not_of(U' ');
    if (first == std::u32string::npos) {
        fail("Error parsing key combination: empty key id.");
    }
    piece = piece.substr(first, piece.find_last_not_of(U' ') - first + 1);
    unescape(piece);
    const std::int32_t code = keyboard.getKeyCode(textOf(piece));
    if (code == 0) {
        fail("Error parsing key combination: invalid key id.");
    }
    return code;
}

}  // namespace

CKeyCombination::CKeyCombination(const String& text) {
    const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
    const std::u32string codePoints = codePointsOf(text);
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = codePoints.find(U'+', start);
        m_keys.add(parseKey(codePoints.substr(start, plus - start), *keyboard));
        if (plus == std::u32string::npos) {
            break;
        }
        start = plus + 1;
    }
}

std::int32_t CKeyCombination::getKeyCount() const {
    return m_keys.getCount();
}

std::int32_t CKeyCombination::getKey(std::int32_t index) const {
    return m_keys[index];
}

String CKeyCombination::toString() const {
    const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
    String text("");
    for (const std::int32_t code : m_keys) {
        const String id =
            keyboard->getKeyName(code).replaceAll("&", "&#38;").replaceAll("+", "&#43;");
        if (!text.isEmpty()) {
            text += "+";
        }
        text += id;
    }
    return text;
}

void newKeyCombination(P<IKeyCombination>& holder, const String& text) {
    holder = newObject<CKeyCombination>(text);
}

}  // namespace vanto
