#pragma once
// Conversion of 16-bit PCM between sample rates (linear interpolation) and between mono and
// stereo, block by block.

#include <cstdint>

// A plain value owned by its caller; it allocates nothing and is used by one thread.
//
// Frames are one signed 16-bit sample per channel, interleaved for stereo. The caller hands
// in a block with SetInput and the room for the result with SetOutput, then calls Convert as
// long as input and room remain. The position between two input frames carries over from one
// block to the next; when an output frame falls between a block's last frame and the next
// block's first, that last frame is kept until the next block comes, so a stream converted in
// blocks of any size gives the same samples as in one piece. Init restarts a stream.
class PcmConverter {
public:
    // Rates a side may have, in Hz: CD audio is the highest this converter is made for.
    static constexpr int32_t kMinRate = 100;
    static constexpr int32_t kMaxRate = 44100;

    PcmConverter() { Init(); }

    // 44,100 Hz stereo on both sides, no input, no room, no position.
    void Init();
    // False (the rate stays as it was) outside kMinRate ... kMaxRate.
    bool SetSourceRate(int32_t hz);
    bool SetTargetRate(int32_t hz);
    // Only 1 and 2 are accepted.
    bool SetSourceChannels(int32_t channels);
    bool SetTargetChannels(int32_t channels);
    // The next block of input, frames of the source's channels.
    void SetInput(const int16_t* samples, uint32_t frames);
    // Room for output, in frames of the target's channels.
    void SetOutput(int16_t* samples, uint32_t frames);

    // Converts as much as input and room allow. consumed gets the input frames taken (also
    // those kept for the next block), produced the output frames written; either may be none.
    void Convert(uint32_t* consumed, uint32_t* produced);

    uint32_t InputFramesRemaining() const { return m_inputFrames; }
    uint32_t OutputFramesRemaining() const { return m_outputFrames; }

private:
    void copyFrames(uint32_t& consumed, uint32_t& produced);
    void resample(uint32_t& consumed, uint32_t& produced);
    // Input frame i counted from the current one (the kept frame first when there is one).
    const int16_t* frameAt(uint32_t i) const;
    // Drops n frames from the front of the input (the kept frame first).
    void advance(uint32_t n, uint32_t& consumed);
    void writeFrame(int32_t left, int32_t right);

    int32_t m_sourceRate = kMaxRate;
    int32_t m_sourceChannels = 2;
    const int16_t* m_input = nullptr;
    uint32_t m_inputFrames = 0;
    int32_t m_targetRate = kMaxRate;
    int32_t m_targetChannels = 2;
    int16_t* m_output = nullptr;
    uint32_t m_outputFrames = 0;
    // 16.16 fixed point: whole frames still to skip, and the fraction between the current
    // input frame and the next.
    uint32_t m_position = 0;
    // The last frame of the previous block while an output frame waits for the next block.
    int16_t m_kept[2] = {0, 0};
    bool m_hasKept = false;
};
