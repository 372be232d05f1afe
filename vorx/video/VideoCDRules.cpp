/*
 * Compares the measured facts of a file with the limits of one standard. judgeVideoCD picks the
 * limits table, problemsOf collects a bit for each limit the file breaks, and the worst group of
 * bits decides the verdict. The tables are constants and the functions keep no state, so equal
 * facts give equal judgements.
 */
#include "vorx/video/VideoCDRules.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "vorx/Video.h"

namespace vorx::video {
namespace {

// What one standard allows.
struct SStandardLimits {
    const char* videoCodec;
    // Width and height are matched as a pair: 352 by 480 fits neither table, though each number
    // occurs in one.
    std::initializer_list<std::pair<int32_t, int32_t>> sizes;
    // Highest video rate in kbit/s (the standard's constant rate for a Video CD).
    int64_t maxVideoKbps;
    int64_t minAudioKbps;
    int64_t maxAudioKbps;
    std::initializer_list<double> aspects;
};

// The lowest and highest audio rates are equal here, so 224 kbit/s is the one rate that passes.
const SStandardLimits kVideoCD{"mpeg1video", {{352, 288}, {352, 240}}, 1151, 224, 224, {4.0 / 3}};
const SStandardLimits kSuperVideoCD{"mpeg2video", {{480, 576}, {480, 480}}, 2600, 32,
                                    384,          {4.0 / 3, 16.0 / 9}};

// Frame rates of the two television systems: PAL 25 Hz, NTSC 30000/1001 Hz and its film rate.
constexpr double kPalRate = 25.0;
constexpr double kNtscRate = 30000.0 / 1001;
constexpr double kNtscFilmRate = 24000.0 / 1001;
constexpr double kRateTolerance = 0.01;
// How far a display aspect may be from the standard's and still count as it (pixel aspects of
// the standards round to about 1.335 for 4:3).
constexpr double kAspectTolerance = 0.05;
constexpr int32_t kAudioSampleRate = 44100;

bool near(double value, double target, double tolerance) {
    return std::fabs(value - target) <= tolerance;
}

bool sizeAllowed(const SVideoFacts& facts, const SStandardLimits& limits) {
    for (const auto& [width, height] : limits.sizes) {
        if (facts.width == width && facts.height == height) {
            return true;
        }
    }
    return false;
}

// The picture height selects the television system whose rates count. With 240 lines, 25 Hz is a
// problem; with 288 it is right. A height of neither system accepts the rates of both, as the size
// check already reports such a picture.
bool frameRateAllowed(const SVideoFacts& facts) {
    const bool pal = facts.height == 288 || facts.height == 576;
    const bool ntsc = facts.height == 240 || facts.height == 480;
    const bool palRate = near(facts.frameRate, kPalRate, kRateTolerance);
    const bool ntscRate = near(facts.frameRate, kNtscRate, kRateTolerance) ||
                          near(facts.frameRate, kNtscFilmRate, kRateTolerance);
    if (pal) {
        return palRate;
    }
    if (ntsc) {
        return ntscRate;
    }
    return palRate || ntscRate;
}

bool aspectAllowed(const SVideoFacts& facts, const SStandardLimits& limits) {
    // An unknown aspect ratio (0) is not held against the file.
    if (facts.aspectRatio <= 0) {
        return true;
    }
    for (const double aspect : limits.aspects) {
        if (near(facts.aspectRatio, aspect, kAspectTolerance)) {
            return true;
        }
    }
    return false;
}

int32_t problemsOf(const SVideoFacts& facts, const SStandardLimits& limits) {
    int32_t problems = 0;
    if (facts.container != "mpeg") {
        problems |= kProblemGeneralEncoding;
    }
    // A file without a video stream has an empty codec name, which matches no standard, so it gets
    // this bit. The measurements below are then skipped, as their zeros would only add false
    // problems.
    if (facts.videoCodec != limits.videoCodec) {
        problems |= kProblemVideoEncoding;
    }
    if (!facts.videoCodec.empty()) {
        if (!sizeAllowed(facts, limits)) {
            problems |= kProblemPictureSize;
        }
        if (!frameRateAllowed(facts)) {
            problems |= kProblemFrameRate;
        }
        if (facts.videoBitRate > limits.maxVideoKbps * 1000) {
            problems |= kProblemVideoBitRate;
        }
        if (!aspectAllowed(facts, limits)) {
            problems |= kProblemAspectRatio;
        }
    }
    // A file without sound gets no audio problem.
    if (!facts.audioCodec.empty()) {
        if (facts.audioCodec != "mp2" || facts.audioSampleRate != kAudioSampleRate) {
            problems |= kProblemAudioEncoding;
        }
        // Whole kbit/s: 224999 bit/s counts as 224 and passes a Video CD, 223999 counts as 223 and
        // fails. An unknown rate of 0 fails too.
        const int64_t kbps = facts.audioBitRate / 1000;
        if (kbps < limits.minAudioKbps || kbps > limits.maxAudioKbps) {
            problems |= kProblemAudioBitRate;
        }
    }
    return problems;
}

}  // namespace

SVideoCDJudgement judgeVideoCD(const SVideoFacts& facts, int32_t standard) {
    const SStandardLimits* limits = nullptr;
    if (standard == int32_t(VideoCDStandard::kVideoCD)) {
        limits = &kVideoCD;
    } else if (standard == int32_t(VideoCDStandard::kSuperVideoCD)) {
        limits = &kSuperVideoCD;
    } else {
        return {0, kVerdictNotChecked};
    }
    SVideoCDJudgement judgement;
    judgement.problems = problemsOf(facts, *limits);
    // The order matters, as the first group that matches wins: a wrong codec together with a wrong
    // picture size gives "will not work", not the milder verdict.
    if (judgement.problems & (kProblemGeneralEncoding | kProblemVideoEncoding)) {
        judgement.verdict = kVerdictWillNotWork;
    } else if (judgement.problems &
               (kProblemPictureSize | kProblemFrameRate | kProblemAudioEncoding)) {
        judgement.verdict = kVerdictMightNotWork;
    } else if (judgement.problems != 0) {
        judgement.verdict = kVerdictMightWork;
    } else {
        judgement.verdict = kVerdictCompatible;
    }
    return judgement;
}

}  // namespace vorx::video
