#include "kelvad/audiocd/Playlist.h"

#include <cstdlib>
#include <ctime>
#include <utility>

std::int32_t CPlaylist::InsertEntry(const CEntry& entry, std::int32_t position) {
    CEntry copy = entry;
    copy.m_equalizerShown = m_perTrackEqualizer;
    if (position < 0) {
        m_entries.push_back(std::move(copy));
        return GetCount() - 1;
    }
    m_entries.insert(m_entries.begin() + position, std::move(copy));
    return position;
}

void CPlaylist::RemoveEntry(std::int32_t index) {
    m_entries.erase(m_entries.begin() + index);
}

void CPlaylist::MoveEntry(std::int32_t from, std::int32_t to) {
    const CEntry moved = GetEntry(from);
    RemoveEntry(from);
    InsertEntry(moved, to);
}

void CPlaylist::RemoveUnusableEntries() {
    for (std::int32_t index = GetCount() - 1; index >= 0; --index) {
        if (GetEntry(index).IsUnusable()) {
            RemoveEntry(index);
        }
    }
}

void CPlaylist::Shuffle() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (std::int32_t k = 1; k < GetCount(); ++k) {
        const std::int32_t j = std::rand() % (k + 1);
        std::swap(m_entries[k], m_entries[j]);
    }
}

void CPlaylist::SetNormalization(std::int32_t mode, double volume) {
    m_normalizeMode = mode;
    m_normalizeVolume = volume;
}

void CPlaylist::SetPauseMode(std::int32_t mode) {
    m_pauseMode = mode;
    if (mode == kPausePerTrack) {
        return;
    }
    const double pause = mode == kPauseStandard ? kStandardPause : 0.0;
    for (CEntry& entry : m_entries) {
        entry.m_pause = pause;
    }
}
