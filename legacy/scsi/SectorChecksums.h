#pragma once
// The checksum primitives of CD-ROM sectors (ECMA-130): the EDC and the Reed-Solomon parity
// pairs of the P and Q codes; and the raw sectors built from them for raw writing.

#include <cstdint>

struct TrackRecord;

// The 32-bit EDC, least significant bit first, from 0, without a final inversion.
uint32_t ComputeEdc(const uint8_t* data, int32_t length);
// One parity pair over count bytes at offset, offset + step, ...: high byte first parity
// byte, low byte the second. size is not used (the vector never leaves the data).
uint16_t ComputeParity(const uint8_t* data, int32_t size, int32_t offset, int32_t count,
                       int32_t step);
// The same, an index reaching size wrapping around by size (the Q diagonals over 2236 bytes).
uint16_t ComputeParityWrapped(const uint8_t* data, int32_t size, int32_t offset, int32_t count,
                              int32_t step);

// Fills the 2352 bytes of a raw sector of the track at the address, its user data already in
// place (mode 1 and form 1 at 16/24, form 2 at 24 with its sub-header at 16): sync, header and
// error codes of mode 1 (track mode 1), of form 1 or form 2 by the sub-header's form bit
// (track mode 3) or sync and header only (track mode 2). Audio sectors stay as they are.
void BuildRawSector(const TrackRecord& track, int32_t address, uint8_t* sector);
// A raw sector as a drive takes it for raw disc-at-once: BuildRawSector, then scrambled
// (audio stays as it is).
void EncodeSector(const TrackRecord& track, int32_t address, uint8_t* sector);
