/*
 * Computes the error codes of CD sectors and writes them in place into raw sectors. The order of
 * steps matters, since later codes cover earlier results: header first, then EDC, then P parity,
 * then Q parity, and scrambling last. A table built at compile time drives both parity codes,
 * which differ in where their bytes lie and whether the index wraps.
 */
#include "legacy/scsi/SectorChecksums.h"

#include <array>
#include <cstring>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/DiscLayout.h"

namespace {

// The P and Q codes cover bytes 12-2247: 1032 data words, then the P parity.
constexpr int32_t kEccStart = 12;
constexpr int32_t kEccArea = 2236;
constexpr int32_t kPColumns = 86, kPLength = 24, kPStep = 86;
constexpr int32_t kQRows = 52, kQLength = 43, kQStep = 88;
constexpr int32_t kPParity = 2076 - kEccStart;
constexpr int32_t kQParity = 2248 - kEccStart;

// x times i in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr uint8_t timesX(uint32_t i) {
    // When bit 7 is set, the shift carries into bit 8 and the XOR removes it: 0x80 gives 0x100 ^
    // 0x11D = 0x1D.
    return static_cast<uint8_t>(i & 0x80 ? (i << 1) ^ 0x11D : i << 1);
}

constexpr std::array<uint16_t, 256> makeParityTable() {
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t twice = timesX(i);
        // The high byte is 3 times i and the low byte 2 times i in the field: entry 1 is 0x0302,
        // entry 0x80 is 0x9D1D.
        table[i] = static_cast<uint16_t>(((i ^ twice) << 8) + twice);
    }
    return table;
}
constexpr auto kParityTable = makeParityTable();

template <bool Wrap>
uint16_t parityOf(const uint8_t* data, int32_t size, int32_t offset, int32_t count, int32_t step) {
    uint16_t reg = 0;
    int32_t index = offset;
    for (int32_t i = 0; i < count; ++i) {
        if constexpr (Wrap) {
            // Row 0 steps 0, 88, ... 2200, and then 2288 becomes 52.
            while (index >= size) {
                index -= size;
            }
        }
        // One division step: the byte leaving at the top, XORed with the data, picks the multiple
        // to add. Data 1, 0 gives 0x0302, then 0x0200 ^ 0x0506 = 0x0706.
        reg = static_cast<uint16_t>(((reg & 0xFF) << 8) ^ kParityTable[(reg >> 8) ^ data[index]]);
        index += step;
    }
    return reg;
}

// P parity of the 86 columns, then Q parity of the 52 diagonals (which cover P).
void writeEcc(uint8_t* sector) {
    uint8_t* area = sector + kEccStart;
    for (int32_t column = 0; column < kPColumns; ++column) {
        const uint16_t pair = ComputeParity(area, kEccArea, column, kPLength, kPStep);
        area[kPParity + column] = static_cast<uint8_t>(pair >> 8);
        area[kPParity + column + kPColumns] = static_cast<uint8_t>(pair);
    }
    for (int32_t row = 0; row < kQRows; ++row) {
        // Two rows share each 86-byte line, one starting on its even byte and one on its odd: row
        // 51 starts at 25 * 86 + 1 = 2151.
        const int32_t offset = (row >> 1) * kPColumns + (row & 1);
        const uint16_t pair = ComputeParityWrapped(area, kEccArea, offset, kQLength, kQStep);
        area[kQParity + row] = static_cast<uint8_t>(pair >> 8);
        area[kQParity + row + kQRows] = static_cast<uint8_t>(pair);
    }
}

void putEdc(uint8_t* at, uint32_t edc) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(edc >> (8 * i));
    }
}

}  // namespace

uint32_t ComputeEdc(const uint8_t* data, int32_t length) {
    // A negative length cast to size_t would become huge, so it yields 0 here.
    return length > 0 ? sectorEdc(data, static_cast<size_t>(length)) : 0;
}

uint16_t ComputeParity(const uint8_t* data, int32_t size, int32_t offset, int32_t count,
                       int32_t step) {
    return parityOf<false>(data, size, offset, count, step);
}

uint16_t ComputeParityWrapped(const uint8_t* data, int32_t size, int32_t offset, int32_t count,
                              int32_t step) {
    return parityOf<true>(data, size, offset, count, step);
}

void BuildRawSector(const TrackRecord& track, int32_t address, uint8_t* sector) {
    if (track.isAudio()) {
        return;
    }
    const uint8_t mode = track.mode == kTrackMode1 ? 1 : track.mode == kTrackModeUnset ? 0 : 2;
    writeSectorHeader(sector, address, mode);
    if (track.mode == kTrackMode1) {
        putEdc(sector + 2064, ComputeEdc(sector, 2064));
        // P parity covers these eight bytes, so they must be zero before writeEcc.
        std::memset(sector + 2068, 0, 8);
        writeEcc(sector);
    } else if (track.mode == kTrackModeXa && (sector[18] & 0x20) != 0) {
        putEdc(sector + 2348, ComputeEdc(sector + 16, 2332));
    } else if (track.mode == kTrackModeXa) {
        putEdc(sector + 2072, ComputeEdc(sector + 16, 2056));
        uint8_t header[4];
        std::memcpy(header, sector + 12, 4);
        // Form 1 parity is computed with a zero header, so it does not depend on the address; the
        // real header goes back afterwards.
        std::memset(sector + 12, 0, 4);
        writeEcc(sector);
        std::memcpy(sector + 12, header, 4);
    }
}

void EncodeSector(const TrackRecord& track, int32_t address, uint8_t* sector) {
    if (track.isAudio()) {
        return;
    }
    BuildRawSector(track, address, sector);
    scrambleSector(sector);
}
