/*
 * Recognises a byte-order mark at the start of a text and turns the bytes into a String. The mark
 * found by detectByteOrderMark goes to decodeMarkedText, which either steps over the mark or, for
 * encodings where it belongs to the decoder's state, decodes it and removes it from the result.
 * Text without a mark goes to decodeUnmarkedText together with an encoding chosen by the caller.
 * Decoders that fill a UTF-16 buffer share the helpers that cut the text at its first zero unit.
 */
#include "vanto/data/ByteOrderMark.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "vanto/data/MarkedTextDecoders.h"

namespace vanto {
namespace {

bool startsWith(const std::uint8_t* bytes, std::size_t count,
                std::initializer_list<std::uint8_t> mark) {
    // std::equal reads as many bytes as the mark has, so shorter input has to be turned away
    // first.
    if (count < mark.size()) {
        return false;
    }
    return std::equal(mark.begin(), mark.end(), bytes);
}

String textOf(std::u16string units) {
    const std::size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos) {
        units.resize(zero);
    }
    return String(units.c_str(), static_cast<std::int32_t>(units.size()));
}

// Decoded from the first byte, the mark included, which then heads the text as U+FEFF; used for
// the encodings whose mark depends on state or on bits of the following text.
String withoutLeadingMark(std::u16string units) {
    // Just one U+FEFF is removed; a second one directly after it stays as text. The test for empty
    // comes first because front() needs an element.
    if (!units.empty() && units.front() == u'\uFEFF') {
        units.erase(0, 1);
    }
    return textOf(std::move(units));
}

}  // namespace

ByteOrderMark detectByteOrderMark(const std::uint8_t* bytes, std::size_t count) {
    // Four-byte marks are tried before the shorter ones because FF FE also begins the UTF-32LE
    // mark. The cases that return at once miss nothing: apart from FF FE, settled right here, no
    // shorter mark starts with one of their first bytes.
    if (count >= 4) {
        switch (bytes[0]) {
            case 0x00:
                return startsWith(bytes, count, {0x00, 0x00, 0xFE, 0xFF}) ? kBomUTF32BE : kBomNone;
            case 0xFF:
                if (bytes[1] != 0xFE) {
                    return kBomNone;
                }
                // FF FE 41 00 is UTF-16LE with the text "A"; FF FE 00 00 is UTF-32LE.
                return bytes[2] != 0 || bytes[3] != 0 ? kBomUTF16LE : kBomUTF32LE;
            case 0xDD:
                return startsWith(bytes, count, {0xDD, 0x73, 0x66, 0x73}) ? kBomUTFEBCDIC
                                                                          : kBomNone;
            case 0x84:
                return startsWith(bytes, count, {0x84, 0x31, 0x95, 0x33}) ? kBomGB18030 : kBomNone;
            case 0x2B:
                // "+/" alone begins plenty of plain text; the UTF-7 mark is "+/v" and a
                // character whose bits finish U+FEFF.
                if (startsWith(bytes, count, {0x2B, 0x2F, 0x76}) &&
                    (bytes[3] == 0x38 || bytes[3] == 0x39 || bytes[3] == 0x2B ||
                     bytes[3] == 0x2F)) {
                    return kBomUTF7;
                }
                return kBomNone;
            default:
                break;
        }
    }
    if (count >= 3) {
        if (startsWith(bytes, count, {0xEF, 0xBB, 0xBF})) {
            return kBomUTF8;
        }
        if (startsWith(bytes, count, {0xF7, 0x64, 0x4C})) {
            return kBomUTF1;
        }
        if (startsWith(bytes, count, {0x0E, 0xFE, 0xFF})) {
            return kBomSCSU;
        }
    }
    if (count >= 2) {
        if (startsWith(bytes, count, {0xFE, 0xFF})) {
            return kBomUTF16BE;
        }
        // Reached with two or three bytes only, since longer input starting with FF was decided in
        // the switch.
        if (startsWith(bytes, count, {0xFF, 0xFE})) {
            return kBomUTF16LE;
        }
        if (startsWith(bytes, count, {0xFB, 0xEE})) {
            return kBomBOCU1;
        }
    }
    return kBomNone;
}

// For kBomUTF7, kBomSCSU and kBomBOCU1, decodeMarkedText uses this length only as the least count
// it accepts, because it decodes those from the first byte.
std::int32_t byteOrderMarkLength(ByteOrderMark mark) {
    switch (mark) {
        case kBomUTF8:
        case kBomUTF1:
        case kBomSCSU:
            return 3;
        case kBomUTF16BE:
        case kBomUTF16LE:
        case kBomUTF7:
        case kBomBOCU1:
            return 2;
        case kBomUTF32BE:
        case kBomUTF32LE:
        case kBomUTFEBCDIC:
        case kBomGB18030:
            return 4;
        default:
            return 0;
    }
}

String decodeMarkedText(ByteOrderMark mark, std::uint8_t* bytes, std::size_t count) {
    const auto length = static_cast<std::size_t>(byteOrderMarkLength(mark));
    // Without the length test the unsigned subtraction below would wrap: 2 bytes less a mark of 3
    // would give a huge count.
    if (mark == kBomNone || count < length) {
        return String(u"");
    }
    std::uint8_t* rest = bytes + length;
    const std::size_t restCount = count - length;
    std::u16string units;
    switch (mark) {
        case kBomUTF8:
            return String::fromUTF8(reinterpret_cast<const char*>(rest),
                                    static_cast<std::int32_t>(restCount));
        case kBomUTF16BE:
            // Swaps the pairs in the caller's own buffer, which is therefore changed afterwards:
            // 00 41 becomes 41 00. An odd last byte stays where it is, and writing the condition
            // as i + 1 avoids a wrap when restCount is 0.
            for (std::size_t i = 0; i + 1 < restCount; i += 2) {
                std::swap(rest[i], rest[i + 1]);
            }
            return String::fromUTF16(rest, static_cast<std::int32_t>(restCount));
        case kBomUTF16LE:
            return String::fromUTF16(rest, static_cast<std::int32_t>(restCount));
        case kBomUTF32BE:
        case kBomUTF32LE:
            // The flag tells the decoder the byte order, so unlike UTF-16BE the bytes need no
            // swapping.
            decodeUTF32(rest, restCount, mark == kBomUTF32BE, units);
            return textOf(std::move(units));
        case kBomUTF1:
            decodeUTF1(rest, restCount, units);
            return textOf(std::move(units));
        case kBomUTFEBCDIC:
            decodeUTFEBCDIC(rest, restCount, units);
            return textOf(std::move(units));
        case kBomGB18030:
            decodeWithCharset("GB18030", rest, restCount, units);
            return textOf(std::move(units));
        // The marks of these encodings are part of their state: decode from the first byte.
        case kBomUTF7:
            decodeWithCharset("UTF-7", bytes, count, units);
            return withoutLeadingMark(std::move(units));
        case kBomSCSU:
            decodeSCSU(bytes, count, units);
            return withoutLeadingMark(std::move(units));
        case kBomBOCU1:
            decodeBOCU1(bytes, count, units);
            return withoutLeadingMark(std::move(units));
        default:
            return String(u"");
    }
}

String decodeUnmarkedText(std::int32_t encoding, const std::uint8_t* bytes, std::size_t count) {
    static const std::uint8_t kNothing[4] = {0, 0, 0, 0};
    // A null pointer is replaced by a real address with count 0, so the branches below all receive
    // a valid pointer and see no bytes.
    if (bytes == nullptr) {
        bytes = kNothing;
        count = 0;
    }
    const auto length = static_cast<std::int32_t>(count);
    const char* text = reinterpret_cast<const char*>(bytes);
    switch (encoding) {
        case kTextLatin1:
            return String::fromLatin1(text, length);
        case kTextUTF8:
            return String::fromUTF8(text, length);
        case kTextUTF16LE:
            return String::fromUTF16(bytes, length);
        case kTextUTF32LE: {
            std::u16string units;
            // false selects little-endian, the counterpart of the kBomUTF32BE test in
            // decodeMarkedText.
            decodeUTF32(bytes, count, false, units);
            return textOf(std::move(units));
        }
        default:
            return String(text, length);
    }
}

}  // namespace vanto
