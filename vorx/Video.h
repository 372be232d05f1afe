#pragma once
// The component's video-CD interfaces: the options a simple-video project's part keeps, the
// source analyzer that checks a video file against a video-CD standard, and the facts it hands
// out about the file.

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

inline constexpr int32_t kIdSimpleVideoComponent = 121;
inline constexpr int32_t kIdVideoCDSourceAnalyzer = 20370;
inline constexpr int32_t kIdVideoFileInfo = 20371;
inline constexpr int32_t kIdVideoCDOptions = 20372;

// The video standards a video CD can follow.
enum class VideoCDStandard : int32_t { kVideoCD = 0, kSuperVideoCD = 1 };

// The options of a simple-video project (interface id 20372): which standard its files follow.
class IVideoCDOptions : public IInterface {
public:
    virtual int32_t GetStandard() = 0;
    virtual void SetStandard(int32_t standard) = 0;
};

// The part "SimpleVideo" of a simple-video project (interface id 121).
class ISimpleVideoComponent : public IInterface {
public:
    // The part's options with a reference.
    virtual IVideoCDOptions* GetOptions() = 0;
};

// What the analyzer measured of a video file (interface id 20371). Rates in kbit/s, the frame
// rate in Hz, the aspect ratio as the picture's display width over its height.
class IVideoFileInfo : public IInterface {
public:
    virtual int64_t GetFileSize() = 0;
    virtual double GetDuration() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual float GetFrameRate() = 0;
    virtual float GetAspectRatio() = 0;
    virtual int32_t GetVideoBitRate() = 0;
    virtual int32_t GetAudioBitRate() = 0;
    virtual float GetAudioSampleRate() = 0;
};

// The properties a file can break, as bits of GetProblems.
enum VideoCDProblem : int32_t {
    kProblemPictureSize = 1,
    kProblemFrameRate = 2,
    kProblemVideoBitRate = 4,
    kProblemAudioBitRate = 8,
    kProblemAspectRatio = 16,
    kProblemVideoEncoding = 32,
    kProblemAudioEncoding = 64,
    kProblemGeneralEncoding = 128,
};

// How well a file fits its standard, as GetVerdict answers.
enum VideoCDVerdict : int32_t {
    kVerdictCompatible = 1,
    kVerdictMightWork = 2,
    kVerdictMightNotWork = 3,
    kVerdictWillNotWork = 4,
    kVerdictNotChecked = 5,
};

// Checks a video file against the standard its options name (interface id 20370). Analyze
// blocks its thread while it reads the file; the host's feedback is asked the stop question of
// kind 6 while it runs, and a yes ends the run with false. The three queries are read after a
// successful run.
class IVideoCDSourceAnalyzer : public IInterface {
public:
    // source: the file's locator (an engine text, "file://" or an absolute path); options: an
    // IVideoCDOptions. Answers false when the file cannot be read or the run was stopped.
    virtual bool Analyze(IInterface* source, IInterface* options, int32_t flags) = 0;
    virtual int32_t GetProblems() = 0;
    virtual int32_t GetVerdict() = 0;
    // The facts of the last run with a reference; none before a successful run.
    virtual IVideoFileInfo* GetFileInfo() = 0;
};

}  // namespace vorx
