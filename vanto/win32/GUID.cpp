/*
 * Makes GUIDs with libuuid and converts between its 16 bytes, the numeric fields of GUID and the
 * braced text form. The global IGUIDFactory forwards to the static makers of CGUID, which both
 * pass through guidOfUUID, so random and parsed values share one layout. A bad text raises
 * CException in fromText, and parse turns that into null.
 */
#include "vanto/win32/GUID.h"

#include <uuid/uuid.h>

#include <cstdio>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"

namespace vanto {

void TGlobalObjectCreator<IGUIDFactory>::create(P<IGUIDFactory>& out) {
    out = newObject<win32::CGUIDFactory>();
}

P<IGUIDFactory>& getGUIDFactory() {
    return globalObject<IGUIDFactory>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

// The length of the 8-4-4-4-12 form without braces.
constexpr std::size_t kGUIDTextLength = 36;

[[noreturn]] void throwCreateError() {
    throw CException(String("Error create GUID"), String("OS Error"));
}

// The GUID of the 16 bytes of the standard UUID layout (numbers big-endian).
GUID guidOfUUID(const uuid_t bytes) {
    GUID value;
    // Bytes 00 11 22 33 give 0x00112233 whatever the byte order of the processor. Each byte is
    // widened to unsigned first, so the shift by 24 cannot reach a sign bit.
    value.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                  (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    value.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    value.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (std::size_t i = 0; i < value.data4.size(); ++i) {
        value.data4[i] = bytes[8 + i];
    }
    return value;
}

}  // namespace

P<CGUID> CGUID::create() {
    uuid_t bytes;
    ::uuid_generate_random(bytes);
    return newObject<CGUID>(guidOfUUID(bytes));
}

P<CGUID> CGUID::fromText(const String& text) {
    std::int32_t begin = 0;
    std::int32_t end = text.getLength();
    // Braces go before the length test, so a braced text of 38 characters and a bare one of 36
    // reach the parser alike.
    if (end > 0 && text->startsWith("{", 0)) {
        ++begin;
    }
    if (end > begin && text->endsWith("}")) {
        --end;
    }
    const String bare = text.substring(begin, end).toCodePage();
    const std::string digits(static_cast<const char*>(bare->getData()),
                             static_cast<std::size_t>(bare->getByteLength()));
    uuid_t bytes;
    // The parser reads up to a terminating zero: a text with a zero inside is refused by the
    // length test.
    if (digits.size() != kGUIDTextLength || ::uuid_parse(digits.c_str(), bytes) != 0) {
        throwCreateError();
    }
    return newObject<CGUID>(guidOfUUID(bytes));
}

String CGUID::toString() const {
    // The braced form takes 38 characters and the terminating zero, 39 bytes in all. A longer
    // format would be cut off by snprintf.
    char text[40];
    const auto& d = m_value.data4;
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(m_value.data1), static_cast<unsigned>(m_value.data2),
                  static_cast<unsigned>(m_value.data3), d[0], d[1], d[2], d[3], d[4], d[5], d[6],
                  d[7]);
    return String::copyOf(text);
}

bool CGUID::equals(const P<IGUID>& other) const {
    // The cast may give null; such a GUID counts as unequal.
    const IWin32GUID* otherGUID = strictCast<IWin32GUID>(other);
    return otherGUID != nullptr && otherGUID->getGUID() == m_value;
}

P<IGUID> CGUID::parse(const String& text) const {
    // Only CException means a bad text here; any other exception passes through to the caller.
    try {
        return fromText(text);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IGUID> CGUIDFactory::createGUID() {
    return CGUID::create();
}

P<IGUID> CGUIDFactory::createGUID(const String& text) {
    return CGUID::fromText(text);
}

}  // namespace vanto::win32
