#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/MacAddress.h"
#include "vanto/core/NetworkAdapterInformation.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// Bus types of adapters, as the system's device classes number them.
inline constexpr std::int32_t kAdapterBusTypeUnknown = -1;
inline constexpr std::int32_t kAdapterBusTypeInternal = 0;
inline constexpr std::int32_t kAdapterBusTypePcmcia = 8;
inline constexpr std::int32_t kAdapterBusTypePci = 5;
inline constexpr std::int32_t kAdapterBusTypePnp = 15;

class IWin32NetworkAdapterInformation : public virtual IBase {
public:
    // Whether the adapter is a device of the machine (not made up by software).
    virtual bool isPhysical() const = 0;
    virtual bool isVirtual() const = 0;
    virtual std::int32_t getBusType() const = 0;
};

// What is known of one adapter.
struct NetworkAdapterRecord {
    std::string name;         // the interface name, such as "eth0"
    std::string description;  // the driver's name, or the interface name
    std::string dnsSuffix;
    std::int32_t busType = kAdapterBusTypeUnknown;
    bool physical = false;
    bool dhcpEnabled = false;
    std::vector<std::uint8_t> hardwareAddress;  // empty when the adapter has none
};

class CNetworkAdapterInformation : public CObject,
                                   public INetworkAdapterInformation,
                                   public IWin32NetworkAdapterInformation {
public:
    explicit CNetworkAdapterInformation(const NetworkAdapterRecord& record);

    String getDescription() const override { return m_description; }
    // The interface name.
    String getFriendlyName() const override { return m_friendlyName; }
    String getDnsSuffix() const override { return m_dnsSuffix; }
    P<CMacAddress> getMacAddress() const override { return m_macAddress; }
    bool isDhcpEnabled() const override { return m_dhcpEnabled; }
    bool isPhysical() const override { return m_physical; }
    bool isVirtual() const override { return !m_physical; }
    std::int32_t getBusType() const override { return m_busType; }

private:
    String m_description;
    String m_friendlyName;
    String m_dnsSuffix;
    std::int32_t m_busType;
    bool m_physical;
    bool m_dhcpEnabled;
    P<CMacAddress> m_macAddress;
};

// The wired and wireless adapters (link type Ethernet, loopback excluded) of the network
// class folder of sysfs, in the order of their interface index. Physical: the interface has a
// device; bus type: of the nearest device on a known bus (PCI, USB, PCMCIA, platform), -1
// without a device; DHCP: a lease of systemd-networkd, NetworkManager, dhclient or dhcpcd
// exists for the interface; DNS suffix: the first search domain of the resolver.
std::vector<NetworkAdapterRecord> readNetworkAdapters(
    const std::string& classFolder = "/sys/class/net");

// The first "search" or "domain" entry of a resolv.conf text; empty when there is none.
std::string dnsSuffixOfResolverText(const std::string& text);

}  // namespace vanto::win32
