/*
 * Checks the order and the results of the GUI sequence, and the choice of the folder for temporary
 * files. The sequence tests run harmless steps that append to a log, so comparing the log shows
 * both which steps ran and in what order. The folder test changes the process environment and puts
 * the old cache setting back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvad/app/GuiSequence.h"

namespace {

// A sequence whose steps write their numbers into a log; start step failAt answers false and
// the run step throws when asked.
struct SRecorded {
    std::vector<std::string> log;

    SGuiSequence make(std::optional<int> failAt = std::nullopt, bool runThrows = false) {
        SGuiSequence sequence;
        for (int number : {1, 2, 8, 11, 16}) {
            // The steps capture this and write into log, so the SRecorded must outlive the
            // sequence made from it.
            sequence.start.push_back({number, "start", [this, number, failAt] {
                                          log.push_back("s" + std::to_string(number));
                                          // An empty failAt compares unequal to every number, so
                                          // by default each start step answers true. With failAt
                                          // 8, steps 1 and 2 pass and step 8 answers false, after
                                          // it has logged itself.
                                          return number != failAt;
                                      }});
        }
        sequence.run = {30, "run", [this, runThrows] {
                            log.push_back("run");
                            if (runThrows) {
                                throw std::runtime_error("escaped the modal loop");
                            }
                            return true;
                        }};
        for (int number : {18, 22, 26}) {
            sequence.tearDown.push_back({number, "tear-down", [this, number] {
                                             log.push_back("t" + std::to_string(number));
                                             return false;  // answers of the tear-down count not
                                         }});
        }
        return sequence;
    }
};

using Log = std::vector<std::string>;

TEST(GuiSequenceTest, RunsStartRunAndTearDownInOrder) {
    SRecorded recorded;
    EXPECT_EQ(runGuiSequence(recorded.make()), 0);
    EXPECT_EQ(recorded.log, (Log{"s1", "s2", "s8", "s11", "s16", "run", "t18", "t22", "t26"}));
}

TEST(GuiSequenceTest, AFailedStartStepEndsWithOneAndTearsNothingDown) {
    SRecorded recorded;
    // The failing step itself is in the log, but steps 11 and 16, the run and the tear-down are
    // not.
    EXPECT_EQ(runGuiSequence(recorded.make(8)), 1);
    EXPECT_EQ(recorded.log, (Log{"s1", "s2", "s8"}));
}

TEST(GuiSequenceTest, AnExceptionOfTheRunPassesOnWithoutTearDown) {
    SRecorded recorded;
    EXPECT_THROW(runGuiSequence(recorded.make(std::nullopt, true)), std::runtime_error);
    EXPECT_EQ(recorded.log, (Log{"s1", "s2", "s8", "s11", "s16", "run"}));
}

TEST(GuiSequenceTest, TemporaryFilesNeverGoToTheCurrentFolder) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    // The value is copied because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> saved =
        savedCache ? std::optional<std::string>(savedCache) : std::nullopt;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    ::setenv("XDG_CACHE_HOME", "/var/cache/someone", 1);
    EXPECT_EQ(temporaryFilesFolder("/data/caching/"), "/data/caching/");
    EXPECT_EQ(temporaryFilesFolder(""), "/var/cache/someone/tarnwell/");
    // A relative value is no base folder (the XDG rule): the home folder's cache counts.
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(temporaryFilesFolder(""), home + "/.cache/tarnwell/");
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(temporaryFilesFolder(""), home + "/.cache/tarnwell/");

    if (saved) {
        ::setenv("XDG_CACHE_HOME", saved->c_str(), 1);
    }
}

}  // namespace
