#pragma once
// Turns what the user drops on or picks in a compilation page (files, playlist files among
// them) into the ordered list of local paths the page adds: playlists expanded into their
// entries through the process-wide playlist factory, entries filtered by extension, files a
// playlist already listed not listed twice, the loose files optionally in natural order.
// One thread at a time.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {
class CException;
}

// Where the resolver's reading errors go. The default entries write into the application's
// run report (nothing without an application); tests give their own.
struct SAudioResolverReport {
    std::function<void(const vanto::CException&)> addException;
    std::function<void(const std::u16string&)> addError;

    static SAudioResolverReport runReport();
};

class CAudioPlaylistResolver : public vanto::CObject {
public:
    // The sort mode of getFileList that puts the loose files into natural order.
    static constexpr std::int32_t kSortNatural = 1;

    // expandPlaylists: the build's playlist expansion (feature 27), fixed for the resolver's
    // life; without it every item, playlists included, is a plain file.
    explicit CAudioPlaylistResolver(
        bool expandPlaylists, SAudioResolverReport report = SAudioResolverReport::runReport());

    // Keeps a copy of the URI, as a playlist file or as a plain file.
    void addItem(const vanto::IURI& uri);
    // The URI of the local path, then addItem.
    void addPath(const std::u16string& path);
    // The accepted extensions from a file-dialog filter ("Audio|*.MP3;*.wav||"); the
    // previous ones are dropped. An empty filter accepts every extension.
    void setFilter(const vanto::String& filter);
    // Forgets the added items; the filter stays.
    void clear();
    // Whether a playlist entry with this path passes the filter.
    bool isAccepted(const std::u16string& path) const;
    // Playlist entries first, in playlist order and filtered; then the plain files not already
    // listed by a playlist, unfiltered, in natural order with kSortNatural, else as added.
    // A playlist that cannot be read is reported and skipped.
    std::vector<std::u16string> getFileList(std::int32_t sortMode) const;
    // The playlist file types the factory reads, as playlist::IPlaylistFileType objects.
    vanto::P<vanto::IEnum> getPlaylistFileTypes() const;

    bool expandsPlaylists() const { return m_expandPlaylists; }

private:
    void expandPlaylist(const vanto::P<vanto::IURI>& uri, std::vector<std::u16string>& output,
                        std::map<std::u16string, vanto::P<vanto::IURI>>& seen) const;

    std::vector<vanto::P<vanto::IURI>> m_playlistFiles;
    std::vector<vanto::P<vanto::IURI>> m_plainFiles;
    // Lower-case extensions with their leading "."; the value is always 1.
    std::map<std::u16string, std::int32_t> m_extensions;
    const bool m_expandPlaylists;
    const SAudioResolverReport m_report;
};
