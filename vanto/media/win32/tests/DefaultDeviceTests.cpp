/*
 * Checks which device lastDefaultDevice picks from a list. A fake output device reports a chosen
 * default flag and either the formats of the null device or an empty list. The tests vary these
 * two answers and the order in the list: a device counts only if it is marked default and has a
 * format, and the last such device is the result.
 */
#include <gtest/gtest.h>

#include "vanto/core/Array.h"
#include "vanto/media/NullAudioOutDevice.h"
#include "vanto/media/win32/System.h"

namespace vanto::media::win32 {
namespace {

// A device whose default flag and formats the test sets.
class CFakeDevice : public CNullAudioOutDevice {
public:
    CFakeDevice(bool isDefault, bool hasFormats)
        : CNullAudioOutDevice(44100, 2, 2), m_default(isDefault), m_formats(hasFormats) {}
    bool isDefault() override { return m_default; }
    P<IArray> getSupportedFormats() override {
        return m_formats ? CNullAudioOutDevice::getSupportedFormats() : CArray::create(1);
    }

private:
    const bool m_default;
    const bool m_formats;
};

TEST(DefaultDevice, TheLastDefaultThatTakesAFormatWins) {
    const auto plain = newObject<CFakeDevice>(false, true);
    const auto first = newObject<CFakeDevice>(true, true);
    const auto second = newObject<CFakeDevice>(true, true);
    const auto mute = newObject<CFakeDevice>(true, false);
    const P<IArray> devices = CArray::create(4);
    // The order matters: the mute device comes last and is marked default, so picking second shows
    // that a device without formats is passed over.
    for (CFakeDevice* device : {plain.get(), first.get(), second.get(), mute.get()}) {
        devices->add(static_cast<IAudioOutDevice*>(device));
    }
    // Both sides are IAudioDevice pointers, so the comparison is of identity, not of equal
    // settings.
    EXPECT_EQ(lastDefaultDevice(*devices).get(), static_cast<IAudioDevice*>(second.get()));

    const P<IArray> none = CArray::create(2);
    none->add(static_cast<IAudioOutDevice*>(plain.get()));
    none->add(static_cast<IAudioOutDevice*>(mute.get()));
    // One device has formats but no default flag, the other the flag but no formats; neither alone
    // is enough, so the result is null.
    EXPECT_FALSE(lastDefaultDevice(*none));
}

}  // namespace
}  // namespace vanto::media::win32
