#pragma once

#include <string>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace playlist {

using vanto::P;
using vanto::String;

// One playlist entry: a location and a title (the null text when it has none).
class IPlaylistItem : public virtual vanto::IBase {
public:
    virtual String getTitle() = 0;
    virtual void setTitle(const String& title) = 0;
    // May be null.
    virtual P<vanto::IURI> getLocation() = 0;
    // Keeps a copy of the URI.
    virtual void setLocation(const P<vanto::IURI>& location) = 0;
};

using ItemList = std::vector<P<IPlaylistItem>>;

// A playlist: an ordered, editable list of entries. One thread at a time.
class IPlaylist : public virtual vanto::IBase {
public:
    // Reads a file of the class's format and appends its entries.
    virtual void load(const P<vanto::IURI>& uri) = 0;
    // The live entries.
    virtual ItemList& getItems() = 0;
    // Appends an entry that has a non-empty location; others are ignored.
    virtual void addItem(const P<IPlaylistItem>& item) = 0;
    // Inserts before an existing position (0 .. count - 1); others are ignored.
    virtual void insertItem(std::int32_t index, const P<IPlaylistItem>& item) = 0;
};

// The in-memory playlist every format builds on. load raises
// vanto::CMethodNotImplementedError: it has no file format of its own.
class CPlaylistBase : public vanto::CObject, public virtual IPlaylist {
public:
    CPlaylistBase() = default;
    ~CPlaylistBase() override = default;
    void load(const P<vanto::IURI>& uri) override;
    ItemList& getItems() override { return m_items; }
    void addItem(const P<IPlaylistItem>& item) override;
    void insertItem(std::int32_t index, const P<IPlaylistItem>& item) override;

protected:
    ItemList m_items;
};

P<IPlaylistItem> createPlaylistItem(const P<vanto::IURI>& location, const String& title);
// From a local path; a relative path gives a relative location, written relative again.
P<IPlaylistItem> createPlaylistItem(const String& path, const String& title);

// The location of an entry text of an M3U or PLS file (null for an empty text). A text with a
// scheme ("http://...") is taken as it stands; Windows forms made elsewhere keep their meaning
// (drive letters, UNC paths; a path starting with one "\" lies below the playlist's folder);
// "\" separates folders as "/" does; an absolute Linux path stays; a relative one is resolved
// against the folder.
P<vanto::IURI> locationFromText(const String& text, const P<vanto::IURI>& folder);
// The text the line formats store for a location: the local path of a file location, the path
// of a relative one, the complete text of any other; the null text for none.
String pathOfLocation(const P<vanto::IURI>& location);

}  // namespace playlist
