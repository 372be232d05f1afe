#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/media/AudioFormat.h"
#include "vanto/media/AudioSamples.h"

namespace vanto::media {
namespace {

TEST(AudioFormat, TextAndSampleSize) {
    const CAudioFormat format(44100, 24, 6);
    EXPECT_EQ(format.toString().toStdString(), "Sample Rate: 44100 Channel: 6 Bits: 24");
    EXPECT_EQ(format.getBytesPerSample(), 3);
}

P<IArray> formatList(std::initializer_list<CAudioFormat*> formats) {
    const P<IArray> list = CArray::create(10);
    for (CAudioFormat* format : formats) {
        list->add(format);
        format->release();
    }
    return list;
}

TEST(AudioFormat, ClosestFormatMustBeAsCloseInEveryRespect) {
    auto* cd = new CAudioFormat(48000, 16, 2);
    auto* rateOnly = new CAudioFormat(44100, 8, 2);
    const P<IArray> list = formatList({cd, rateOnly});
    // Closer in rate but farther in size: the first stays.
    EXPECT_EQ(findClosestFormat(*list, 44100, 2, 2).get(), cd);

    auto* first = new CAudioFormat(44100, 16, 2);
    auto* second = new CAudioFormat(44100, 16, 2);
    const P<IArray> equal = formatList({first, second});
    EXPECT_EQ(findClosestFormat(*equal, 44100, 2, 2).get(), second);
    EXPECT_EQ(findClosestFormat(*CArray::create(1), 44100, 2, 2), nullptr);
}

template <class Sample>
std::vector<Sample> scaled(std::vector<Sample> samples, double factor) {
    scaleSamples(samples.data(), static_cast<std::int32_t>(samples.size() * sizeof(Sample)),
                 sizeof(Sample), factor);
    return samples;
}

TEST(AudioSamples, VolumeScalesTruncatesAndClips) {
    EXPECT_EQ(scaled<std::int16_t>({1000, -1001, 32767, -32768}, 0.5),
              (std::vector<std::int16_t>{500, -500, 16383, -16384}));
    // Above 1 a loud sample stays at the limit instead of wrapping around.
    EXPECT_EQ(scaled<std::int16_t>({20000, -20000, 100}, 2.0),
              (std::vector<std::int16_t>{32767, -32768, 200}));
    EXPECT_EQ(scaled<std::int8_t>({100, -100, 3}, 2.0), (std::vector<std::int8_t>{127, -128, 6}));
    EXPECT_EQ(scaled<std::int32_t>({2000000000, -5}, 1.5),
              (std::vector<std::int32_t>{2147483647, -7}));

    // 3-byte samples stay; a trailing part of a sample is not touched.
    std::vector<std::uint8_t> packed = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    scaleSamples(packed.data(), 6, 3, 0.5);
    EXPECT_EQ(packed, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
    std::vector<std::int16_t> partial = {1000, 1000};
    scaleSamples(partial.data(), 3, 2, 0.5);
    EXPECT_EQ(partial, (std::vector<std::int16_t>{500, 1000}));
}

TEST(AudioSamples, LevelsComeFromTheFirstFrame) {
    const std::int16_t stereo[] = {-16384, 32767, 0, 0};
    const P<CVolumeInfo> two = levelsOf(stereo, sizeof stereo, 2, 2);
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->getFirstLevel(), 16384.0 / 32767.0, 1e-9);
    EXPECT_DOUBLE_EQ(two->getSecondLevel(), 1.0);
    EXPECT_EQ(two->getChannels(), 2);

    const std::int8_t mono[] = {-127, 5};
    const P<CVolumeInfo> one = levelsOf(mono, sizeof mono, 1, 1);
    ASSERT_TRUE(one);
    EXPECT_DOUBLE_EQ(one->getFirstLevel(), 1.0);
    EXPECT_DOUBLE_EQ(one->getSecondLevel(), 1.0);

    const std::uint8_t deep[12] = {0xFF, 0xFF, 0x7F};
    const P<CVolumeInfo> packed = levelsOf(deep, sizeof deep, 3, 2);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->getFirstLevel(), 0.0);

    const std::int16_t six[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(levelsOf(six, sizeof six, 2, 6));
}

}  // namespace
}  // namespace vanto::media
