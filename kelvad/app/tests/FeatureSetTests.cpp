/*
 * Pins down which numbered features are on in this edition and how broader answers, such as audio,
 * graphics and the cover editor options, are derived from them. A CFeatureSet holds 88 numbers
 * once initialised and answers off for the rest. The last test follows a set into the starter,
 * which uses it only after InitFeatureSet.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/StarterTestSupport.h"

namespace {

// The features this edition offers, as the edition is defined (50: the encrypted data disc).
const std::set<std::uint32_t> kEditionFeatures = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 20, 21, 22, 25, 30,
    39, 40, 41, 42, 45, 47, 49, 50, 52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};

TEST(EditionFeatureSet, TheEditionAnswersEachOfItsFeatures) {
    const CFeatureSet features = CFeatureSet::ThisBuild();
    ASSERT_EQ(features.GetSize(), 88u);
    for (std::uint32_t feature = 0; feature < 88; ++feature) {
        EXPECT_EQ(features.IsEnabled(feature), kEditionFeatures.count(feature) == 1)
            << "feature " << feature;
    }
    // Numbers outside the set are off.
    for (const std::uint32_t outside : {88u, 89u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(features.IsEnabled(outside)) << outside;
    }
}

TEST(EditionFeatureSet, IsEmptyAndOffBeforeItIsInitialised) {
    CFeatureSet features;
    EXPECT_EQ(features.GetSize(), 0u);
    EXPECT_FALSE(features.IsEnabled(1));
    // Initialising again clears what was on before.
    features.Init({1, 2, 99});
    EXPECT_EQ(features.GetSize(), 88u);
    features.Init({3});
    EXPECT_FALSE(features.IsEnabled(1));
    EXPECT_TRUE(features.IsEnabled(3));
}

TEST(EditionFeatureSet, DerivedAnswersFollowTheirFeatures) {
    // The lists refer to arrays that live as long as the cases array below, so a Case should not
    // be copied out of this test.
    struct Case {
        std::initializer_list<std::uint32_t> enabled;
        bool authoring, userSkins, audio, graphics;
        std::uint32_t coverEditorOptions;
    };
    // Features 23 and 24 each switch on authoring together with audio and graphics, while 58 gives
    // user skins alone. The options start at 520193 and each optional feature adds one separate
    // higher bit, so adding equals combining flags: with 21 the value is 1568769, with 21, 77 and
    // 79 it is 7860225.
    const Case cases[] = {
        {{}, false, false, false, false, 520193},
        {{23}, true, false, true, true, 520193},
        {{24}, true, false, true, true, 520193},
        {{58}, false, true, false, false, 520193},
        {{57, 20}, false, true, true, false, 520193},
        {{54}, false, false, false, true, 520193},
        {{22, 25}, false, false, true, true, 520193},
        {{21}, false, false, false, false, 520193 + 1048576},
        {{21, 77, 79}, false, false, false, false, 520193 + 1048576 + 2097152 + 4194304},
    };
    for (const Case& c : cases) {
        const CFeatureSet features(c.enabled);
        // Collects the feature numbers for the failure message; the empty set leaves it blank.
        std::string name;
        for (const std::uint32_t feature : c.enabled) {
            name += std::to_string(feature) + " ";
        }
        EXPECT_EQ(features.HasAuthoring(), c.authoring) << name;
        EXPECT_EQ(features.HasUserSkins(), c.userSkins) << name;
        EXPECT_EQ(features.HasAudioFeature(), c.audio) << name;
        EXPECT_EQ(features.HasGraphicsFeature(), c.graphics) << name;
        EXPECT_EQ(features.GetCoverEditorOptions(), c.coverEditorOptions) << name;
    }
    // This edition: no authoring, no user skins; audio and graphics features; the cover editor
    // with its one optional flag.
    const CFeatureSet edition = CFeatureSet::ThisBuild();
    EXPECT_FALSE(edition.HasAuthoring());
    EXPECT_FALSE(edition.HasUserSkins());
    EXPECT_TRUE(edition.HasAudioFeature());
    EXPECT_TRUE(edition.HasGraphicsFeature());
    // Feature 21 is in the edition's list but 77 and 79 are not, so just one bit is added.
    EXPECT_EQ(edition.GetCoverEditorOptions(), 520193u + 1048576u);
}

TEST(EditionFeatureSet, TheStarterAnswersTheInjectedSetOnlyOnceInitialised) {
    const TestStarterPtr starter = MakeTestStarter();
    starter->features = CFeatureSet{5, 87};
    // The set is assigned but not yet taken over, so even a feature it contains answers off.
    EXPECT_FALSE(starter->IsFeatureEnabled(5));
    starter->InitFeatureSet();
    EXPECT_TRUE(starter->IsFeatureEnabled(5));
    EXPECT_TRUE(starter->IsFeatureEnabled(87));
    EXPECT_FALSE(starter->IsFeatureEnabled(1));
}

}  // namespace
