/*
 * Holds the in-memory playlist and the conversions between texts, paths and URIs that the formats
 * share. Format classes append to the item list, usually with items from createPlaylistItem.
 * locationFromText interprets an entry read from a file, and pathOfLocation gives the text to
 * store for a location. Relative locations stay escaped while held as URIs and are unescaped on
 * the way out.
 */
#include "playlist/Playlist.h"

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

namespace playlist {

namespace {

// The URI is cloned on the way in, so later changes to the caller's object do not reach the item.
// getLocation hands out the held object itself, not a copy.
class CPlaylistItem : public vanto::CObject, public IPlaylistItem {
public:
    CPlaylistItem(const P<vanto::IURI>& location, const String& title)
        : m_location(location ? location->clone() : nullptr), m_title(title) {}
    String getTitle() override { return m_title; }
    void setTitle(const String& title) override { m_title = title; }
    P<vanto::IURI> getLocation() override { return m_location; }
    void setLocation(const P<vanto::IURI>& location) override {
        m_location = location ? location->clone() : nullptr;
    }

private:
    P<vanto::IURI> m_location;
    String m_title = String(vanto::null);
};

// The common gate of addItem and insertItem. Code that pushes into the list directly, as the
// iTunes reader does, bypasses it.
bool hasContent(const P<IPlaylistItem>& item) {
    if (!item) {
        return false;
    }
    const P<vanto::IURI> location = item->getLocation();
    return location && !location->isEmpty();
}

// Three characters are needed: "C:\a.mp3" qualifies, while "C:a.mp3" and a bare "C:" do not.
bool isDriveLetterPath(const std::u16string& text) {
    return text.size() >= 3 &&
           ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z')) &&
           text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
}

// The URI of a relative path: each segment escaped, "/" between them.
P<vanto::IURI> relativeURI(const std::u16string& path) {
    return vanto::newObject<vanto::CURI>(vanto::CURI::escape(String::copyOf(path.c_str()), "/"));
}

}  // namespace

void CPlaylistBase::load(const P<vanto::IURI>&) {
    throw vanto::CMethodNotImplementedError("Playlist base does not support any file action.",
                                            this);
}

void CPlaylistBase::addItem(const P<IPlaylistItem>& item) {
    if (hasContent(item)) {
        m_items.push_back(item);
    }
}

void CPlaylistBase::insertItem(std::int32_t index, const P<IPlaylistItem>& item) {
    // An index equal to the count is refused, so this cannot append, and on an empty list it does
    // nothing.
    if (index < 0 || !hasContent(item) || static_cast<std::size_t>(index) >= m_items.size()) {
        return;
    }
    m_items.insert(m_items.begin() + index, item);
}

P<IPlaylistItem> createPlaylistItem(const P<vanto::IURI>& location, const String& title) {
    return vanto::newObject<CPlaylistItem>(location, title);
}

P<IPlaylistItem> createPlaylistItem(const String& path, const String& title) {
    if (path.isEmpty()) {
        // The item exists but its location is empty, so addItem would ignore it.
        return createPlaylistItem(P<vanto::IURI>(vanto::newObject<vanto::CURI>()), title);
    }
    const std::u16string text = path.toStdU16String();
    // Only a leading "/" makes a path absolute here. Schemes, drive letters and backslashes get no
    // special meaning, unlike in locationFromText.
    const P<vanto::IURI> location = text.front() == u'/'
                                        ? vanto::globalObject<vanto::IPathes>()->pathToUri(path)
                                        : relativeURI(text);
    return createPlaylistItem(location, title);
}

P<vanto::IURI> locationFromText(const String& text, const P<vanto::IURI>& folder) {
    if (text.isNull() || text.isEmpty()) {
        return nullptr;
    }
    std::u16string path = text.toStdU16String();
    const std::size_t scheme = path.find(u"://");
    // A text that starts with "://" has no scheme name and is treated as a path.
    if (scheme != std::u16string::npos && scheme > 0) {
        return vanto::newObject<vanto::CURI>(text);
    }
    // Playlists made on Windows: drive letters and UNC paths name those places.
    if (isDriveLetterPath(path) || path.rfind(u"\\\\", 0) == 0) {
        // Has to come before the backslashes are replaced, or the leading "\\" of a UNC path would
        // already be "//".
        return vanto::uriOfWindowsPath(text);
    }
    for (char16_t& c : path) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    // The original text is tested because the copy already has "/" there. "\Music\a.mp3" is now
    // "/Music/a.mp3" and becomes "./Music/a.mp3"; without the dot the next check would take it for
    // an absolute local path.
    if (text.toStdU16String().front() == u'\\') {
        // Root of the Windows drive: here, the playlist's folder.
        path = u"." + path;
    }
    if (path.front() == u'/') {
        return vanto::globalObject<vanto::IPathes>()->pathToUri(String::copyOf(path.c_str()));
    }
    const P<vanto::IURI> relative = relativeURI(path);
    // Only an absolute folder can complete the path; otherwise the location stays relative.
    if (folder && !folder->isEmpty() && !folder->isRelative()) {
        return vanto::newObject<vanto::CURI>(*folder, *relative);
    }
    return relative;
}

String pathOfLocation(const P<vanto::IURI>& location) {
    if (!location || location->isEmpty()) {
        return String(vanto::null);
    }
    // Undoes the escaping of relativeURI, so a relative entry is written as a readable path and
    // not as "a%20b.mp3".
    if (location->isRelative() && !location->hasScheme()) {
        return vanto::CURI::unescape(location->getEscapedPath());
    }
    return vanto::globalObject<vanto::IPathes>()->uriToPath(*location, true);
}

}  // namespace playlist
