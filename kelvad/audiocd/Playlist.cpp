/*
 * Carries out the changes to a compilation's track list, which lives in a single vector. Single
 * edits run through the virtual insert and remove, while a shuffle builds a new order first and
 * then exchanges the vector in one go. The pause mode is also written into the entries, so they
 * and the mode have to change together.
 */
#include "kelvad/audiocd/Playlist.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <utility>

std::int32_t CPlaylist::InsertEntry(const CEntry& entry, std::int32_t position) {
    CEntry copy = entry;
    // The copy may come from another playlist, so its flag is set to this one's.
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
    // A copy, since the removal would invalidate a reference. Moving 0 to 2 in A B C leaves B C,
    // then gives B C A.
    const CEntry moved = GetEntry(from);
    RemoveEntry(from);
    InsertEntry(moved, to);
}

void CPlaylist::RemoveUnusableEntries() {
    // Backwards, because a removal shifts only the entries already checked.
    for (std::int32_t index = GetCount() - 1; index >= 0; --index) {
        if (GetEntry(index).IsUnusable()) {
            RemoveEntry(index);
        }
    }
}

std::vector<std::int32_t> CPlaylist::ShuffledOrder(std::int32_t count) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (std::int32_t k = 1; k < count; ++k) {
        // j may equal k, so an entry can also stay where it is.
        const std::int32_t j = std::rand() % (k + 1);
        std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

void CPlaylist::Reorder(const std::vector<std::int32_t>& order) {
    std::vector<CEntry> entries;
    entries.reserve(order.size());
    // The order must name each index once: an entry left out is lost with the old vector.
    for (const std::int32_t from : order) {
        entries.push_back(std::move(m_entries[static_cast<std::size_t>(from)]));
    }
    m_entries = std::move(entries);
}

void CPlaylist::Shuffle() {
    Reorder(ShuffledOrder(GetCount()));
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
    // Overwrites the tracks' own pauses; returning to the per-track mode does not bring them back.
    for (CEntry& entry : m_entries) {
        entry.m_pause = pause;
    }
}
