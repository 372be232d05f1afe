#pragma once
// The Video CD and Super Video CD standards as the analyzer applies them to measured facts.

#include <cstdint>

#include "vorx/video/VideoProbe.h"

namespace vorx::video {

struct SVideoCDJudgement {
    // vorx::VideoCDProblem bits.
    int32_t problems = 0;
    // A vorx::VideoCDVerdict.
    int32_t verdict = 0;
};

// Judges facts against standard (a vorx::VideoCDStandard value; any other value is not checked
// and gives the verdict "not checked" with no problems). Broken container or video encoding:
// the disc will not work; a wrong picture size, frame rate or audio encoding: it probably will
// not; only rates or the aspect ratio off: it might.
SVideoCDJudgement judgeVideoCD(const SVideoFacts& facts, int32_t standard);

}  // namespace vorx::video
