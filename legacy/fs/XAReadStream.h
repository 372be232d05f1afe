#pragma once
// CD-XA mode 2 sectors over a stream of plain user data: every sector is an 8-byte
// subheader, the user data (2048 bytes in form 1, 2324 in form 2) and zeros where the drive
// puts the error codes, 2336 bytes in all.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CXABaseReadStream : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    static constexpr uint32_t kSectorSize = 2336;
    static constexpr uint32_t kSubheaderSize = 8;
    static constexpr uint32_t kForm1Payload = 2048;
    static constexpr uint32_t kForm2Payload = 2324;

    // Attribute bits: what the subheader's submode says.
    enum Attribute : int32_t {
        kForm2 = 0x002,
        kEndOfRecordOnLast = 0x004,
        kNoEndOfFileOnLast = 0x008,
        kVideo = 0x010,
        kAudio = 0x020,
        kTrigger = 0x040,
        kRealTime = 0x080,
        kData = 0x100,
    };
    // Directories and path tables; volume descriptors.
    static constexpr int32_t kDirectoryAttributes = 0x104;
    static constexpr int32_t kDescriptorAttributes = 0x10C;

    // Keeps a reference to inner; the stream starts rewound.
    CXABaseReadStream(vorx::IReadStream* inner, int32_t attributes, uint8_t fileNumber);

    // Also answers the base read-stream id.
    bool QueryInterface(int32_t id, void** out) override;

    // Bytes produced; 0 once the inner stream ran short or failed.
    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override;
    uint64_t GetPosition() override { return position_; }
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    // Whole sectors for the inner data.
    uint64_t GetSize() override;
    bool Rewind() override;

protected:
    ~CXABaseReadStream() override = default;

    virtual uint64_t GetInnerSize();
    // Subheader bytes from offset on; the last sector's copy carries its end flags.
    virtual uint32_t ReadSubheader(uint8_t* buffer, uint32_t offset, uint32_t length);
    virtual uint32_t ReadZeros(uint8_t* buffer, uint32_t length);
    virtual uint32_t ReadData(uint8_t* buffer, uint32_t length);
    virtual uint32_t SkipSubheader(uint32_t offset, uint32_t length);
    virtual uint32_t SkipZeros(uint32_t length);
    // 0 when the inner skip fails.
    virtual uint32_t SkipData(uint32_t length);

private:
    enum class Step { Subheader, Zeros, Data };
    // What the byte at position_ is and how many bytes of that kind follow in its sector.
    Step nextStep(uint32_t& run);
    bool isLastSector();

    vorx::Ref<vorx::IReadStream> inner_;
    uint8_t subheader_[kSubheaderSize];
    int32_t attributes_;
    uint64_t position_ = 0;
    bool failed_ = false;
    uint32_t payload_;
};

// The stream the builders make.
class CXAReadStream : public CXABaseReadStream {
public:
    using CXABaseReadStream::CXABaseReadStream;

protected:
    ~CXAReadStream() override = default;
};
