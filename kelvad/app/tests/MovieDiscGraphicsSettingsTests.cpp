// The movie-disc graphics settings: the adapter check by mode, the acceleration switch and the
// neutral answers without the engine's handler.
#include <gtest/gtest.h>

#include "kelvad/app/MovieDiscGraphicsSettings.h"
#include "moviedisc/handler/CindervoxError.h"

namespace {

// The engine's adapter test as the test sets it; restored afterwards.
struct SAdapterTest {
    // The callable stays installed for the whole life of this object, so locals it captures by
    // reference must be declared before it.
    explicit SAdapterTest(moviedisc::handler::AdapterTest test) {
        moviedisc::handler::setAdapterTest(std::move(test));
    }
    // Installs an empty test, not the one found at construction, so two of these objects must not
    // overlap.
    ~SAdapterTest() { moviedisc::handler::setAdapterTest({}); }
};

TEST(MovieDiscGraphicsSettings, AnswersTheCheckByMode) {
    int asked = 0;
    const SAdapterTest passes([&asked] { ++asked; });
    struct SCase {
        bool initialised;
        int mode;
        int answer;
        int asked;
    };
    // The last column is the number of adapter tests expected. In these rows only mode 1 on an
    // initialised object runs one; 0, 2 and -1 come back unchanged. Without Init mode 1 answers 0
    // and the adapter is not asked.
    const SCase cases[] = {
        {true, 0, 0, 0},
        {true, 1, 1, 1},
        {true, 2, 2, 0},
        {true, -1, -1, 0},
        // Without the engine nothing accelerates.
        {false, 1, 0, 0},
        {false, 0, 0, 0},
        {false, 2, 2, 0},
    };
    for (const SCase& c : cases) {
        asked = 0;
        CMovieDiscGraphicsSettings settings;
        if (c.initialised) {
            settings.Init();
        }
        EXPECT_EQ(settings.IsInitialised(), c.initialised);
        EXPECT_EQ(settings.CheckGraphicsAdapter(c.mode), c.answer) << c.mode;
        EXPECT_EQ(asked, c.asked) << c.mode;
    }
}

TEST(MovieDiscGraphicsSettings, ARefusedAdapterRaisesTheEnginesError) {
    const SAdapterTest refuses([] { throw CCindervoxError(21, "not compatible"); });
    CMovieDiscGraphicsSettings settings;
    settings.Init();
    try {
        settings.CheckGraphicsAdapter(1);
        // An exception skips this line; without it a check that returned normally would let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const CCindervoxError& error) {
        EXPECT_EQ(error.GetCode(), 21);
    }
}

TEST(MovieDiscGraphicsSettings, SwitchesTheEnginesAdapter) {
    CMovieDiscGraphicsSettings settings;
    // Before Init the switch has no effect and the info text is empty.
    settings.SetHardwareAcceleration(1);
    EXPECT_FALSE(settings.IsHardwareAccelerated());
    EXPECT_EQ(settings.GetGraphicsInfo(), "");
    settings.Init();
    struct SCase {
        int mode;
        bool accelerated;
    };
    // Mode 2 comes right after 1, so the false it expects has to come from switching off and not
    // from an earlier state.
    for (const SCase c : {SCase{1, true}, SCase{0, false}, SCase{1, true}, SCase{2, false}}) {
        settings.SetHardwareAcceleration(c.mode);
        EXPECT_EQ(settings.IsHardwareAccelerated(), c.accelerated) << c.mode;
        EXPECT_NE(settings.GetGraphicsInfo().find(c.accelerated ? "adapter" : "software"),
                  std::string::npos);
    }
}

}  // namespace
