#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::net {

// A network endpoint as an object: compared with equals, copied with clone.
class INetAddress : public virtual IBase {
public:
    virtual P<INetAddress> clone() const = 0;
    // False for a null other address.
    virtual bool equals(const INetAddress* other) const = 0;
};

// An IPv4 address. The 32-bit value holds the first octet in its most significant byte:
// a.b.c.d is a*2^24 + b*2^16 + c*2^8 + d.
class IIPAddress : public virtual INetAddress {
public:
    // Parses dotted-quad text (parseIPv4Address) and returns the stored value.
    virtual std::uint32_t setAddress(const String& text) = 0;
    virtual void setAddress(std::uint32_t value) = 0;
    virtual std::uint32_t getAddress() const = 0;
};

// An IPv4 address with a TCP port; -1 means no port.
class ITCPAddress : public virtual IIPAddress {
public:
    virtual void setPort(std::int32_t port) = 0;
    virtual std::int32_t getPort() const = 0;
};

// Dotted-quad text to the 32-bit value: four decimal octets (leading zeros are decimal) of at
// most 255, separated by ".", and nothing else. Raises CParseError "Error parsing IP address."
// ("Error parsing integer." for an octet without digits).
std::uint32_t parseIPv4Address(const String& text);
// The four octets in decimal joined by ".".
String formatIPv4Address(std::uint32_t value);

// An IPv4 address; its text is the dotted quad. Not locked: one thread at a time.
class CIPAddress : public CObject, public IIPAddress {
public:
    explicit CIPAddress(std::uint32_t value = 0) : m_address(value) {}
    explicit CIPAddress(const IIPAddress& other) : m_address(other.getAddress()) {}

    P<INetAddress> clone() const override;
    // True for any IIPAddress of the same value (a CTCPAddress among them).
    bool equals(const INetAddress* other) const override;
    std::uint32_t setAddress(const String& text) override;
    void setAddress(std::uint32_t value) override { m_address = value; }
    std::uint32_t getAddress() const override { return m_address; }
    String toString() const override;

private:
    std::uint32_t m_address;
};

// An IPv4 address and port; its text is the dotted quad, then ":" and the port unless it is
// -1. Not locked: one thread at a time.
class CTCPAddress : public CObject, public ITCPAddress {
public:
    CTCPAddress(std::uint32_t value, std::int32_t port) : m_address(value), m_port(port) {}
    CTCPAddress(const IIPAddress& address, std::int32_t port)
        : m_address(address.getAddress()), m_port(port) {}
    explicit CTCPAddress(const ITCPAddress& other)
        : m_address(other.getAddress()), m_port(other.getPort()) {}

    P<INetAddress> clone() const override;
    // True for an ITCPAddress of the same value and port only.
    bool equals(const INetAddress* other) const override;
    std::uint32_t setAddress(const String& text) override;
    void setAddress(std::uint32_t value) override { m_address = value; }
    std::uint32_t getAddress() const override { return m_address; }
    void setPort(std::int32_t port) override { m_port = port; }
    std::int32_t getPort() const override { return m_port; }
    String toString() const override;

private:
    std::uint32_t m_address;
    std::int32_t m_port;
};

}  // namespace vanto::net
