/*
 * Checks how format probing walks its combinations and how PortAudio codes turn into texts,
 * without opening any audio hardware. Lambdas take the place of the device's answer, so a test
 * decides which combination of channels, bits and rate is accepted. The resulting lists are turned
 * into strings by one helper and compared in order, because the order of probing is part of what
 * is checked. The second test covers error messages, host kinds and the device description line.
 */
#include <gtest/gtest.h>

#include <portaudio.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/media/win32/AudioFormatHelper.h"
#include "vanto/media/win32/PortaudioException.h"
#include "vanto/media/win32/Win32AudioDevice.h"

namespace vanto::media::win32 {
namespace {

std::vector<std::string> texts(const IArray& formats) {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < formats.getCount(); ++i) {
        result.push_back(strictCast<CAudioFormat>(formats.get(i))->toString().toStdString());
    }
    return result;
}

TEST(AudioFormatHelper, ProbesChannelsThenSizesThenRates) {
    // A device that takes only 44100 Hz, 16 bits, stereo.
    const P<IArray> cd = CAudioFormatHelper::collectFormats(
        6, [](std::int32_t channels, std::int32_t bits, double rate) {
            return channels == 2 && bits == 16 && rate == 44100;
        });
    // Up to six channels are tried, yet a refused combination leaves no entry, so exactly one
    // format remains.
    EXPECT_EQ(texts(*cd), std::vector<std::string>{"Sample Rate: 44100 Channel: 2 Bits: 16"});

    int calls = 0;
    const P<IArray> all =
        CAudioFormatHelper::collectFormats(2, [&](std::int32_t, std::int32_t, double) {
            ++calls;
            return true;
        });
    // 2 channel counts, 4 sample sizes and 13 rates make 104 probes, one for each combination.
    EXPECT_EQ(calls, 2 * 4 * 13);
    const std::vector<std::string> order = texts(*all);
    EXPECT_EQ(order.front(), "Sample Rate: 8000 Channel: 1 Bits: 8");
    // The rate changes fastest: indexes 0 to 12 are the 13 rates at 8 bits, and index 13 starts
    // over at 8000 Hz with the next size.
    EXPECT_EQ(order[12], "Sample Rate: 192000 Channel: 1 Bits: 8");
    EXPECT_EQ(order[13], "Sample Rate: 8000 Channel: 1 Bits: 16");
    EXPECT_EQ(order.back(), "Sample Rate: 192000 Channel: 2 Bits: 32");
    // Zero channels gives an empty list, not a null one.
    EXPECT_EQ(CAudioFormatHelper::collectFormats(0, [](auto...) { return true; })->getCount(), 0);
}

TEST(AudioFormatHelper, ErrorTextsAndHostKinds) {
    EXPECT_EQ(CPortaudioException(paInvalidDevice).getMessage().toStdString(),
              "Invalid device (-9996)");
    EXPECT_EQ(CPortaudioException(paInvalidDevice).getTitle().toStdString(), "");
    EXPECT_EQ(mediaApiOfHostType(paALSA), 3);
    EXPECT_EQ(mediaApiOfHostType(paJACK), 4);
    EXPECT_EQ(mediaApiOfHostType(paOSS), -1);
    EXPECT_EQ(mediaApiText(3).toStdString(), "ALSA");
    EXPECT_EQ(mediaApiText(4).toStdString(), "JACK");
    EXPECT_EQ(mediaApiText(0).toStdString(), "MMSystem");
    EXPECT_EQ(mediaApiText(7).toStdString(), "UNKNOWN");
    EXPECT_EQ(describeDevice(2, String("twplay"), 2, 3, true).toStdString(),
              "ID: 2 - twplay (Max. channels: 2 API: ALSA) [DEFAULT]");
    EXPECT_EQ(portaudioSampleFormat(12), 0u);
}

}  // namespace
}  // namespace vanto::media::win32
