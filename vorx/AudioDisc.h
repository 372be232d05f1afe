#pragma once
// An audio CD in a drive as the ripping and audio pages see it: its tracks with their pregaps
// and CD-Text, streams of their sound, the drive's read speed.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdReadSpeed = 176;
inline constexpr int32_t kIdAudioDisc = 20331;
inline constexpr int32_t kIdAudioDiscTrack = 20332;
inline constexpr int32_t kIdReadSpeedControl = 20333;

// One track of an audio disc. Frames are 1/75 second (2352 bytes).
class IAudioDiscTrack : public IInterface {
public:
    // 1 ... 99; 0 for the audio before track 1.
    virtual int32_t GetNumber() = 0;
    virtual int64_t GetStart() = 0;
    virtual int64_t GetLength() = 0;
    // The frames before the track that belong to no track (the first track's count the two
    // seconds before block 0).
    virtual int64_t GetPregap() = 0;
    virtual void GetLengthMsf(int32_t* minutes, int32_t* seconds, int32_t* frames) = 0;
    // Audio tracks are listed for ripping, data tracks are not.
    virtual bool IsListedForRipping() = 0;
    // A new stream of the track's sound (CD audio read with READ CD), one reference.
    virtual IReadStream* CreateReadingStream() = 0;
    // Length times the unit size (2352 bytes).
    virtual uint64_t GetByteSize() = 0;
    // The track's CD-Text, empty texts when the disc has none (one reference each).
    virtual IString* GetTitle() = 0;
    virtual IString* GetPerformer() = 0;
};

// A factor of the medium's base speed the drive offers (interface 176).
class IReadSpeed : public IInterface {
public:
    virtual int32_t GetFactor() = 0;
};

// The read speed of a drive.
class IReadSpeedControl : public IInterface {
public:
    // The factor last set (0: the fastest, as the drive starts).
    virtual int32_t GetSpeed() = 0;
    // Sets the read speed (0 the fastest); false when the drive refuses it.
    virtual bool SetSpeed(int32_t factor) = 0;
    // The offered factors (IReadSpeed, id 176), slowest first.
    virtual IEnum* GetSpeeds() = 0;
    // The drive's identifier (vendor and product), one reference.
    virtual IString* GetDriveId() = 0;
};

// The audio CD in a drive.
class IAudioDisc : public IInterface {
public:
    // With the audio before track 1 as track 0 when there is some.
    virtual int32_t GetTrackCount() = 0;
    // By number (0 only with a hidden track, 1 ... 99) and by index from 0; one reference.
    virtual IAudioDiscTrack* GetTrack(int32_t number) = 0;
    virtual IAudioDiscTrack* GetTrackAt(int32_t index) = 0;
    // 1 when audio before track 1 is shown as track 0, else 0.
    virtual int32_t GetFirstTrackKind() = 0;
    // The drive's read-speed control, one reference; none without a drive.
    virtual IReadSpeedControl* GetReadSpeedControl() = 0;
    // The disc's CD-Text.
    virtual IString* GetTitle() = 0;
    virtual IString* GetPerformer() = 0;
};

}  // namespace vorx
