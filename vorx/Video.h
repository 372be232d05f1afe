#pragma once
// The component's video-CD interfaces: the options a simple-video project's part keeps, the
// source analyzer that checks a video file against a video-CD standard, and the facts it hands
// out about the file.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdSimpleVideoComponent = 121;
inline constexpr int32_t kIdVideoCDSourceAnalyzer = 20370;
inline constexpr int32_t kIdVideoFileInfo = 20371;
inline constexpr int32_t kIdVideoCDOptions = 20372;
inline constexpr int32_t kIdSimpleVideoProject = 106;
inline constexpr int32_t kIdSimpleVideoItem = 20373;

// The video standards a video CD can follow.
enum class VideoCDStandard : int32_t { kVideoCD = 0, kSuperVideoCD = 1 };

// The options of a simple-video project (interface id 20372): which standard its files follow.
class IVideoCDOptions : public IInterface {
public:
    virtual int32_t GetStandard() = 0;
    virtual void SetStandard(int32_t standard) = 0;
};

// One movie of a simple-video project (interface id 20373): an MPEG program stream that becomes
// one track of the video CD.
class ISimpleVideoItem : public IInterface {
public:
    // The movie's locator text as it was given ("file:///..." or an absolute path), with a
    // reference.
    virtual IString* GetUrlText() = 0;
    // The playing time in seconds.
    virtual double GetDuration() = 0;
    // The file's size in bytes.
    virtual int64_t GetSize() = 0;
};

// The part "SimpleVideo" of a simple-video project (interface id 121): the disc title and the
// movies in track order.
class ISimpleVideoComponent : public IInterface {
public:
    // The part's options with a reference.
    virtual IVideoCDOptions* GetOptions() = 0;
    // The disc title (the album name of the info file), with a reference; never none.
    virtual IString* GetTitle() = 0;
    virtual void SetTitle(IString* title) = 0;
    virtual int32_t GetItemCount() = 0;
    // The movie at index with a reference; none outside the range.
    virtual ISimpleVideoItem* GetItem(int32_t index) = 0;
    // A movie of the file url (an engine text or locator) before position (-1 or the count
    // appends), one reference for the caller; none when the file is no MPEG program stream
    // the engine can read.
    virtual ISimpleVideoItem* InsertItem(int32_t position, IInterface* url) = 0;
    // Takes the movie out of the list; false when it is not in it.
    virtual bool RemoveItem(ISimpleVideoItem* item) = 0;
    // The movie at from goes to index to (counted in the list without it); false outside the
    // range.
    virtual bool MoveItem(int32_t from, int32_t to) = 0;
};

// What a simple-video project adds up to (interface id 106 of the project).
class ISimpleVideoProject : public IInterface {
public:
    // The sectors the disc needs: the file-system track, every movie track with its gaps and
    // the lead-out allowance, as counted against a disc type's capacity.
    virtual int64_t GetNeededSectors() = 0;
    // The bytes the user's data take: the movie files and the file-system track's files.
    virtual int64_t GetSizeInBytes() = 0;
    // The movies' playing time in seconds.
    virtual double GetDuration() = 0;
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
