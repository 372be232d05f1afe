#pragma once
// Converts interleaved signed 16-bit PCM between sample rates and between one and two
// channels: linear interpolation in 16.16 fixed point, stereo to mono averages the two
// channels, mono to stereo copies the one. The same rate on both sides passes the frames
// through unchanged (only the channels are converted). The position between blocks is kept,
// so a stream converted block by block gives the same frames as one converted at once. One
// thread at a time.

#include <cstdint>

class CSimpleResampler {
public:
    CSimpleResampler() { Init(); }

    // 44100 Hz and two channels on both sides, no position kept.
    void Init();
    // 100 ... 44100 Hz; other values keep the rate.
    void SetInputRate(std::int32_t hz);
    // 100 ... 44099 Hz (44100 passes through); other values keep the rate.
    void SetOutputRate(std::int32_t hz);
    // 1 or 2; other values keep the count.
    void SetInputChannels(std::int32_t channels);
    void SetOutputChannels(std::int32_t channels);
    void SetInput(const std::int16_t* data, std::int32_t frames);
    void SetOutput(std::int16_t* data, std::int32_t capacityFrames);

    struct SResult {
        std::int32_t consumed = 0;
        std::int32_t produced = 0;
    };
    // Converts what the input holds as far as the output takes it.
    SResult Convert();

private:
    // The frame at the index of the input, -1 the last frame of the previous block, as
    // stereo.
    void FrameAt(std::int32_t index, std::int32_t& left, std::int32_t& right) const;
    void Put(std::int32_t frame, std::int32_t left, std::int32_t right);

    std::int32_t m_inRate = 44100;
    std::int32_t m_outRate = 44100;
    std::int32_t m_inChannels = 2;
    std::int32_t m_outChannels = 2;
    const std::int16_t* m_input = nullptr;
    std::int32_t m_inputFrames = 0;
    std::int16_t* m_output = nullptr;
    std::int32_t m_outputCapacity = 0;
    // The next output's position in 16.16 frames from the start of the current input; -65536
    // and above lie between the previous block's last frame and the first.
    std::int64_t m_position = 0;
    bool m_hasLast = false;
    std::int32_t m_lastLeft = 0;
    std::int32_t m_lastRight = 0;
};
