/*
 * Makes a track from the URL of a local audio file and keeps the pause and filters set on it. The
 * path, playing time and name are settled once in create and stay constant, so reading them takes
 * no lock. The pause and the filter list are read and changed under m_lock, and readers get copies
 * or new references instead of the list itself.
 */
#include "vorx/engine/ProjectAudioTrack.h"

#include <algorithm>
#include <cmath>

#include "vorx/Objects.h"
#include "vorx/engine/AudioEntryPoints.h"
#include "vorx/engine/DecodedAudio.h"
#include "vorx/engine/LocatorText.h"

namespace vorx::engine {

CAudioTrack_Impl* CAudioTrack_Impl::create(IInterface* url) {
    const std::optional<std::string> path = audioPathOf(url);
    if (!path) {
        return nullptr;
    }
    const auto info =
        Ref<IMediaSourceInfo>::adopt(static_cast<IMediaSourceInfo*>(getMediaSourceInfo(url, 0)));
    if (!info) {
        return nullptr;
    }
    Ref<IString> name = query<IString>(url, kIdString);
    if (!name) {
        name = Ref<IString>::adopt(makeNarrowText(path->c_str(), -1));
    }
    return new CAudioTrack_Impl(std::move(name), *path, info->GetPlayingTime());
}

IString* CAudioTrack_Impl::GetSourceName() {
    return Ref<IString>(m_name).detach();
}

bool CAudioTrack_Impl::AddFilter(IAudioFilter* filter) {
    std::lock_guard guard(m_lock);
    if (!filter ||
        std::any_of(m_filters.begin(), m_filters.end(),
                    [filter](const Ref<IAudioFilter>& f) { return f.get() == filter; })) {
        return false;
    }
    m_filters.push_back(Ref<IAudioFilter>::share(filter));
    return true;
}

bool CAudioTrack_Impl::RemoveFilter(IAudioFilter* filter) {
    std::lock_guard guard(m_lock);
    const auto it =
        std::find_if(m_filters.begin(), m_filters.end(),
                     [filter](const Ref<IAudioFilter>& f) { return f.get() == filter; });
    if (it == m_filters.end()) {
        return false;
    }
    m_filters.erase(it);
    return true;
}

IEnum* CAudioTrack_Impl::EnumFilters() {
    std::vector<Ref<IInterface>> items;
    // Walks a copy whose references keep the filters alive, so the lock is not held while the
    // enumeration is built.
    for (const Ref<IAudioFilter>& f : filters()) {
        items.push_back(Ref<IInterface>::share(f.get()));
    }
    return makeInterfaceEnum(std::move(items));
}

std::vector<Ref<IAudioFilter>> CAudioTrack_Impl::filters() {
    std::lock_guard guard(m_lock);
    return m_filters;
}

double CAudioTrack_Impl::GetPause() {
    std::lock_guard guard(m_lock);
    return m_pause;
}

void CAudioTrack_Impl::SetPause(double seconds) {
    std::lock_guard guard(m_lock);
    // Folds every negative value into -1, the mark for a pause that is not set; 0 stays a real
    // pause of no length.
    m_pause = seconds < 0 ? -1.0 : seconds;
}

int32_t CAudioTrack_Impl::pauseFrames() {
    const double pause = GetPause();
    // GetPause takes the lock itself, so it must not be held here. Unset gives 150 frames (2
    // seconds); 1.5 seconds gives 112.5, rounded to 113.
    return pause < 0 ? 150 : static_cast<int32_t>(std::lround(pause * 75.0));
}

}  // namespace vorx::engine
