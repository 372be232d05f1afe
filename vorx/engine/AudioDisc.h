#pragma once
// An audio CD in an engine drive: its tracks from the TOC, their CD-Text, reading streams of
// their sound, the drive's read speed.

#include <cstdint>
#include <vector>

#include "vorx/AudioDisc.h"
#include "vorx/Drive.h"
#include "vorx/Manager.h"
#include "vorx/engine/CdText.h"

namespace vorx::engine {

class CEngineDisc;

// Made from the engine's disc of a drive (its medium record: the TOC's tracks of the first
// session and the CD-Text packs read with it). Audio before track 1 (the first track starting
// after block 0) becomes track 0. Tracks' pregaps are the frames between the end of the track
// before and their start (two seconds more for the first). Keeps a reference to the disc; its
// facts do not change. Interlocked count.
class CAudioDisc_Impl final : public CThreadSafeInterface_Impl<IAudioDisc, kIdAudioDisc> {
public:
    // One reference for the caller; none for a disc of no drive of the engine or without
    // tracks.
    static CAudioDisc_Impl* create(IDisc* disc, IManager* manager);

    int32_t GetTrackCount() override { return static_cast<int32_t>(m_tracks.size()); }
    IAudioDiscTrack* GetTrack(int32_t number) override;
    IAudioDiscTrack* GetTrackAt(int32_t index) override;
    int32_t GetFirstTrackKind() override { return m_hidden ? 1 : 0; }
    IReadSpeedControl* GetReadSpeedControl() override;
    IString* GetTitle() override;
    IString* GetPerformer() override;

private:
    CAudioDisc_Impl(Ref<IDisc> disc, CEngineDisc* object, Ref<IManager> manager);
    ~CAudioDisc_Impl() override = default;

    Ref<IDisc> m_disc;
    CEngineDisc* m_object;
    Ref<IManager> m_manager;
    CdTexts m_texts;
    bool m_hidden = false;
    std::vector<Ref<IAudioDiscTrack>> m_tracks;
};

}  // namespace vorx::engine
