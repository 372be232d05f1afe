/*
 * Collects a record for each Ethernet-type interface in the network class folder and wraps such
 * records in adapter objects. readNetworkAdapters drives the work: for each interface it reads
 * small text files, follows links to find the bus and driver, looks for DHCP lease files, and
 * finally sorts by interface index. A missing file reads as empty text and a folder that cannot be
 * opened lists nothing, so missing details leave the record's defaults in place.
 */
#include "vanto/win32/NetworkAdapterInformation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

constexpr int kLinkTypeEthernet = 1;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    // sysfs ends its values with a newline, which would otherwise get into the lease path that
    // hasDhcpLease builds from the index.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

String utf8Text(const std::string& text) {
    return String::fromUTF8(text.c_str());
}

std::vector<std::uint8_t> parseHardwareAddress(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ':')) {
        // Each part is read as hexadecimal: "00:1a:2b" gives 0, 26, 43.
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(part.c_str(), nullptr, 16)));
    }
    return bytes;
}

std::string linkName(const fs::path& link) {
    std::error_code error;
    // Only the last part of the link's target matters: a link to "../../bus/pci" gives "pci".
    const fs::path target = fs::read_symlink(link, error);
    return error ? std::string() : target.filename().string();
}

std::int32_t busTypeOfDevice(const fs::path& device) {
    std::error_code error;
    // The link is resolved first so that parent_path climbs the real device tree and not the class
    // folder.
    fs::path current = fs::canonical(device, error);
    if (error) {
        return kAdapterBusTypeUnknown;
    }
    // The nearest known bus wins. A USB adapter usually hangs below a PCI controller, and climbing
    // from the device meets "usb" first. The loop ends at "/", which has no relative part.
    for (; current.has_relative_path(); current = current.parent_path()) {
        const std::string subsystem = linkName(current / "subsystem");
        if (subsystem == "pci") {
            return kAdapterBusTypePci;
        }
        if (subsystem == "usb") {
            return kAdapterBusTypePnp;
        }
        if (subsystem == "pcmcia") {
            return kAdapterBusTypePcmcia;
        }
        if (subsystem == "platform") {
            return kAdapterBusTypeInternal;
        }
    }
    return kAdapterBusTypeUnknown;
}

// Tells by the presence of a lease file alone; its content and expiry are not looked at.
bool hasDhcpLease(const std::string& name, const std::string& index) {
    std::error_code error;
    if (!index.empty() && fs::exists("/run/systemd/netif/leases/" + index, error)) {
        return true;
    }
    for (const char* path :
         {"/var/lib/NetworkManager", "/var/lib/dhcp", "/var/lib/dhclient", "/var/lib/dhcpcd"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
            const std::string file = entry.path().filename().string();
            const bool lease = file.ends_with(".lease") || file.ends_with(".leases");
            // The separators around the name matter: for "eth0", "dhclient-eth0.leases" and
            // "eth0.lease" match, while "dhclient-eth01.leases" does not.
            if (lease && (file.find("-" + name + ".") != std::string::npos ||
                          file.find("." + name + ".") != std::string::npos ||
                          file.starts_with(name + "."))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

CNetworkAdapterInformation::CNetworkAdapterInformation(const NetworkAdapterRecord& record)
    : m_description(utf8Text(record.description.empty() ? record.name : record.description)),
      m_friendlyName(utf8Text(record.name)),
      m_dnsSuffix(utf8Text(record.dnsSuffix)),
      m_busType(record.busType),
      m_physical(record.physical),
      m_dhcpEnabled(record.dhcpEnabled) {
    if (record.hardwareAddress.empty()) {
        m_macAddress = newObject<CMacAddress>(String("00-00-00-00-00-00"));
    } else {
        CMacAddress::Bytes bytes{};
        // A shorter address leaves zeros at the end and a longer one is cut, so the copy never
        // runs past either buffer.
        std::copy_n(record.hardwareAddress.begin(),
                    std::min(record.hardwareAddress.size(), bytes.size()), bytes.begin());
        m_macAddress = newObject<CMacAddress>(bytes);
    }
}

std::string dnsSuffixOfResolverText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string value;
        // A line needs a keyword and a value to count. From "search lan home" only "lan" is
        // returned, and later lines are not read.
        if ((words >> keyword >> value) && (keyword == "search" || keyword == "domain") &&
            value.front() != '#' && value.front() != ';') {
            return value;
        }
    }
    return {};
}

std::vector<NetworkAdapterRecord> readNetworkAdapters(const std::string& classFolder) {
    const std::string dnsSuffix = dnsSuffixOfResolverText(readText("/etc/resolv.conf"));
    std::vector<std::pair<long, NetworkAdapterRecord>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(classFolder, error)) {
        const fs::path folder = entry.path();
        // Empty text converts to 0, so an entry without a type file is skipped here.
        if (std::atoi(readText(folder / "type").c_str()) != kLinkTypeEthernet) {
            continue;
        }
        NetworkAdapterRecord record;
        record.name = folder.filename().string();
        record.dnsSuffix = dnsSuffix;
        const fs::path device = folder / "device";
        record.physical = fs::exists(device, error);
        if (record.physical) {
            record.busType = busTypeOfDevice(device);
            record.description = linkName(device / "driver");
        }
        // With a length of zero the address stays empty, which the adapter's constructor shows as
        // all zeros.
        if (std::atoi(readText(folder / "addr_len").c_str()) > 0) {
            record.hardwareAddress = parseHardwareAddress(readText(folder / "address"));
        }
        const std::string index = readText(folder / "ifindex");
        record.dhcpEnabled = hasDhcpLease(record.name, index);
        // The index is kept as a number beside the record so that 10 sorts after 9.
        found.emplace_back(std::atol(index.c_str()), std::move(record));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NetworkAdapterRecord> adapters;
    for (auto& [index, record] : found) {
        adapters.push_back(std::move(record));
    }
    return adapters;
}

}  // namespace vanto::win32
