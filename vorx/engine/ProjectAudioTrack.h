#pragma once
// A track of an audio project made from an audio file.

#include <mutex>
#include <string>
#include <vector>

#include "vorx/AudioTracks.h"
#include "vorx/Manager.h"

namespace vorx::engine {

// The file's URL and local path, its playing time (taken when the track is made), the pause
// after it and its filters. The GUI thread edits it while the engine may read it: one lock.
class CAudioTrack_Impl final : public CThreadSafeInterface_Impl<IAudioTrack, kIdAudioTrack> {
public:
    // One reference for the caller; none for a URL that is no local audio file.
    static CAudioTrack_Impl* create(IInterface* url);

    IString* GetSourceName() override;
    double GetDuration() override { return m_seconds; }
    bool AddFilter(IAudioFilter* filter) override;
    bool RemoveFilter(IAudioFilter* filter) override;
    IEnum* EnumFilters() override;
    double GetPause() override;
    void SetPause(double seconds) override;

    const std::string& path() const { return m_path; }
    // The pause in 1/75-second frames (the standard pause is 150).
    int32_t pauseFrames();
    std::vector<Ref<IAudioFilter>> filters();

private:
    CAudioTrack_Impl(Ref<IString> name, std::string path, double seconds)
        : m_name(std::move(name)), m_path(std::move(path)), m_seconds(seconds) {}
    ~CAudioTrack_Impl() override = default;

    const Ref<IString> m_name;
    const std::string m_path;
    const double m_seconds;
    std::mutex m_lock;
    double m_pause = -1.0;
    std::vector<Ref<IAudioFilter>> m_filters;
};

}  // namespace vorx::engine
