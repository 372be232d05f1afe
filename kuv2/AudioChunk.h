#pragma once

#include <cstdint>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace kuv2::audio {

// A piece of PCM audio: a start time and the bytes. The chunk does not carry its sample
// format; the source or format that produces or consumes it does, the same for every chunk of
// a stream. PCM layout: frames interleaved channel after channel; 1 byte per sample is
// unsigned (128 silence), 2, 3 and 4 bytes signed little-endian integers. Channel order by
// count: 1 mono; 2 L R; 3 L R C; 4 L R Ls Rs; 5 L R C Ls Rs; 6 L R C LFE Ls Rs; 8 the six then
// two further surrounds. A chunk may be passed between threads once built; no lock.
class IAudioChunk : public virtual vanto::IBase, public virtual vanto::ISerializable {
public:
    // Start time of the first frame, in seconds.
    virtual double getTime() = 0;
    virtual std::uint8_t* getData() = 0;
    virtual std::int32_t getSize() = 0;
    virtual vanto::P<vanto::IMemoryBlock> getMemoryBlock() = 0;
};

// A chunk over a shared block (never copied). Serialised form: the time (double) and the
// block's own form; reading lets the existing block read itself.
class CAudioChunk : public IAudioChunk, public vanto::CObject {
public:
    // A null block stands for an empty chunk.
    CAudioChunk(double time, const vanto::P<vanto::IMemoryBlock>& block);

    double getTime() override { return m_time; }
    std::uint8_t* getData() override;
    std::int32_t getSize() override;
    vanto::P<vanto::IMemoryBlock> getMemoryBlock() override { return m_block; }

    void serialize(vanto::IDataOutStream& out) const override;
    bool deserialize(vanto::IDataInStream& in) override;

private:
    double m_time;
    vanto::P<vanto::IMemoryBlock> m_block;
};

// A new CAudioChunk as its interface.
vanto::P<IAudioChunk> newAudioChunk(double time, const vanto::P<vanto::IMemoryBlock>& block);

// The form in which a chunk crosses to and from the child process: a bool "present", then the
// time (double), the byte count n (32-bit) and the n bytes, raw. The sending side wraps the
// chunk to send; the receiving side wraps none and reads into a block of its memory manager.
// The four chunk operations forward to the held chunk (neutral values when none is held).
class CAudioChunkRemote : public IAudioChunk, public vanto::CObject {
public:
    CAudioChunkRemote(const vanto::P<IAudioChunk>& chunk,
                      const vanto::P<vanto::IMemoryManager>& memoryManager);

    // The chunk held: the one sent, or the one last read; empty when none.
    vanto::P<IAudioChunk> getChunk() const { return m_chunk; }

    double getTime() override;
    std::uint8_t* getData() override;
    std::int32_t getSize() override;
    vanto::P<vanto::IMemoryBlock> getMemoryBlock() override;

    void serialize(vanto::IDataOutStream& out) const override;
    // A negative byte count raises CKUVError before anything is allocated; a count larger
    // than the stream still holds raises the stream's end-of-stream error.
    bool deserialize(vanto::IDataInStream& in) override;

private:
    vanto::P<IAudioChunk> m_chunk;
    vanto::P<vanto::IMemoryManager> m_memoryManager;
};

}  // namespace kuv2::audio
