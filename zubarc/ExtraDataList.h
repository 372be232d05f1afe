#pragma once
// CExtraDataList: ordered tagged blocks (kind, sub-kind, bytes) carried by archive headers,
// item records and encryption headers. Serialised as a count and per entry kind, sub-kind,
// length and data. Plain value; not thread-safe.

#include "zubarc/Bytes.h"

#include <cstdint>
#include <vector>

namespace zubarc {

class CChunkReader;

struct ExtraDataEntry {
    ChunkId kind = 0;
    ChunkId subKind = 0;
    std::vector<std::uint8_t> data;
};

class CExtraDataList {
public:
    void add(ExtraDataEntry entry) { m_entries.push_back(std::move(entry)); }
    void assign(const CExtraDataList& other) { m_entries = other.m_entries; }
    void clear() { m_entries.clear(); }
    std::int64_t serializedSize() const;
    int write(std::uint8_t* buffer) const;
    // Replaces the contents; a block that claims more bytes than the chunk holds is corrupt.
    void read(CChunkReader& reader);
    const std::vector<ExtraDataEntry>& entries() const { return m_entries; }
    const ExtraDataEntry* find(ChunkId kind, ChunkId subKind) const;

private:
    std::vector<ExtraDataEntry> m_entries;
};

}  // namespace zubarc
