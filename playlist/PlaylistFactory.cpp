/*
 * Chooses a playlist format by file extension and passes opening and saving to it. Each format is
 * one CPlaylistFileType object holding a name, its extensions and two function pointers, so no
 * subclass per format is needed. The factory builds the table once in its constructor, and typeOf
 * searches it for canOpen, openPlaylist and savePlaylist. File contents play no part in the
 * choice.
 */
#include "playlist/PlaylistFactory.h"

#include "playlist/ITunesPlaylist.h"
#include "playlist/TextPlaylists.h"
#include "playlist/XmlPlaylists.h"
#include "vanto/core/Exception.h"

namespace playlist {

namespace {

using Opener = P<IPlaylist> (*)(const P<vanto::IURI>&);
using Saver = void (*)(const P<IPlaylist>&, const P<vanto::IURI>&);

// Wraps construction in a plain function, because a constructor has no address to store in the
// table. T needs a constructor taking the URI and must convert to IPlaylist.
template <class T>
P<IPlaylist> open(const P<vanto::IURI>& uri) {
    return vanto::newObject<T>(uri);
}

// A format by its name, extensions, reader and writer.
class CPlaylistFileType : public vanto::CObject, public IPlaylistFileType {
public:
    CPlaylistFileType(const char* name, std::initializer_list<const char*> extensions,
                      Opener opener, Saver saver)
        : m_name(name), m_opener(opener), m_saver(saver) {
        // The array is created by its member initializer, which runs before this body, so it can
        // be filled here.
        for (const char* extension : extensions) {
            m_extensions->add(String(extension).get());
        }
    }
    P<vanto::IURI> getIconUri() const override { return nullptr; }
    String getDescription() const override { return m_name; }
    const vanto::IArray& getExtensions() const override { return *m_extensions; }
    String getApplicationName() const override { return String(); }
    P<vanto::IURI> getApplication() const override { return nullptr; }

    P<IPlaylist> openPlaylist(const P<vanto::IURI>& uri) override { return m_opener(uri); }
    void savePlaylist(const P<IPlaylist>& list, const P<vanto::IURI>& uri) override {
        m_saver(list, uri);
    }
    // Accepts the extension with or without its dot and in any case: "M3U" becomes ".M3U" and
    // matches ".m3u".
    bool supportsExtension(const String& extension) override {
        const String dotted = extension->startsWith(".", 0) ? extension : "." + extension;
        for (std::int32_t i = 0; i < m_extensions->getCount(); ++i) {
            // The array hands back a general interface, so the string has to be recovered by a
            // cast. It holds nothing but the strings added in the constructor.
            const String known(dynamic_cast<vanto::IString*>(m_extensions->get(i)));
            if (dotted->equalsIgnoreCase(*known, 0, -1)) {
                return true;
            }
        }
        return false;
    }
    const vanto::IArray& getExtensionList() override { return *m_extensions; }

private:
    // None of these members is reassigned after construction. The references given out by
    // getExtensions and getExtensionList stay valid as long as this object lives.
    const String m_name;
    const P<vanto::CArray> m_extensions = vanto::newObject<vanto::CArray>();
    const Opener m_opener;
    const Saver m_saver;
};

}  // namespace

CPlaylistFactory::CPlaylistFactory() {
    // The first match wins. No extension appears twice now, so the order has no effect yet, but a
    // new format sharing one would be hidden by an earlier row. Any ".xml" or ".txt" file goes to
    // the iTunes reader, whatever it contains.
    m_types = {
        vanto::newObject<CPlaylistFileType>("M3U",
                                            std::initializer_list<const char*>{".m3u", ".m3u8"},
                                            &open<CM3uPlaylist>, &CM3uPlaylist::write),
        vanto::newObject<CPlaylistFileType>("WPL", std::initializer_list<const char*>{".wpl"},
                                            &open<CWplPlaylist>, &CWplPlaylist::write),
        vanto::newObject<CPlaylistFileType>("iTunes",
                                            std::initializer_list<const char*>{".xml", ".txt"},
                                            &open<CITunesPlaylist>, &CITunesPlaylist::write),
        vanto::newObject<CPlaylistFileType>("XML Shareable Playlist Format",
                                            std::initializer_list<const char*>{".xspf"},
                                            &open<CXspfPlaylist>, &CXspfPlaylist::write),
        vanto::newObject<CPlaylistFileType>("PLS", std::initializer_list<const char*>{".pls"},
                                            &open<CPlsPlaylist>, &CPlsPlaylist::write),
    };
}

P<IPlaylist> CPlaylistFactory::createPlaylist() {
    return vanto::newObject<CPlaylistBase>();
}

P<IPlaylistFileType> CPlaylistFactory::typeOf(const vanto::IURI& uri) const {
    const String extension = uri.getExtension();
    // A name without an extension belongs to no format; stopping here also keeps supportsExtension
    // from working on a null string.
    if (extension.isNull() || extension.isEmpty()) {
        return nullptr;
    }
    for (const P<IPlaylistFileType>& type : m_types) {
        if (type->supportsExtension(extension)) {
            return type;
        }
    }
    return nullptr;
}

// Looks at the extension alone. The file may still be missing or malformed, so openPlaylist can
// raise after this returned true.
bool CPlaylistFactory::canOpen(const P<vanto::IURI>& uri) {
    return uri && typeOf(*uri);
}

// A null URI or an unknown extension gives null, so callers must check the result; errors raised
// while the format reads the file pass through.
P<IPlaylist> CPlaylistFactory::openPlaylist(const P<vanto::IURI>& uri) {
    const P<IPlaylistFileType> type = uri ? typeOf(*uri) : nullptr;
    return type ? type->openPlaylist(uri) : nullptr;
}

void CPlaylistFactory::savePlaylist(const P<IPlaylist>& list, const P<vanto::IURI>& uri) {
    const P<IPlaylistFileType> type = uri ? typeOf(*uri) : nullptr;
    // Unlike opening, saving has no result that could show a failure, so an unknown type raises.
    // The message allows for a null URI too.
    if (!type) {
        throw vanto::CException(
            "Unsupported playlist type: " + (uri ? uri->toUTF8String() : String("")), "Error");
    }
    // The list is passed on unchecked; how a null or empty one is treated is up to the writer, and
    // the iTunes writer leaves the target untouched.
    type->savePlaylist(list, uri);
}

// Returns the one shared instance, which the creator at the end supplies.
CPlaylistFactory& getPlaylistFactory() {
    return *vanto::globalObject<CPlaylistFactory>();
}

}  // namespace playlist

// Defined outside the playlist namespace because a member of a vanto template cannot be defined
// inside an unrelated namespace.
void vanto::TGlobalObjectCreator<playlist::CPlaylistFactory>::create(
    P<playlist::CPlaylistFactory>& out) {
    out = newObject<playlist::CPlaylistFactory>();
}
