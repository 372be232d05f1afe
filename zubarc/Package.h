#pragma once
// Packages: fixed-size slices of a byte stream, each a flag byte, (on the last one) a 64-bit
// length, the data and a CRC-32, so that a reader checks every slice and finds the end of a
// stream of unknown length. CPackageBuilder frames item data into inner packages.

#include <cstdint>
#include <vector>

namespace zubarc {

constexpr int kPackageHeaderSize = 1;
constexpr int kPackageTrailerSize = 4;
constexpr int kLastPackageExtra = 8;
constexpr std::uint8_t kFlagLast = 1;
constexpr std::uint8_t kFlagContinues = 2;

// Bytes that n payload bytes occupy as packages of size s.
std::int64_t packagedLength(std::int64_t s, std::int64_t n);
// Largest payload whose packages fit into room bytes.
std::int64_t maxPayloadLength(std::int64_t s, std::int64_t room);

class CPackageBuilder {
public:
    enum Continuation { kOpen = 0, kEnded = 1, kContinues = 2 };

    explicit CPackageBuilder(std::int64_t packageSize);
    void restart();
    // Free data space of the package under construction (a new one after a ready package).
    std::uint8_t* getFreeSpace(std::int64_t& freeBytes);
    // Without checksum the package's CRC is not computed (for a run that only counts bytes).
    void commit(std::int64_t count, Continuation continuation, bool checksum = true);
    bool isReady() const { return m_ready; }
    const std::uint8_t* getPackage(std::int64_t& length) const;

private:
    std::int64_t m_packageSize;
    std::vector<std::uint8_t> m_buffer;
    std::int64_t m_fill = 0;
    bool m_ready = false;
    bool m_last = false;
};

}  // namespace zubarc
