#pragma once
// The rate and channel conversion of the CD-audio filter: 16-bit PCM through the media
// framework's sample-rate converter into an output queue.

#include <cstdint>

#include "kuv2/SampleRateConverter.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/data/BufferedIOStream.h"

// Converts interleaved 16-bit input frames at one rate and channel count into output frames at
// another. Convert takes all waiting input at once (while the queue holds less than
// kQueueLimit bytes) and fills the output from the queue; CountOutput only counts the output
// frames that input would give, by the 16.16 fixed-point rate ratio, the position carried
// from call to call. The sample-rate converter is made on first need and dropped when a rate
// or channel count changes.
//
// Input counts: 1 or 2, or more when the framework has a rule that mixes them down to the
// output's count (5.1 to stereo, for example). One thread at a time.
class CIrrSoundConverter {
public:
    static constexpr int64_t kQueueLimit = 5000000;

    // Chunks come from memoryManager; without one, from a manager of the converter's own.
    explicit CIrrSoundConverter(vanto::P<vanto::IMemoryManager> memoryManager = {});
    virtual ~CIrrSoundConverter() = default;

    bool SetInputChannels(uint32_t channels);
    bool SetInputRate(uint32_t hz);  // 100 ... 96000
    bool SetOutputChannels(uint32_t channels);
    bool SetOutputRate(uint32_t hz);  // 100 ... 44100
    void SetInput(const int16_t* samples, uint32_t frames);
    // Of the input set, only the first frames are sound: the sound ends there and the rest is
    // padding. Convert then ends the sound exactly (what the sample-rate converter holds goes
    // to the queue) and takes the padding as consumed without output.
    void MarkEnd(uint32_t frames);
    void SetOutput(int16_t* samples, uint32_t frames);

    // Both raise nothing; a failing sample-rate converter counts as no output.
    void Convert(uint32_t& consumed, uint32_t& produced);
    void CountOutput(uint32_t& consumed, uint32_t& produced);
    // A new sound: the converter, the counting position and the queued output are dropped.
    void Reset();

    // Converted bytes not yet handed out.
    int64_t QueuedBytes() const { return m_queue->getSize(); }

private:
    // Converts frames of the input into the queue; with finish, ends the sound after them.
    void convertInto(const int16_t* samples, uint32_t frames, bool finish);

    uint32_t m_inputRate = 44100;
    uint32_t m_inputChannels = 2;
    const int16_t* m_input = nullptr;
    uint32_t m_inputFrames = 0;
    uint32_t m_outputRate = 44100;
    uint32_t m_outputChannels = 2;
    int16_t* m_output = nullptr;
    uint32_t m_outputCapacity = 0;
    uint32_t m_skipPosition = 0;
    bool m_endMarked = false;
    uint32_t m_soundFrames = 0;
    vanto::P<kuv2::samplerateconverter::CSampleRateConverter> m_converter;
    vanto::P<vanto::IMemoryManager> m_memoryManager;
    vanto::P<vanto::CBufferedIOStream> m_queue;
};
