/*
 * Builds the engine project behind a data disc: paths are split into names, walked down from the
 * root node, and turned into directory and file nodes. The public edits check their input, take
 * the lock and answer a code, while the private helpers do no locking of their own. Type and UDF
 * version are stored first and then translated into the engine's list of file systems. The
 * DVD-Video preparation builds on the file adding step, so it checks the local folder first and
 * lets go of the lock before adding files.
 */
#include "pelk2/DataTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "pelk2/LastError.h"
#include "pelk2/pelk2.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectSource.h"

namespace pelk2 {
namespace {

namespace stdfs = std::filesystem;
using vorx::engine::CDataNode;

// UDF revisions by version number (index + 1).
constexpr const char16_t* kUdfNames[] = {u"UDF 1.02", u"UDF 1.50", u"UDF 2.00",
                                         u"UDF 2.01", u"UDF 2.50", u"UDF 2.60"};
// Has to match the number of names above: setUdfVersion accepts versions up to this value and
// applyFileSystems indexes the table with version - 1, so version 6 reads index 5, the last one.
constexpr int kUdfVersions = 6;

// The returned Ref owns the string. Callers that write text(...).get() inside a call rely on the
// temporary living until the end of that full expression, so the raw pointer must not be stored
// from there.
vorx::Ref<vorx::IString> text(const std::u16string& value) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeWideText(value.c_str(), static_cast<int32_t>(value.size())));
}

// Records the error and hands the same code back, so callers can do both in one return. The code
// must not be 0, because callers test the result for non-zero.
int fail(int code, std::u16string detail) {
    setError(code, std::move(detail));
    return code;
}

// Folds only A to Z, independent of the locale; other characters pass through unchanged.
std::u16string lowered(std::u16string value) {
    for (char16_t& c : value) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return value;
}

// Whether a local file can be opened for reading now.
bool readable(const std::string& path) {
    // Opening is tried for real because stat can succeed on a file whose permissions forbid
    // reading it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

CDataTree::CDataTree(vorx::IManager* manager)
    : m_project(vorx::Ref<vorx::engine::CDataProject_Impl>::adopt(
          vorx::engine::CDataProject_Impl::create(manager))) {
    if (!m_project) {
        throw std::bad_alloc();
    }
    // Brings the engine's list in step with the default type and version. No lock is needed while
    // the object is still being constructed.
    applyFileSystems();
}

CDataNode* CDataTree::folderAt(const std::vector<std::u16string>& names) {
    CDataNode* folder = m_project->root();
    for (const std::u16string& name : names) {
        CDataNode* next = folder->child(name);
        // A file in the middle of the path ends the walk just like a missing name.
        if (!next || !next->isDirectory()) {
            return nullptr;
        }
        folder = next;
    }
    return folder;
}

// For "a/b/c" the parent becomes the node at a/b and the name "c". Missing parent folders are not
// created. The two outputs may be used only when 0 comes back, as a failure can leave them partly
// set.
int CDataTree::placeOf(const std::u16string& path, CDataNode*& parent, std::u16string& name) {
    std::vector<std::u16string> names;
    // A path without names has no last name to take, and back() on an empty vector is undefined.
    if (!splitDiscPath(path, names) || names.empty()) {
        return fail(PELK_ERROR_INVALID_PARAM, u"Not a path on the disc: \"" + path + u"\"");
    }
    name = names.back();
    names.pop_back();
    parent = folderAt(names);
    if (!parent) {
        return fail(PELK_ERROR_NOT_FOUND, u"The folder of \"" + path + u"\" does not exist.");
    }
    // A folder counts as a duplicate as much as a file does, so creating an existing folder is an
    // error and not a no-op.
    if (parent->child(name)) {
        return fail(PELK_ERROR_ALREADY_EXISTS, u"\"" + path + u"\" is already on the disc.");
    }
    return PELK_ERROR_NONE;
}

int CDataTree::createFolder(const std::u16string& path) {
    std::lock_guard guard(m_lock);
    CDataNode* parent = nullptr;
    std::u16string name;
    if (const int code = placeOf(path, parent, name)) {
        return code;
    }
    auto folder = vorx::Ref<vorx::IDataDirectory>::adopt(
        parent->CreateDirectory(text(name).get(), text(name).get(), nullptr));
    if (!folder) {
        return fail(PELK_ERROR_INVALID_PARAM, u"The folder \"" + path + u"\" was refused.");
    }
    return PELK_ERROR_NONE;
}

// The local file is checked before the lock is taken, so slow file access does not hold up other
// threads using the tree.
int CDataTree::addFile(const std::u16string& source, const std::u16string& path) {
    if (source.empty()) {
        return fail(PELK_ERROR_INVALID_PARAM, u"No source file was given for \"" + path + u"\".");
    }
    std::error_code error;
    // Made absolute so that the locator stays right if the working directory changes before the
    // disc is written.
    const std::string local =
        stdfs::absolute(stdfs::path(vorx::engine::utf8Of(source)), error).string();
    struct stat facts {};
    // stat follows symbolic links, so a link to a regular file is accepted with the size of its
    // target.
    if (error || ::stat(local.c_str(), &facts) != 0) {
        return fail(PELK_ERROR_NOT_FOUND, u"The source file \"" + source + u"\" does not exist.");
    }
    if (!S_ISREG(facts.st_mode)) {
        return fail(PELK_ERROR_NOT_A_FILE, u"The source \"" + source + u"\" is not a file.");
    }
    if (!readable(local)) {
        return fail(PELK_ERROR_READ_INPUT, u"The source file \"" + source + u"\" cannot be read.");
    }
    std::lock_guard guard(m_lock);
    CDataNode* parent = nullptr;
    std::u16string name;
    if (const int code = placeOf(path, parent, name)) {
        return code;
    }
    const auto locator = text(vorx::engine::fileLocatorOf(local));
    auto file = vorx::Ref<vorx::IDataNode>::adopt(parent->AddFile(
        text(name).get(), text(name).get(), locator.get(), static_cast<uint64_t>(facts.st_size)));
    if (!file) {
        return fail(PELK_ERROR_INVALID_PARAM, u"The file \"" + path + u"\" was refused.");
    }
    return PELK_ERROR_NONE;
}

int CDataTree::setTitle(const std::u16string& title) {
    std::lock_guard guard(m_lock);
    // The limit is worked out under the same lock as the change, so a setType on another thread
    // cannot come between them. Lengths are UTF-16 units: a character outside the basic plane
    // counts as two.
    const int limit = hasJoliet() ? 16 : 32;
    if (static_cast<int>(title.size()) > limit) {
        return fail(PELK_ERROR_INVALID_PARAM, u"The title \"" + title + u"\" is longer than " +
                                                  vorx::engine::utf16Of(std::to_string(limit)) +
                                                  u" characters.");
    }
    m_project->SetLabel(text(title).get());
    return PELK_ERROR_NONE;
}

// Files directly in the folder are taken, subfolders are skipped. If adding one fails, its code is
// returned at once; files added before it stay in the tree and the DVD-Video layout is not
// switched on.
int CDataTree::prepareVideoTs(const std::u16string& folder) {
    const stdfs::path local(vorx::engine::utf8Of(folder));
    std::error_code error;
    if (!stdfs::exists(local, error)) {
        return fail(PELK_ERROR_NOT_FOUND, u"The folder \"" + folder + u"\" does not exist.");
    }
    if (!stdfs::is_directory(local, error)) {
        return fail(PELK_ERROR_NOT_A_FOLDER, u"\"" + folder + u"\" is not a folder.");
    }
    std::vector<stdfs::path> files;
    // The error_code forms are used so that a failure to open or advance ends the loop and is
    // reported below instead of throwing.
    for (stdfs::directory_iterator it(local, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        return fail(PELK_ERROR_READ_INPUT, u"The folder \"" + folder + u"\" cannot be read.");
    }
    // Directory iteration has no defined order; sorting makes the order of adding repeatable.
    std::sort(files.begin(), files.end());
    const bool hasVideoManager = std::any_of(files.begin(), files.end(), [](const stdfs::path& p) {
        return lowered(vorx::engine::utf16Of(p.filename().string())) == u"video_ts.ifo";
    });
    if (!hasVideoManager) {
        return fail(PELK_ERROR_INCOMPATIBLE_FILE_FORMAT,
                    u"The folder \"" + folder + u"\" holds no VIDEO_TS.IFO.");
    }
    {
        // The block ends the lock before the files are added: addFile takes the same non-recursive
        // mutex, and holding it here would deadlock.
        std::lock_guard guard(m_lock);
        CDataNode* root = m_project->root();
        CDataNode* existing = root->child(u"VIDEO_TS");
        if (existing && !existing->isDirectory()) {
            return fail(PELK_ERROR_ALREADY_EXISTS, u"\"/VIDEO_TS\" is already a file on the disc.");
        }
        // A VIDEO_TS folder that is already there is reused; clashes with its files show up later
        // as errors from addFile.
        if (!existing) {
            vorx::Ref<vorx::IDataDirectory>::adopt(
                root->CreateDirectory(text(u"VIDEO_TS").get(), text(u"VIDEO_TS").get(), nullptr));
        }
        if (!root->child(u"AUDIO_TS")) {
            vorx::Ref<vorx::IDataDirectory>::adopt(
                root->CreateDirectory(text(u"AUDIO_TS").get(), text(u"AUDIO_TS").get(), nullptr));
        }
    }
    for (const stdfs::path& file : files) {
        const std::u16string name = vorx::engine::utf16Of(file.filename().string());
        if (const int code = addFile(vorx::engine::utf16Of(file.string()), u"VIDEO_TS/" + name)) {
            return code;
        }
    }
    m_project->setDvdVideo(true);
    return PELK_ERROR_NONE;
}

int CDataTree::setType(int type) {
    // Refused before anything is stored, so a bad type leaves the project as it was.
    if (type != kTypeDefault && type != kTypeData && type != kTypeDvdVideo) {
        return fail(PELK_ERROR_NOT_SUPPORTED,
                    u"Unknown project type " + vorx::engine::utf16Of(std::to_string(type)) + u".");
    }
    std::lock_guard guard(m_lock);
    m_type = type;
    applyFileSystems();
    return PELK_ERROR_NONE;
}

int CDataTree::setUdfVersion(int version) {
    if (version < 0 || version > kUdfVersions) {
        return fail(
            PELK_ERROR_INVALID_PARAM,
            u"Unknown UDF version " + vorx::engine::utf16Of(std::to_string(version)) + u".");
    }
    std::lock_guard guard(m_lock);
    m_udf = version;
    applyFileSystems();
    return PELK_ERROR_NONE;
}

// Starts from an empty list so that choices from an earlier type or version do not linger. Type 0
// with version 0 gives only the type-appropriate entry; type 12 with version 3 gives ISO 9660, UDF
// 1.02 and UDF 2.00. The setters call it with the lock held.
void CDataTree::applyFileSystems() {
    m_project->ClearFilesystems();
    if (m_type == kTypeDvdVideo) {
        m_project->AddFileSystem(text(u"ISO9660-Level 2").get());
        m_project->AddFileSystem(text(u"UDF 1.02").get());
    } else {
        m_project->AddFileSystem(text(u"DiscTypeAppropriate.Primary").get());
    }
    if (m_udf > 0) {
        m_project->AddFileSystem(text(kUdfNames[m_udf - 1]).get());
    }
}

std::u16string CDataTree::title() {
    std::lock_guard guard(m_lock);
    return m_project->label();
}

int CDataTree::maxTitleLength() {
    std::lock_guard guard(m_lock);
    return hasJoliet() ? 16 : 32;
}

bool CDataTree::isEmpty() {
    std::lock_guard guard(m_lock);
    // Looks at the root's direct children only, so a single empty folder already makes the disc
    // non-empty.
    return m_project->root()->children().empty();
}

int64_t CDataTree::estimatedBytes() {
    std::lock_guard guard(m_lock);
    // The destination's type is not known here: the trees named count.
    return m_project->estimateSize(-1);
}

// Entries are copied out under the lock, so the caller can use them after later edits. On false
// the list is empty and no last error is set here; that is left to the caller.
bool CDataTree::list(const std::u16string& path, std::vector<ListedEntry>& entries) {
    entries.clear();
    std::vector<std::u16string> names;
    if (!splitDiscPath(path, names)) {
        return false;
    }
    std::lock_guard guard(m_lock);
    CDataNode* folder = folderAt(names);
    if (!folder) {
        return false;
    }
    for (const auto& node : folder->children()) {
        entries.push_back({node->name(), node->isDirectory(),
                           node->isDirectory() ? 0 : static_cast<int64_t>(node->size())});
    }
    return true;
}

}  // namespace pelk2
