/*
 * Converts between dotted-quad text and the 32-bit value of an IPv4 address, and gives the two
 * address classes their copying, comparing and printing. Both classes parse and print through the
 * same pair of functions, so they accept and produce the same quad. Parsing throws before anything
 * is stored, so a failed setAddress leaves the old address in place.
 */
#include "vanto/net/NetAddress.h"

#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"

namespace vanto::net {

namespace {

[[noreturn]] void throwBadAddress() {
    throw CParseError("Error parsing IP address.");
}

}  // namespace

std::uint32_t parseIPv4Address(const String& text) {
    const std::u16string units = text.toStdU16String();
    std::size_t position = 0;
    std::uint32_t value = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            // From the second octet on a "." must come first; "10.0.0" fails here because the text
            // has ended where the fourth octet's dot is due.
            if (position >= units.size() || units[position] != u'.') {
                throwBadAddress();
            }
            ++position;
        }
        std::size_t end = position;
        while (end < units.size() && units[end] >= u'0' && units[end] <= u'9') {
            ++end;
        }
        if (end == position) {
            throw CParseError("Error parsing integer.");
        }
        std::uint32_t number = 0;
        for (std::size_t i = position; i < end; ++i) {
            number = number * 10 + static_cast<std::uint32_t>(units[i] - u'0');
            // Tested after each digit, so number never passes 2559 and a long run of digits cannot
            // overflow it.
            if (number > 255) {
                throwBadAddress();
            }
        }
        value = value * 256 + number;
        position = end;
    }
    if (position != units.size()) {
        throwBadAddress();
    }
    return value;
}

String formatIPv4Address(std::uint32_t value) {
    const std::string text =
        std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 0xff) + "." +
        std::to_string((value >> 8) & 0xff) + "." + std::to_string(value & 0xff);
    return String::fromUTF8Bytes(text);
}

P<INetAddress> CIPAddress::clone() const {
    return newObject<CIPAddress>(m_address);
}

bool CIPAddress::equals(const INetAddress* other) const {
    const auto* address = interfaceCast<IIPAddress>(other);
    return address && address->getAddress() == m_address;
}

std::uint32_t CIPAddress::setAddress(const String& text) {
    m_address = parseIPv4Address(text);
    return m_address;
}

String CIPAddress::toString() const {
    return formatIPv4Address(m_address);
}

P<INetAddress> CTCPAddress::clone() const {
    return newObject<CTCPAddress>(m_address, m_port);
}

bool CTCPAddress::equals(const INetAddress* other) const {
    // A plain CIPAddress is no ITCPAddress, so the cast gives null and the answer is false, even
    // where the reverse comparison is true.
    const auto* address = interfaceCast<ITCPAddress>(other);
    return address && address->getAddress() == m_address && address->getPort() == m_port;
}

std::uint32_t CTCPAddress::setAddress(const String& text) {
    m_address = parseIPv4Address(text);
    return m_address;
}

String CTCPAddress::toString() const {
    String text = formatIPv4Address(m_address);
    if (m_port != -1) {
        text += ":";
        text += String::fromInt(m_port);
    }
    return text;
}

}  // namespace vanto::net
