/*
 * Checks CSonmarekHandler built without arguments, where it must hand out working objects, and
 * built over a library that offers a single symbol. The first case drives an equalizer and an
 * analyser and compares the gain conversion with known numbers. The second counts symbol lookups
 * and expects CKUVError for a name that the library lacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kuv2/KUVError.h"
#include "kuv2/SonmarekHandler.h"
#include "sonmarek/Sonmarek.h"

namespace {

using sonmarekhandler::CSonmarekHandler;

// A library object that has only the equalizer and counts the names asked for.
class CEqualizerOnlyLibrary final : public vanto::CObject, public vanto::IDynamicLibrary {
public:
    void* getSymbol(const vanto::String& name) const override {
        ++lookups;
        return name == "createEqualizer" ? reinterpret_cast<void*>(&sonmarek::createEqualizer)
                                         : nullptr;
    }
    bool isLoaded() const override { return true; }
    // Mutable because getSymbol is const and still has to count.
    mutable int lookups = 0;
};

TEST(SonmarekHandler, HandsOutTheLinkedLibrarysObjects) {
    const CSonmarekHandler handler;
    const std::unique_ptr<CEqualizer> equalizer = handler.createEqualizer();
    ASSERT_TRUE(equalizer);
    // A new equalizer is flat: it leaves the sound as it is.
    ASSERT_EQ(equalizer->Init(44100, 2, 16), 0);
    std::vector<int16_t> pcm(8820);
    for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<int16_t>(std::lround(9000 * std::sin(0.05 * static_cast<double>(i))));
    }
    const std::vector<int16_t> original = pcm;
    // Process takes its length in bytes: 8820 samples of two bytes make 17640.
    ASSERT_EQ(equalizer->Process(pcm.data(), static_cast<uint32_t>(pcm.size() * 2)), 0);
    EXPECT_EQ(pcm, original);

    const std::unique_ptr<CNormalizeAnalysator> analyser = handler.createNormalizeAnalysator();
    ASSERT_TRUE(analyser);
    EXPECT_EQ(analyser->Init(44100, 2, 16), 0);
    EXPECT_EQ(handler.convertDeltaDBValue(0.0), 65536.0);
    // Unchanged gain is 65536, and -6 dB gives 65536 * 10^(-6/20) = 32845.8, expected here as the
    // whole number 32846.
    EXPECT_EQ(handler.convertDeltaDBValue(-6.0), 32846.0);
}

TEST(SonmarekHandler, EveryCallLooksItsNameUpAndAMissingOneIsAnError) {
    const auto library = vanto::newObject<CEqualizerOnlyLibrary>();
    const CSonmarekHandler handler{vanto::P<vanto::IDynamicLibrary>(library)};
    EXPECT_TRUE(handler.createEqualizer());
    EXPECT_TRUE(handler.createEqualizer());
    // Two creations must cost two lookups; a symbol kept from the first call would leave the count
    // at 1.
    EXPECT_EQ(library->lookups, 2);
    try {
        handler.convertDeltaDBValue(1.0);
        FAIL() << "a missing entry point must raise";
    } catch (const kuv2::common::CKUVError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("convertDeltaDBValue"), std::string::npos);
    }
    EXPECT_THROW(handler.createNormalizeAnalysator(), kuv2::common::CKUVError);
}

}  // namespace
