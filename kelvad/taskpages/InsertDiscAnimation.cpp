// The animation of the evaluation's state: one frame set of the skin per state.
#include <array>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/taskpages/InsertDisc.h"

namespace {

// The sets loaded for the insert windows; "backup_done_*" is for the derived classes.
constexpr std::array<const char*, 7> kFrameSetPatterns = {
    "busy_*",          "insert_disc_*", "disc_busy_*",   "disc_done_*",
    "backup_failed_*", "disc_failed_*", "backup_done_*",
};

}  // namespace

// Entry i of the array belongs to pattern i of kFrameSetPatterns, so both must keep the same order
// and length.
struct CInsertDisc::SFrameSets {
    std::array<vanto::P<CAnimationFrames>, kFrameSetPatterns.size()> sets;

    // Compares characters, not pointers, because the pattern comes from AnimationForState and need
    // not be the table's own literal. An unlisted pattern yields null.
    vanto::P<CAnimationFrames> find(const char* pattern) const {
        for (std::size_t i = 0; i < kFrameSetPatterns.size(); ++i) {
            if (std::string_view(kFrameSetPatterns[i]) == pattern) {
                return sets[i];
            }
        }
        return nullptr;
    }
};

void CInsertDisc::PlayAnimation(CAnimation& control) {
    std::lock_guard guard(m_lock);
    StopAnimation();
    // The sets are filled in a local object and stored only when the loop is through, so an
    // exception while loading leaves the member empty and the next call tries again.
    if (!m_frameSets) {
        auto frameSets = std::make_shared<SFrameSets>();
        for (std::size_t i = 0; i < kFrameSetPatterns.size(); ++i) {
            frameSets->sets[i] =
                createAnimationFrames(vanto::String::fromUTF8Bytes(kFrameSetPatterns[i]), true);
        }
        m_frameSets = std::move(frameSets);
    }
    // Clears the old picture first: a state without a pattern, or a set without frames, leaves the
    // control blank and stopped.
    control.SetFrames(nullptr);
    const char* const pattern = AnimationForState(GetState());
    const vanto::P<CAnimationFrames> frames = pattern ? m_frameSets->find(pattern) : nullptr;
    if (frames && frames->GetFrameCount() > 0) {
        control.SetFrames(frames);
        control.Start();
    }
}
