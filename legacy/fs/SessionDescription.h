#pragma once
// The multisession description: where the file-system structures of every session of a disc
// lie, kept in a small chunk file (magic "ZUB--DIF") that each session carries, and the data
// preparer text that tells where that file is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

// The sessions already on the medium, as a multisession build sees them.
class IPreviousSessionDescription : public vorx::IInterface {
public:
    virtual int32_t GetAreaCount() = 0;
    virtual uint32_t GetAreaStart(int32_t index) = 0;
    virtual int64_t GetAreaSectorCount(int32_t index, vorx::IMessageSink* sink) = 0;
    // Areas of kind 1, 3 or 5 need no reservation in a new layout.
    virtual int32_t GetAreaKind(int32_t index) = 0;
    // Volume descriptors to copy into the new session when the description has none.
    virtual const uint8_t* GetDescriptorData() = 0;
    virtual int32_t GetDescriptorDataLength() = 0;
    virtual int64_t GetUdfLocation() = 0;
    // The previous session's description file with a reference for the caller, or none.
    virtual vorx::IReadStream* GetDescriptionStream() = 0;
    virtual int64_t GetDescriptionLocation() = 0;
};

// Sector numbers of one session's structures; 0 or less: not recorded.
struct SSessionEntry {
    int64_t isoLocation = 0;
    int64_t udfLocation = 0;
    int64_t difLocation = 0;

    friend bool operator==(const SSessionEntry&, const SSessionEntry&) = default;
};

class CSessionDescription {
public:
    static constexpr char kMagic[] = "ZUB--DIF";

    // The sessions that previous's description file lists (its last entry's file location
    // filled from previous when missing); one entry from previous itself when it has no
    // readable description file.
    static CSessionDescription FromPreviousSession(IPreviousSessionDescription* previous);

    // Index of a new entry with no locations, at the end.
    size_t AddSession();
    size_t GetSessionCount() const { return entries_.size(); }
    // Out-of-range indexes read as an empty entry and are not written.
    const SSessionEntry& GetEntry(size_t index) const;
    int64_t GetIsoLocation(size_t index) const { return GetEntry(index).isoLocation; }
    void SetIsoLocation(size_t index, int64_t location);
    void SetUdfLocation(size_t index, int64_t location);
    void Clear() { entries_.clear(); }

    // The description file as a read stream made by manager (a reference for the caller), or
    // none when it cannot be written.
    vorx::IReadStream* MakeStream(vorx::IManager* manager) const;
    // Appends the entries of the description file in stream; false when the stream holds
    // none (wrong magic, no version chunk, a newer version, a damaged file). Entries read
    // before damage was found stay.
    bool ReadStream(vorx::IReadStream* stream);

private:
    std::vector<SSessionEntry> entries_;
};

// The data preparer text that publishes the description file: "ZUB-" and then key, value
// and "-" for each field.
class CIdentifierText {
public:
    // Replaces the value of an existing key, else appends the field.
    void SetField(const std::string& key, const std::string& value);
    // Sets the field "DIF" to the low 32 bits of location in uppercase hexadecimal and copies
    // the text with its terminating 0 into destination, which holds capacity bytes; false
    // (and nothing copied) when it does not fit.
    bool MakeDescriptionTag(char* destination, size_t capacity, int64_t location);
    const std::string& GetText() const { return text_; }

private:
    std::string text_;
    std::vector<std::pair<std::string, std::string>> fields_;
};
