/*
 * Keeps the playlist entries and the tracks of the engine's audio project in step, so that index i
 * means the same piece in both. Changes go to the base playlist and, when a project is attached,
 * to its tracks as well; normalization, equalizers and pauses are carried over as track filters
 * and track pauses. SetAudioProject has to attach a project before InsertEntry can succeed, and it
 * rebuilds the entries from the tracks found there. Equalizer settings reach the tracks only when
 * ApplyEqualizers is called. Engine objects are held in Ref handles, and the engine's services are
 * reached through the host.
 */
#include "kelvad/audiocd/PrjPlaylist.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <string_view>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace {

// Pauses closer than this count as equal.
constexpr double kPauseTolerance = 0.1;

// Compares ASCII letters without regard to case, and texts of different length are unequal. A null
// kind matches nothing; it is tested first because a string_view must not be built from null.
bool sameKind(const char* kind, std::string_view wanted) {
    if (kind == nullptr) {
        return false;
    }
    const std::string_view given(kind);
    return std::equal(given.begin(), given.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(a) == lower(b);
    });
}

// A missing string object and one without text both give an empty text, so callers need no null
// check.
std::u16string textOf(vorx::IString* text) {
    return text && text->GetWideText() ? std::u16string(text->GetWideText()) : std::u16string();
}

// The fraction of a millisecond is cut off: 2.9996 s gives 2999.
std::int32_t millisecondsOf(double seconds) {
    return static_cast<std::int32_t>(seconds * 1000.0);
}

// The track's filters, each seen as a filter.
std::vector<vorx::Ref<vorx::IAudioFilter>> filtersOf(vorx::IAudioTrack& track) {
    // The filters are gathered in a vector before anything is done with them, so a caller may
    // remove filters from the track while walking the result. Elements that come back null are
    // left out.
    std::vector<vorx::Ref<vorx::IAudioFilter>> filters;
    const auto all = vorx::Ref<vorx::IEnum>::adopt(track.EnumFilters());
    while (all && all->HasMore()) {
        if (auto filter = vorx::Ref<vorx::IAudioFilter>::adopt(
                static_cast<vorx::IAudioFilter*>(all->Next(vorx::kIdAudioFilter)))) {
            filters.push_back(std::move(filter));
        }
    }
    return filters;
}

// Null elements are skipped, so a position in this vector is a track index only if there were
// none. Code that needs a given index asks the project with GetTrack.
std::vector<vorx::Ref<vorx::IAudioTrack>> tracksOf(vorx::IAudioComponent& project) {
    std::vector<vorx::Ref<vorx::IAudioTrack>> tracks;
    const auto all = vorx::Ref<vorx::IEnum>::adopt(project.EnumTracks());
    while (all && all->HasMore()) {
        if (auto track = vorx::Ref<vorx::IAudioTrack>::adopt(
                static_cast<vorx::IAudioTrack*>(all->Next(vorx::kIdAudioTrack)))) {
            tracks.push_back(std::move(track));
        }
    }
    return tracks;
}

// The entry's title from its source: the name after the last backslash or slash, without what
// follows its last dot.
std::u16string titleOf(const std::u16string& source) {
    // For "C:\Music\01.Song.mp3" the name is "01.Song.mp3" and the title "01.Song". A name whose
    // only dot comes first gives an empty title.
    const auto slash = source.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? source : source.substr(slash + 1);
    const auto dot = name.rfind(u'.');
    if (dot != std::u16string::npos) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

// The feature is asked of the parameter host, not of m_host, because the base class is built
// before the members.
CPrjPlaylist::CPrjPlaylist(IPrjPlaylistHost& host)
    : CPlaylist(host.IsFeatureEnabled(kFeaturePerTrackEqualizer)), m_host(host) {}

// Only the reference is given up; the tracks stay in the project, unlike when another project is
// attached.
CPrjPlaylist::~CPrjPlaylist() {
    m_project = {};
}

// The volume is set through the normalizer's own interface, but the general filter interface is
// returned, as AddFilter is called with that one. Callers must expect an empty result and then go
// on without a filter.
vorx::Ref<vorx::IAudioFilter> CPrjPlaylist::normalizer(double volume) {
    const auto filter =
        m_host.CreateAudioFilter(vorx::kNormalizeFilterKind, vorx::kIdNormalizeFilter);
    const auto level = vorx::query<vorx::INormalizeFilter>(filter.get(), vorx::kIdNormalizeFilter);
    if (!level) {
        m_host.ReportError(
            u"The disc-writing engine has no filter \"audio.filter.normalize\": "
            u"the tracks are written without normalisation.");
        return {};
    }
    level->SetLevel(volume);
    return filter;
}

void CPrjPlaylist::removeFilters(vorx::IAudioTrack& track, const char* kind) {
    for (const auto& filter : filtersOf(track)) {
        if (sameKind(filter->GetKind(), kind)) {
            track.RemoveFilter(filter.get());
        }
    }
}

// Tags only improve an entry: an empty title or artist leaves what is already there, such as the
// title made from the file name. Every exception ends here in a report, so a file with unreadable
// tags still gets its entry.
void CPrjPlaylist::readTags(CEntry& entry, const std::u16string& path) {
    try {
        std::u16string title;
        std::u16string artist;
        m_host.ReadTags(path, title, artist);
        if (!artist.empty()) {
            entry.SetArtist(std::move(artist));
        }
        if (!title.empty()) {
            entry.SetTitle(std::move(title));
        }
    } catch (const vanto::CException& error) {
        m_host.ReportError(error.getMessage().toStdU16String());
    } catch (const std::exception& error) {
        const std::string what = error.what();
        m_host.ReportError(std::u16string(what.begin(), what.end()));
    } catch (...) {
        m_host.ReportError(u"error CPrjPlaylist::InsertEntry - meta data");
    }
}

// The engine track is made before the entry, so a refused source throws while the playlist is
// still unchanged. Any negative position is passed to the engine as -1.
std::int32_t CPrjPlaylist::InsertEntry(const CEntry& entry, std::int32_t position) {
    if (!m_project) {
        throw CPrjPlaylistError(entry.GetSource());
    }
    // Without a locator neither engine call is made and track stays empty, so the one test below
    // covers both failures. Missing media info alone does not stop the insertion; it marks the
    // entry unusable.
    const auto url = m_host.MakeEngineUrl(entry.GetSource());
    const auto info = url ? m_host.GetMediaInfo(url.get()) : vorx::Ref<vorx::IMediaSourceInfo>();
    const auto track = url ? vorx::Ref<vorx::IAudioTrack>::adopt(
                                 m_project->InsertTrack(position < 0 ? -1 : position, url.get()))
                           : vorx::Ref<vorx::IAudioTrack>();
    if (!track) {
        throw CPrjPlaylistError(entry.GetSource());
    }
    const std::int32_t index = CPlaylist::InsertEntry(entry, position);
    CEntry& stored = GetEntry(index);
    stored.SetLength(millisecondsOf(track->GetDuration()));
    // Written as a negated comparison so that NaN counts as unusable too, along with zero and
    // negative times.
    stored.SetUnusable(!info || !(info->GetPlayingTime() > 0.0));
    if (IsNormalizationEnabled()) {
        if (const auto filter = normalizer(GetNormalizationVolume())) {
            track->AddFilter(filter.get());
        }
    }
    // In per-track mode a new track also starts with the two seconds.
    track->SetPause(GetPauseMode() == kPauseNone ? 0.0 : kNewTrackPause);
    if (m_host.IsFeatureEnabled(kFeatureTags)) {
        // The tags are read from the source name the engine gives for its track, turned into a
        // plain path, not from the source of the entry passed in.
        const auto name = vorx::Ref<vorx::IString>::adopt(track->GetSourceName());
        readTags(stored, m_host.EngineUrlText(textOf(name.get())));
    }
    return index;
}

// Both sides lose the same index. Without a project only the entry goes, which SetAudioProject
// relies on to keep the tracks of a project attached again.
void CPrjPlaylist::RemoveEntry(std::int32_t index) {
    if (m_project) {
        m_project->RemoveTrack(index);
    }
    CPlaylist::RemoveEntry(index);
}

// One order is drawn and used for both sides. With order 2, 0, 1 the track at 2 is moved to 0,
// which leaves 2, 0, 1; the other two are then in place and need no move.
void CPrjPlaylist::Shuffle() {
    const std::vector<std::int32_t> order = ShuffledOrder(GetCount());
    Reorder(order);
    if (!m_project) {
        return;
    }
    // Track by track from the front: the one entry i now holds is moved to i from where it
    // stands (the tracks before i are already in place).
    std::vector<std::int32_t> current(order.size());
    std::iota(current.begin(), current.end(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at =
            std::find(current.begin() + static_cast<std::ptrdiff_t>(i), current.end(), order[i]);
        if (at != current.begin() + static_cast<std::ptrdiff_t>(i)) {
            m_project->MoveTrack(static_cast<std::int32_t>(at - current.begin()),
                                 static_cast<std::int32_t>(i));
            // Repeats the engine's move in current: the element at at goes to i and those between
            // shift back by one. Without it the next search would give positions that no longer
            // hold in the project.
            std::rotate(current.begin() + static_cast<std::ptrdiff_t>(i), at, at + 1);
        }
    }
}

// The stream is made from the entry's source and not from the engine track, so it needs no
// attached project.
vorx::Ref<vorx::ISoundStream> CPrjPlaylist::GetSoundStream(std::int32_t index) {
    const auto url = m_host.MakeEngineUrl(GetEntry(index).GetSource());
    return url ? m_host.CreateSoundStream(url.get()) : vorx::Ref<vorx::ISoundStream>();
}

// Old equalizers are removed before the settings are looked at, so a repeated call does not stack
// them and an entry without settings ends up with none. Normalizers are of another kind and stay.
void CPrjPlaylist::ApplyEqualizers() {
    if (!m_project) {
        return;
    }
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        const CEntry entry = GetEntry(i);
        const auto track = vorx::Ref<vorx::IAudioTrack>::adopt(m_project->GetTrack(i));
        if (!track) {
            continue;
        }
        removeFilters(*track, vorx::kEqualizerFilterKind);
        const auto settings = entry.GetEqualizer();
        if (!settings) {
            continue;
        }
        const auto filter =
            m_host.CreateAudioFilter(vorx::kEqualizerFilterKind, vorx::kIdEqualizerFilter);
        const auto equalizer =
            vorx::query<vorx::IEqualizerFilter>(filter.get(), vorx::kIdEqualizerFilter);
        // The old equalizer is already gone at this point. The failure concerns this track alone,
        // and the loop goes on to the next.
        if (!equalizer) {
            m_host.ReportError(
                u"The disc-writing engine has no filter "
                u"\"audio.filter.equalizer\": track " +
                std::u16string(entry.GetTitle()) + u" is written without its equalizer.");
            continue;
        }
        equalizer->SetPreset(settings->preset());
        track->AddFilter(filter.get());
    }
}

// The normalizers are taken off every track first, even when a new volume follows, so each track
// ends with at most one. If the engine can make no new one, the tracks stay without.
void CPrjPlaylist::SetNormalization(std::int32_t mode, double volume) {
    CPlaylist::SetNormalization(mode, volume);
    if (!m_project) {
        return;
    }
    const auto tracks = tracksOf(*m_project);
    for (const auto& track : tracks) {
        removeFilters(*track, vorx::kNormalizeFilterKind);
    }
    if (mode <= kNormalizeOff) {
        return;
    }
    // One filter object serves every track.
    const auto filter = normalizer(volume);
    if (!filter) {
        return;
    }
    for (const auto& track : tracks) {
        track->AddFilter(filter.get());
    }
}

void CPrjPlaylist::SetPauseMode(std::int32_t mode) {
    CPlaylist::SetPauseMode(mode);
    if (!m_project) {
        return;
    }
    // The smaller count keeps the index valid on both sides should the project and the playlist
    // differ in length.
    const std::int32_t count = std::min(GetCount(), m_project->GetTrackCount());
    for (std::int32_t i = 0; i < count; ++i) {
        if (const auto track = vorx::Ref<vorx::IAudioTrack>::adopt(m_project->GetTrack(i))) {
            track->SetPause(GetEntry(i).GetPause());
        }
    }
}

void CPrjPlaylist::SetAudioProject(vorx::Ref<vorx::IAudioComponent> project) {
    // The entries go with the tracks of the previous project; attached again, a project keeps
    // its tracks and only the entries are made anew.
    if (project && project.get() == m_project.get()) {
        // The parameter still holds its own reference, so the project lives on. With m_project
        // empty, the RemoveEntry calls below leave its tracks alone.
        m_project = {};
    }
    // Removing from the back keeps the remaining indices valid, in the playlist and in the
    // previous project.
    for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
        RemoveEntry(i);
    }
    m_project = std::move(project);
    if (!m_project) {
        return;
    }
    bool anyTrack = false;
    bool normalizerSeen = false;
    double volume = 89.0;
    std::int32_t pauseMode = GetPauseMode();
    for (const auto& track : tracksOf(*m_project)) {
        CEntry entry;
        const auto name = vorx::Ref<vorx::IString>::adopt(track->GetSourceName());
        std::u16string source = textOf(name.get());
        if (source.rfind(u"file:", 0) == 0) {
            source = m_host.EngineUrlText(source);
        }
        entry.SetSource(source);
        // The title from the file name comes first, so that readTags replaces it only when the
        // file has a title.
        entry.SetTitle(titleOf(source));
        if (m_host.IsFeatureEnabled(kFeatureTags)) {
            readTags(entry, source);
        }
        entry.SetLength(millisecondsOf(track->GetDuration()));
        const double pause = track->GetPause();
        // The entry keeps the engine's value, -1 included; only the comparison below uses the
        // converted seconds.
        entry.SetPause(pause);
        // The engine's standard pause (-1) is the two seconds of the standard mode.
        const double seconds = pause < 0.0 ? kNewTrackPause : pause;
        // The first track sets the mode, and later ones can only change it to per track. Pauses of
        // 2.0, 2.05 and 0 give standard, still standard (0.05 is within the tolerance), then per
        // track.
        if (!anyTrack) {
            pauseMode = std::abs(seconds - kNewTrackPause) < kPauseTolerance ? kPauseStandard
                        : std::abs(seconds) < kPauseTolerance                ? kPauseNone
                                                                             : kPausePerTrack;
        } else if (pauseMode == kPauseStandard &&
                   std::abs(seconds - kNewTrackPause) >= kPauseTolerance) {
            pauseMode = kPausePerTrack;
        } else if (pauseMode == kPauseNone && std::abs(seconds) >= kPauseTolerance) {
            pauseMode = kPausePerTrack;
        }
        anyTrack = true;
        // The base version is named explicitly because the track exists already; the override
        // would add a second one to the project.
        const std::int32_t index = CPlaylist::InsertEntry(entry, -1);
        for (const auto& filter : filtersOf(*track)) {
            if (sameKind(filter->GetKind(), vorx::kNormalizeFilterKind)) {
                normalizerSeen = true;
                // Where several normalizers are found, the last one read sets the volume.
                volume = filter->GetParameter();
            } else if (sameKind(filter->GetKind(), vorx::kEqualizerFilterKind)) {
                GetEntry(index).SetEqualizer(
                    m_host.MakeEqualizerData(static_cast<std::int32_t>(filter->GetParameter())));
            }
        }
    }
    // StorePauseMode is used instead of SetPauseMode, whose override would write pauses to the
    // tracks just read. SetNormalization does act on the tracks: a normalizer on just one of them
    // puts one at that volume on all. A project without tracks leaves both settings as they were.
    if (anyTrack) {
        StorePauseMode(pauseMode);
        SetNormalization(normalizerSeen ? kNormalizeAutomatic : kNormalizeOff, volume);
    }
}

// The base class is initialized before m_source, so the message is built from source before the
// text is moved away.
CPrjPlaylistError::CPrjPlaylistError(std::u16string source)
    : std::runtime_error("The disc-writing engine could not make an audio track of " +
                         vanto::String(source.c_str()).toStdString()),
      m_source(std::move(source)) {}
