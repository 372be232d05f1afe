/*
 * Collects dropped or chosen files and turns them into one flat list of local paths. Items are
 * divided on arrival into playlists and plain files, and nothing is opened until the list is asked
 * for. The list then holds the playlists' entries first, in playlist order, followed by the plain
 * files, sorted on request, without those a playlist already named. The extension filter applies
 * to playlist entries only, and building the list leaves the collected items unchanged, so it can
 * be repeated.
 */
#include "kelvad/audio/AudioPlaylistResolver.h"

#include <algorithm>
#include <exception>

#include "kelvad/audio/RunReport.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/Array.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringComparer.h"
#include "vanto/data/VariantContainers.h"

namespace {

using vanto::P;
using vanto::String;

vanto::IPathes& pathes() {
    return *vanto::globalObject<vanto::IPathes>();
}

// The local path of a URI; empty for a URI of another scheme.
std::u16string localPath(const vanto::IURI& uri) {
    const String path = pathes().uriToPath(uri, false);
    return path.isNull() ? std::u16string() : path.toStdU16String();
}

// Applied both when an extension is stored and when one is looked up; the map compares exactly, so
// the two sides must fold case alike.
std::u16string lowerCase(const std::u16string& text) {
    return String(text.c_str(), static_cast<std::int32_t>(text.size()))
        .toLowerCase()
        .toStdU16String();
}

// The pieces between the separators, empty pieces left out.
std::vector<std::u16string> split(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> pieces;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // Without a further separator find gives npos, which min cuts to the text's length; begin
        // then becomes length + 1 and ends the loop. "a;;b" gives "a" and "b".
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin) {
            pieces.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return pieces;
}

// The one natural-order comparer of the process, case ignored.
const vanto::IStringComparer& naturalOrder() {
    // Made on first use and kept until the process ends, so handing out a reference is sound.
    // Digits compare as numbers: "track2" comes before "track10".
    static const P<vanto::CNumericBasedStringComparer> comparer =
        vanto::newObject<vanto::CNumericBasedStringComparer>(true);
    return *comparer;
}

String sortKey(const vanto::IURI& uri) {
    const String path = uri.getPath();
    return path.isNull() ? String() : path;
}

}  // namespace

SAudioResolverReport SAudioResolverReport::runReport() {
    return {[](const vanto::CException& error) { reportAudioException(error); },
            [](const std::u16string& text) { reportAudioError(text); }};
}

CAudioPlaylistResolver::CAudioPlaylistResolver(bool expandPlaylists, SAudioResolverReport report)
    : m_expandPlaylists(expandPlaylists), m_report(std::move(report)) {}

void CAudioPlaylistResolver::addItem(const vanto::IURI& uri) {
    // The resolver keeps its own copy, so the caller may change or drop its URI afterwards.
    P<vanto::IURI> copy = uri.clone();
    if (m_expandPlaylists && playlist::getPlaylistFactory().canOpen(copy)) {
        m_playlistFiles.push_back(std::move(copy));
    } else {
        // With expansion off a playlist lands here too and is listed as a file itself.
        m_plainFiles.push_back(std::move(copy));
    }
}

void CAudioPlaylistResolver::addPath(const std::u16string& path) {
    const P<vanto::IURI> uri =
        pathes().pathToUri(String(path.c_str(), static_cast<std::int32_t>(path.size())));
    addItem(*uri);
}

// Replaces the former filter. "Audio|*.mp3;*.WMA" splits into a description and a pattern piece
// and stores ".mp3" and ".wma". A null or empty filter leaves the map empty, which accepts every
// path.
void CAudioPlaylistResolver::setFilter(const String& filter) {
    m_extensions.clear();
    const std::vector<std::u16string> pieces =
        split(filter.isNull() ? std::u16string() : filter.toStdU16String(), u'|');
    // Description and patterns alternate; an odd last piece has no patterns.
    for (std::size_t i = 1; i < pieces.size(); i += 2) {
        for (const std::u16string& pattern : split(pieces[i], u';')) {
            const std::size_t dot = pattern.find(u'.');
            // A pattern without "." ("*") names no extension.
            if (dot != std::u16string::npos) {
                m_extensions[lowerCase(pattern.substr(dot))] = 1;
            }
        }
    }
}

// Forgets the items but keeps the filter.
void CAudioPlaylistResolver::clear() {
    m_playlistFiles.clear();
    m_plainFiles.clear();
}

bool CAudioPlaylistResolver::isAccepted(const std::u16string& path) const {
    if (m_extensions.empty()) {
        return true;
    }
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::size_t nameBegin = slash == std::u16string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(u'.');
    // A dot in a folder name is no extension: in "C:\a.b\song" the last dot is at 4 and the name
    // begins at 7.
    if (dot == std::u16string::npos || dot < nameBegin) {
        return m_extensions.contains(std::u16string());
    }
    return m_extensions.contains(lowerCase(path.substr(dot)));
}

void CAudioPlaylistResolver::expandPlaylist(const P<vanto::IURI>& uri,
                                            std::vector<std::u16string>& output,
                                            std::map<std::u16string, P<vanto::IURI>>& seen) const {
    playlist::CPlaylistFactory& factory = playlist::getPlaylistFactory();
    // Asked again at reading time, since the answer was taken when the item was added; a refusal
    // now adds nothing and reports nothing.
    if (!factory.canOpen(uri)) {
        return;
    }
    const P<playlist::IPlaylist> list = factory.openPlaylist(uri);
    if (!list) {
        return;
    }
    const playlist::ItemList& items = list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const P<vanto::IURI> location = items[i] ? items[i]->getLocation() : nullptr;
        // An entry without a location or outside the local file system names no file to add.
        const std::u16string path = location ? localPath(*location) : std::u16string();
        if (path.empty() || !isAccepted(path)) {
            continue;
        }
        // Written straight into the caller's list, so entries survive a later exception. An entry
        // named twice is listed twice; seen only serves to hold back plain files.
        output.push_back(path);
        seen.emplace(path, location);
    }
}

std::vector<std::u16string> CAudioPlaylistResolver::getFileList(std::int32_t sortMode) const {
    std::vector<std::u16string> output;
    std::map<std::u16string, P<vanto::IURI>> seen;
    for (const P<vanto::IURI>& uri : m_playlistFiles) {
        // A playlist that fails keeps the entries taken before; the next one is read.
        try {
            expandPlaylist(uri, output, seen);
        } catch (const vanto::CException& error) {
            // Either callback may be unset, and calling an empty std::function would throw out of
            // this handler and lose the list.
            if (m_report.addException) {
                m_report.addException(error);
            }
        } catch (...) {
            if (m_report.addError) {
                m_report.addError(u"CAudioPlaylistResolver::getFileList - error in playlistfile");
            }
        }
    }

    // Sorting works on a copy because the method is const and the members keep the order of adding
    // for other sort modes.
    std::vector<P<vanto::IURI>> plain = m_plainFiles;
    if (sortMode == kSortNatural) {
        const vanto::IStringComparer& comparer = naturalOrder();
        // Stable, so files with equal keys, such as names differing only in case, stay in the
        // order they were added.
        std::stable_sort(plain.begin(), plain.end(),
                         [&comparer](const P<vanto::IURI>& a, const P<vanto::IURI>& b) {
                             return comparer.compare(sortKey(*a), sortKey(*b)) < 0;
                         });
    }
    for (const P<vanto::IURI>& uri : plain) {
        const std::u16string path = localPath(*uri);
        // A dropped item outside the local file system names no file to add.
        if (!path.empty() && !seen.contains(path)) {
            // The path is not entered in seen, so a plain file added twice appears twice. The
            // comparison with playlist entries is exact, case included.
            output.push_back(path);
        }
    }
    return output;
}

P<vanto::IEnum> CAudioPlaylistResolver::getPlaylistFileTypes() const {
    // A new array for each call, filled from the factory whether or not this resolver expands
    // playlists.
    const P<vanto::CArray> types = vanto::newObject<vanto::CArray>();
    for (const P<playlist::IPlaylistFileType>& type :
         playlist::getPlaylistFactory().getFileTypes()) {
        types->add(type.get());
    }
    return vanto::getArrayEnum(P<vanto::IArray>(types));
}
