#pragma once
// A sound stream that runs another stream's sound through the suite's equalizer.

#include <atomic>
#include <cstdint>

#include "kelvad/engine/audio/EqualizerData.h"
#include "sonmarek/Equalizer.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"
#include "vorx/SoundStream.h"

// Reads 16-bit PCM from its source and filters it with the preset of its settings; without
// settings the sound passes unchanged. Offers ids 0, 12, 190, 10000 and 10004; made with a
// count of 1 for its creator, keeps a reference to the source and to the settings.
//
// The source's format comes from its sound-stream interface (a plain read stream is taken as
// CD audio). A missing source or a format the equalizer cannot take leave the stream not
// ready: it delivers nothing, its size is 0 and it is at its end at once, an empty track.
//
// Reading hands out whole frames filtered; a read that asks for part of a frame gets the
// filtered first bytes and the rest comes first with the next read, so any read sizes give
// the same sound. Rewind and Skip start the filters afresh. A source that ends inside a frame
// hands its last bytes through unfiltered.
//
// Threads: the preview thread reads while the GUI thread changes the settings; one lock
// serialises reading, skipping, rewinding and the settings. The count is interlocked.
class CEqualizerFilterSoundStream final : public vorx::IEqualizerFilterSoundStream {
public:
    CEqualizerFilterSoundStream(vorx::IReadStream* source, CEqualizerData* settings);

    int32_t AddRef() override;
    // 1 while references remain, 0 once the stream is destroyed.
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override;
    uint64_t GetPosition() override;
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override;
    bool Rewind() override;
    bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) override;

    // Settings with a preset outside 0 ... 18 are kept but leave the equalizer's preset as it
    // was.
    void SetEqualizerData(CEqualizerData* settings) override;
    CEqualizerData* GetEqualizerData() override;

private:
    ~CEqualizerFilterSoundStream() override = default;
    uint32_t readLocked(unsigned char* buffer, uint32_t length);
    // Reads from the source until length bytes are there or it gives no more.
    uint32_t readFromSource(unsigned char* buffer, uint32_t length);
    uint32_t pendingBytes() const { return m_pendingSize - m_pendingOffset; }
    void restart();

    std::atomic<int32_t> m_count{1};
    bool m_notReady = true;
    CEqualizer m_equalizer;
    vorx::Ref<vorx::IReadStream> m_source;
    int32_t m_sampleRate = 44100;
    int32_t m_channels = 2;
    int32_t m_bitsPerSample = 16;
    uint32_t m_frameBytes = 4;
    vanto::P<CEqualizerData> m_settings;
    vanto::P<vanto::IMutex> m_mutex;
    bool m_failed = false;
    // A frame filtered but handed out only in part.
    unsigned char m_pending[4] = {};
    uint32_t m_pendingSize = 0;
    uint32_t m_pendingOffset = 0;
};
