/*
 * Steps through the entries of a folder, or finds one object, and describes the current entry from
 * the facts read for it. The first next() opens the folder and reads all names at once; later
 * calls query one name after another through the same open descriptor. Entry URIs are built only
 * when asked for and dropped on the next move. A sub-cursor carries the identity of the folder
 * entry it comes from and compares it when it opens that folder.
 */
#include "bckprj/FilesystemCursor.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bckprj/Errors.h"
#include "bckprj/FileStatus.h"
#include "bckprj/Paths.h"

namespace bckprj {

namespace {

bool isSingleObjectUri(const std::string& text) {
    return !text.empty() && text.back() != '/';
}

// The names of the open folder, "." and ".." left out, in byte order; 0 or errno.
int readNames(int folder, std::vector<std::string>& names) {
    // closedir closes the descriptor it works on, so the listing gets a duplicate and the caller's
    // stays open for later statx calls.
    const int copy = ::dup(folder);
    if (copy < 0) {
        return errno;
    }
    DIR* const listing = ::fdopendir(copy);
    if (!listing) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* const entry = ::readdir(listing);
        if (!entry) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return error;
}

}  // namespace

// A final folder without an expected identity is dropped, because nothing could confirm on opening
// that it belongs to this folder. The last initializer reads m_uri, as the parameter has been
// moved from by then.
CFilesystemCursorW::CFilesystemCursorW(vanto::P<IURI> uri, FileIdentity expected,
                                       vanto::P<IURI> finalFolder)
    : m_uri(std::move(uri)),
      m_expected(expected),
      m_knownFinalFolder(expected.isKnown() ? std::move(finalFolder) : nullptr),
      m_single(isSingleObjectUri(m_uri->toString())) {}

vanto::P<IURI> CFilesystemCursorW::getUri() const {
    if (!m_entryUri) {
        m_entryUri = entryUri();
    }
    return m_entryUri;
}

vanto::P<IURI> CFilesystemCursorW::entryUri() const {
    const bool folder = m_facts.has(FilesystemFacts::kFolder);
    if (m_single) {
        // A folder found by a URI without the final "/" gets one here, so that createSubCursor
        // makes a cursor that lists it.
        return folder ? appendToUri(*m_uri, "/") : m_uri;
    }
    return appendToUri(*m_uri, folder ? m_name + "/" : m_name);
}

vanto::P<IURI> CFilesystemCursorW::getFinalUri() const {
    if (m_entryFinalUri) {
        return m_entryFinalUri;
    }
    // An entry that is no link lies at its name in the folder's real path.
    const bool link =
        m_facts.has(FilesystemFacts::kSymlink) || m_facts.has(FilesystemFacts::kReparsePoint);
    if (!m_single && m_onEntry && !link) {
        if (const vanto::P<IURI> folder = getFinalFolderUri()) {
            m_entryFinalUri =
                appendToUri(*folder, m_facts.has(FilesystemFacts::kFolder) ? m_name + "/" : m_name);
            return m_entryFinalUri;
        }
    }
    m_entryFinalUri = finalUri(*getUri());
    return m_entryFinalUri;
}

vanto::P<IURI> CFilesystemCursorW::getFinalFolderUri() const {
    // Only while the folder is open: that it is the one listed was checked when it opened.
    if (m_single || !m_folder) {
        return nullptr;
    }
    if (m_folderFinalResolved) {
        return m_folderFinalUri;
    }
    // Set before the attempt, so that a failed resolution is not repeated for each entry.
    m_folderFinalResolved = true;
    if (m_knownFinalFolder) {
        m_folderFinalUri = m_knownFinalFolder;
        return m_folderFinalUri;
    }
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(pathFromUri(*m_uri).c_str(), nullptr), &std::free);
    // Taken only when the real path leads to the folder that is open.
    if (real && m_folder && folderIdentityOf(real.get()) == identityOfHandle(m_folder.get())) {
        const std::string path(real.get());
        // The root stays "/", while "/data" becomes "/data/".
        m_folderFinalUri = uriFromPath(path == "/" ? path : path + "/");
    }
    return m_folderFinalUri;
}

void CFilesystemCursorW::forgetEntry() {
    m_entryUri = nullptr;
    m_entryFinalUri = nullptr;
}

bool CFilesystemCursorW::next() {
    if (m_finished) {
        return false;
    }
    forgetEntry();
    return m_single ? nextSingle() : nextEntry();
}

bool CFilesystemCursorW::nextSingle() {
    if (m_started) {
        m_finished = true;
        m_onEntry = false;
        return false;
    }
    const std::string path = pathFromUri(*m_uri);
    const std::size_t slash = path.rfind('/');
    // Only the last part of the path decides whether the object is hidden: "/home/x/.cache" gives
    // ".cache".
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    const int error = readFilesystemFacts(AT_FDCWD, path.c_str(), name, m_facts);
    if (error != 0) {
        raiseFilesystemError(m_uri.get(), error);
    }
    m_started = true;
    m_onEntry = true;
    return true;
}

void CFilesystemCursorW::openFolder() {
    std::string path = pathFromUri(*m_uri);
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (m_expected.isKnown()) {
        // A trailing "/" would follow a link in the last place; the folder is opened as the
        // entry that was listed.
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        flags |= O_NOFOLLOW;
    }
    vanto::win32::CUniqueFd folder(::open(path.c_str(), flags));
    if (!folder) {
        // Here ELOOP can mean that a link has taken the folder's place; passed on as ENOENT it
        // gives kObjectNotFound instead of the general reason.
        raiseFilesystemError(m_uri.get(), errno == ELOOP && m_expected.isKnown() ? ENOENT : errno);
    }
    // The identity is read from the open descriptor, not from the path, so a later swap at the
    // path cannot change the answer.
    if (m_expected.isKnown() && identityOfHandle(folder.get()) != m_expected) {
        raiseFilesystemError(m_uri.get(), ENOENT);
    }
    std::vector<std::string> names;
    const int error = readNames(folder.get(), names);
    if (error != 0) {
        raiseFilesystemError(m_uri.get(), error);
    }
    // Members change only after opening and reading have succeeded; an exception above leaves the
    // cursor unstarted, and the following next() opens the folder anew.
    m_folder = std::move(folder);
    m_folderFinalUri = nullptr;
    m_folderFinalResolved = false;
    m_names = std::move(names);
    m_nextName = 0;
    m_started = true;
}

bool CFilesystemCursorW::nextEntry() {
    if (!m_started) {
        openFolder();
    }
    while (m_nextName < m_names.size()) {
        const std::string& name = m_names[m_nextName];
        const int error = readFilesystemFacts(m_folder.get(), name.c_str(), name, m_facts);
        if (error == ENOENT) {
            // Removed since the folder was read.
            ++m_nextName;
            continue;
        }
        if (error != 0) {
            // m_nextName stays where it is, so another next() tries the same name again.
            m_onEntry = false;
            raiseFilesystemError(m_uri.get(), error);
        }
        m_name = name;
        ++m_nextName;
        m_onEntry = true;
        return true;
    }
    m_finished = true;
    m_onEntry = false;
    m_folder.reset();
    m_names.clear();
    return false;
}

void CFilesystemCursorW::reset() {
    forgetEntry();
    m_folderFinalUri = nullptr;
    m_folderFinalResolved = false;
    m_folder.reset();
    m_names.clear();
    m_nextName = 0;
    m_started = false;
    m_finished = false;
    m_onEntry = false;
    m_facts = FilesystemFacts{};
}

vanto::P<ICursor> CFilesystemCursorW::clone() const {
    // The expected identity goes along, so the clone makes the same check when it opens the
    // folder.
    return makeObject<CFilesystemCursorW>(m_uri, m_expected, m_knownFinalFolder);
}

vanto::P<ICursor> CFilesystemCursorW::createSubCursor() const {
    if (!m_onEntry) {
        return nullptr;
    }
    const bool folder = m_facts.has(FilesystemFacts::kFolder);
    // Other entries, links included, have a URI without a final "/" and get a single-object
    // cursor, which does not use an expected identity.
    const FileIdentity expected = folder ? m_facts.identity : FileIdentity{};
    // A folder that is no link lies at its name in this folder's real path.
    const bool link =
        m_facts.has(FilesystemFacts::kSymlink) || m_facts.has(FilesystemFacts::kReparsePoint);
    vanto::P<IURI> finalFolder;
    if (folder && !link) {
        if (const vanto::P<IURI> parent = getFinalFolderUri()) {
            finalFolder = appendToUri(*parent, m_name + "/");
        }
    }
    return makeObject<CFilesystemCursorW>(getUri(), expected, std::move(finalFolder));
}

vanto::P<ICursor> createFilesystemCursor(const IURI& uri) {
    return makeObject<CFilesystemCursorW>(vanto::P<IURI>(const_cast<IURI*>(&uri)));
}

}  // namespace bckprj
