#pragma once

#include <vector>

#include "playlist/Playlist.h"
#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/FileTypes.h"

namespace playlist {

// One playlist file format: its name, its extensions, and how a file of it is opened and saved.
class IPlaylistFileType : public virtual vanto::IFileType {
public:
    // Reads the file; the reader's errors pass to the caller.
    virtual P<IPlaylist> openPlaylist(const P<vanto::IURI>& uri) = 0;
    virtual void savePlaylist(const P<IPlaylist>& list, const P<vanto::IURI>& uri) = 0;
    // With or without the leading ".", ignoring case.
    virtual bool supportsExtension(const String& extension) = 0;
    virtual const vanto::IArray& getExtensionList() = 0;
};

// Picks the playlist format by extension, trying M3U, WPL, iTunes, XSPF and PLS in this order.
// One process-wide object, filled once; any thread may read it.
class CPlaylistFactory : public vanto::CObject {
public:
    CPlaylistFactory();
    // A new empty playlist to fill and save.
    P<IPlaylist> createPlaylist();
    bool canOpen(const P<vanto::IURI>& uri);
    // Null when no format takes the extension; the reader's errors pass to the caller.
    P<IPlaylist> openPlaylist(const P<vanto::IURI>& uri);
    // Raises vanto::CException "Unsupported playlist type: " and the URI when no format takes
    // the extension: nothing would be written.
    void savePlaylist(const P<IPlaylist>& list, const P<vanto::IURI>& uri);
    const std::vector<P<IPlaylistFileType>>& getFileTypes() const { return m_types; }

private:
    P<IPlaylistFileType> typeOf(const vanto::IURI& uri) const;
    std::vector<P<IPlaylistFileType>> m_types;
};

CPlaylistFactory& getPlaylistFactory();

}  // namespace playlist

template <>
struct vanto::TGlobalObjectCreator<playlist::CPlaylistFactory> {
    static void create(P<playlist::CPlaylistFactory>& out);
};
