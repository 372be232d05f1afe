/*
 * Turns a project's tree into an ISO 9660 / Joliet / UDF volume and wraps that volume as a disc
 * image of one or two sessions. A build object goes through fixed steps: check the sources, work
 * out the file-system flags, add the project's nodes, merge the earlier session's tree, add the
 * boot entry, then build. The walk over the project fills a map from project directories to volume
 * directories, and the merge depends on it, so the project must go in first. The same steps serve
 * as a silent estimate, where files are mostly replaced by streams of zeros of their size. Text
 * parsing for file-system names and boot types stands apart from the build as plain functions.
 */
#include "vorx/engine/DataImage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISOVolume.h"
#include "vorx/BootImage.h"
#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"

namespace vorx::engine {
namespace {

// Bytes in one block. Image sizes are rounded up to it, and the target's start and capacity are
// counted in it.
constexpr uint32_t kSectorSize = 2048;

struct NamedFlag {
    std::u16string_view name;
    int32_t flags;
};
// The names must be in lower case, because the lookups lower their key and then compare exactly.
// The last three have no flags of their own: fileSystemFlagsOf resolves them from the disc type
// before it searches the table, and they stand here so that isFileSystemName accepts them.
constexpr NamedFlag kFileSystems[] = {
    {u"iso9660-level 1", CISOVolume::kIsoLevel1},
    {u"iso9660-level 2", CISOVolume::kIsoLevel2},
    {u"romeo", CISOVolume::kIsoRomeo},
    {u"joliet", CISOVolume::kJoliet},
    {u"udf 1.02", CISOVolume::kUdf102},
    {u"udf 1.50", CISOVolume::kUdf150},
    {u"udf 2.00", CISOVolume::kUdf200},
    {u"udf 2.01", CISOVolume::kUdf201},
    {u"udf 2.50", CISOVolume::kUdf250},
    {u"udf 2.60", CISOVolume::kUdf260},
    {u"udf", 0},
    {u"disctypeappropriate.primary", 0},
    {u"disctypeappropriate.secondary", 0},
};

// Only A to Z are folded, which is enough to match the table's ASCII names; other letters pass
// unchanged.
std::u16string lowered(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return out;
}

// The UDF revision a disc type suits: 2.50 on Blu-ray, 1.02 elsewhere.
int32_t udfFlagFor(int32_t discType) {
    return discTypeCategory(discType) == 2 ? CISOVolume::kUdf250 : CISOVolume::kUdf102;
}

// ISO 9660 level 2 and Joliet are given for every disc type; UDF joins them only for the primary
// choice in categories 1 to 3. Category 2 as primary gives level 2, Joliet and UDF 2.50, category
// 1 gives UDF 1.02 instead, and either one as secondary gives no UDF.
int32_t appropriateFlags(int32_t discType, bool primary) {
    int32_t flags = CISOVolume::kIsoLevel2 | CISOVolume::kJoliet;
    const int32_t category = discTypeCategory(discType);
    if (primary && (category == 1 || category == 2 || category == 3)) {
        flags |= udfFlagFor(discType);
    }
    return flags;
}

// The boot entry handed to the volume (the build takes it by its class).
class CBootEntryInformation final : public CInterface_Impl<IBootImageInformation, 20330> {
public:
    explicit CBootEntryInformation(const BootEntry& entry) : entry_(entry) {}
    IString* GetIdString() override { return nullptr; }
    uint8_t GetBootMediaType() override { return entry_.mediaType; }
    uint8_t GetPlatformId() override { return entry_.platform; }
    uint16_t GetLoadSegment() override { return entry_.segment; }
    uint16_t GetSectorCount() override { return entry_.sectors; }

private:
    // A copy, so that this object does not depend on the lifetime of the local entry in
    // addBootEntry.
    BootEntry entry_;
};

Ref<IString> wideText(const std::u16string& text) {
    return Ref<IString>::adopt(makeWideText(text.c_str(), static_cast<int32_t>(text.size())));
}

// Size of a local file, -1 when it is not a readable regular file.
int64_t localFileSize(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file gives the size of its target. An empty file
    // gives 0, which isRegularFile accepts and addBootEntry refuses.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return st.st_size;
}

// Whether local files are readable regular files, from the listing of their folder: a project
// whose files come from few folders costs one listing per folder instead of one look per file.
// The folder last listed is kept; names the listing cannot tell apart (links, unknown types, a
// folder that cannot be listed) are looked at one by one.
class CSourceFolderListing {
public:
    bool isRegularFile(const std::string& path) {
        const size_t slash = path.rfind('/');
        // A path without a folder part, or one that ends in a slash, cannot be split into folder
        // and name, so it is looked at directly.
        if (slash == std::string::npos || slash + 1 == path.size()) {
            return localFileSize(path) >= 0;
        }
        // "/data/a.txt" splits into "/data" and "a.txt". For "/a.txt" the slash is at 0 and the
        // folder must stay "/", since an empty name could not be opened.
        const std::string folder = path.substr(0, slash == 0 ? 1 : slash);
        // Only one folder is remembered, so the saving depends on files of the same folder coming
        // one after another; going back to an earlier folder lists it again.
        if (!listed_ || folder != folder_) {
            list(folder);
        }
        const std::string name = path.substr(slash + 1);
        if (regular_.count(name) != 0) {
            return true;
        }
        // A missing name proves that the file is absent only if the folder could be opened. A name
        // in other_ may still be a link to a regular file, so it goes on to the single look below.
        if (listedAll_ && other_.count(name) == 0) {
            return false;  // not in its folder
        }
        return localFileSize(path) >= 0;
    }

private:
    // Replaces everything known about the previous folder. If the folder cannot be opened both
    // sets stay empty and listedAll_ is false, which sends each lookup in it to localFileSize.
    void list(const std::string& folder) {
        folder_ = folder;
        listed_ = true;
        regular_.clear();
        other_.clear();
        DIR* const dir = ::opendir(folder.c_str());
        listedAll_ = dir != nullptr;
        if (!dir) {
            return;
        }
        // Some file systems report no entry type; such names land in other_ together with links
        // and folders and are settled by stat when asked for.
        while (const dirent* entry = ::readdir(dir)) {
            (entry->d_type == DT_REG ? regular_ : other_).insert(entry->d_name);
        }
        ::closedir(dir);
    }

    std::string folder_;
    bool listed_ = false;
    // True when folder_ could be opened, so that a name in neither set counts as not there.
    bool listedAll_ = false;
    std::set<std::string> regular_;
    std::set<std::string> other_;
};

// The data of a file as the layout of an estimate sees it: its size, read as zeros. The sources
// are neither opened nor read.
class CLayoutStandInStream final : public CInterface_Impl<IReadStream, kIdReadStream> {
public:
    explicit CLayoutStandInStream(uint64_t size) : size_(size) {}
    uint32_t Read(void* buffer, uint32_t length) override {
        // Read and Skip never move position_ past size_, so the subtraction cannot wrap. With a
        // size of 5000 and a position of 4096, a request for 2048 bytes gives 904.
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(length, size_ - position_));
        std::fill_n(static_cast<uint8_t*>(buffer), count, uint8_t{0});
        position_ += count;
        return count;
    }
    bool IsEnd() override { return position_ >= size_; }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return position_; }
    // The remaining length is compared first, so a request that cannot be met in full leaves the
    // position where it was.
    bool ReadExact(void* buffer, uint32_t length) override {
        return size_ - position_ >= length && Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        if (size_ - position_ < length) {
            return false;
        }
        position_ += length;
        return true;
    }
    uint64_t GetSize() override { return size_; }
    bool Rewind() override {
        position_ = 0;
        return true;
    }

private:
    const uint64_t size_;
    uint64_t position_ = 0;
};

// The feedback of an estimate's layout: nothing reaches the user.
class CLayoutSilentSink final : public CInterface_Impl<IMessageSink, kIdMessageSink> {
public:
    bool IsFiltered(int32_t) override { return true; }
    void Report(int32_t, int32_t, int32_t, IProperties*) override {}
    void Progress(int32_t, int32_t) override {}
    bool IsCancelled(int32_t) override { return false; }
    // A real bag even here, so that code which fills one before calling Report has something to
    // fill.
    IProperties* CreateProperties() override { return makePropertyBag(); }
};

// One object serves one build: directories_ is filled along the way and not cleared. The project
// and target are held by reference and must outlive it, which the callers below ensure by using a
// temporary within one expression or statement.
class CDataImageBuild {
public:
    CDataImageBuild(CDataProject_Impl& project, const DiscImageTarget& target, bool estimate)
        : project_(project), target_(target), manager_(project.manager()), estimate_(estimate) {}

    ISessionedDiscImage* run();
    // The volume of the project's tree for the target, laid out and built: the image's size is
    // known, its data are read only when the image stream is. For an estimate the files are
    // stand-ins of their sizes and nothing is reported. None on failure.
    Ref<IVolume> layout();
    // The same volume with the tree, before it is built.
    Ref<IVolume> volumeOfTree();

private:
    bool checkSources(CDataNode* directory);
    bool checkSources(CDataNode* directory, CSourceFolderListing& listing);
    bool addTree(CDataNode* from, IDirectory* to);
    bool addEarlierTree(IDirectory* from, IDirectory* to, CDataNode* shadow);
    bool addBootEntry(CISOVolume* volume);
    // The build's own messages go through here, so an estimate stays silent without a check at
    // each place that fails.
    void fail(int32_t id, const std::u16string& text, const std::u16string& fileName = {}) {
        if (!estimate_) {
            reportMessage(manager_, id, text, fileName);
        }
    }

    CDataProject_Impl& project_;
    const DiscImageTarget& target_;
    IManager* manager_;
    // An estimate's layout: no source is opened and nothing is reported.
    const bool estimate_;
    // The file-system calls get this as a plain pointer; the reference here keeps the sink alive
    // while the build object exists.
    Ref<IMessageSink> sink_;
    // The new volume's directories by the project directories they come from.
    std::map<CDataNode*, Ref<IDirectory>> directories_;
};

// One listing is shared by the whole walk, so a source folder used by several neighbouring project
// directories need not be listed again for each.
bool CDataImageBuild::checkSources(CDataNode* directory) {
    CSourceFolderListing listing;
    return checkSources(directory, listing);
}

// Walks depth first and stops at the first source that cannot be used. Only nodes of type
// kDataFile are looked at, and those marked "stream:" are passed over, because AddStreamFile gave
// them their data as an object and there is no source to find.
bool CDataImageBuild::checkSources(CDataNode* directory, CSourceFolderListing& listing) {
    for (const auto& node : directory->children()) {
        if (node->isDirectory()) {
            if (!checkSources(node.get(), listing)) {
                return false;
            }
        } else if (node->GetType() == kDataFile && node->source() != u"stream:") {
            // An empty path means that the source is not a local file, so the only test is to open
            // it; the stream is released again at once.
            const std::string path = localPathOf(node->source());
            if (path.empty()) {
                // The manager opens it, or reports why not.
                if (!Ref<IReadStream>::adopt(node->OpenReadStream())) {
                    return false;
                }
            } else if (!listing.isRegularFile(path)) {
                fail(kMessageFileError,
                     u"The source of \"" + node->path() + u"\" cannot be read: " + node->source(),
                     utf16Of(path));
                return false;
            }
        }
    }
    return true;
}

// Adds the children of from to the volume directory to, folders recursively, and stops at the
// first failure. The volume may still hold part of the tree then, so the caller must drop it.
bool CDataImageBuild::addTree(CDataNode* from, IDirectory* to) {
    // Recorded before the children are visited, so that every project directory reached has its
    // entry when addEarlierTree looks it up.
    directories_[from] = Ref<IDirectory>::share(to);
    for (const auto& node : from->children()) {
        auto name = wideText(node->name());
        Ref<INode> added;
        if (node->isDirectory()) {
            auto sub = Ref<IDirectory>::adopt(to->AddDirectory(name.get()));
            // A failure further down has already been reported where it happened; only a refused
            // folder is reported here, which keeps it to one message.
            if (!sub || !addTree(node.get(), sub.get())) {
                if (!sub) {
                    fail(kMessageFailure, u"The folder \"" + node->path() + u"\" cannot be added.");
                }
                return false;
            }
            added = sub;
        } else {
            // DVD-Video's layout reads the IFO files; every other layout goes by the sizes.
            auto data = estimate_ && !project_.dvdVideo()
                            ? Ref<IReadStream>::adopt(new CLayoutStandInStream(node->GetSize()))
                            : Ref<IReadStream>::adopt(node->OpenReadStream());
            if (!data) {
                fail(kMessageFileError, u"The data of \"" + node->path() + u"\" cannot be read.",
                     node->path());
                return false;
            }
            added = Ref<INode>::adopt(to->AddFile(name.get(), data.get()));
        }
        if (!added) {
            fail(kMessageFailure, u"\"" + node->path() + u"\" cannot be added.");
            return false;
        }
        // Kinds 0 to 2 are the ones CDataNode::GetTime keeps apart; a kind outside them would give
        // the modification time.
        for (int32_t kind = 0; kind < 3; ++kind) {
            const SNodeTime t = node->GetTime(kind);
            added->SetDate(kind, t.zoneOffset, t.utcTime);
        }
    }
    return true;
}

// Merges one directory of the earlier session into the new volume, with the project winning where
// names meet. If the disc has docs/a.txt and docs/b.txt and the project has docs/a.txt, the result
// takes a.txt from the project and keeps b.txt. shadow is the project directory at the same place,
// or null once the walk is inside a folder the project lacks, where no name can clash any more.
// Names are compared exactly, case included.
bool CDataImageBuild::addEarlierTree(IDirectory* from, IDirectory* to, CDataNode* shadow) {
    // The contents are loaded before they are enumerated and given up again by Unload when the
    // directory is done.
    if (!from->Load(3)) {
        fail(kMessageFailure, u"The earlier session's folders cannot be read.");
        return false;
    }
    auto children = Ref<IEnum>::adopt(from->Enumerate(kEnumAll));
    while (children && children->HasMore()) {
        auto node = Ref<INode>::adopt(static_cast<INode*>(children->Next(kIdNode)));
        if (!node) {
            continue;
        }
        auto name = Ref<IString>::adopt(node->GetName());
        const std::u16string wide = wideOf(name.get());
        CDataNode* own = shadow ? shadow->child(wide) : nullptr;
        if (auto directory = query<IDirectory>(node.get(), kIdDirectory)) {
            if (own && !own->isDirectory()) {
                continue;  // the project's file takes the name
            }
            Ref<IDirectory> target;
            if (own) {
                // own is a directory here, and addTree has mapped every project directory, so this
                // finds the one already in the volume instead of adding a second of the same name.
                target = directories_[own];
            } else {
                // The folder exists only in the earlier session, so it is made anew; of its dates
                // just the modification time is carried over.
                target = Ref<IDirectory>::adopt(to->AddDirectory(name.get()));
                if (target) {
                    const SNodeTime t = node->GetDate(kDateModified);
                    target->SetDate(kDateModified, t.zoneOffset, t.utcTime);
                }
            }
            if (!target || !addEarlierTree(directory.get(), target.get(), own)) {
                return false;
            }
        } else if (!own) {
            // Reached only when the project has nothing of this name. A project file or folder of
            // the same name leaves the earlier file out of the new tree.
            CISOFile* file = isoFileOf(node.get());
            auto object = CISONode::queryObject<CISODirectory>(to, kIdDirectoryObject);
            if (!file || !object) {
                continue;
            }
            // The placeholder takes the recorded sector and size, so the new tree points at data
            // the disc already holds and no file data are read here.
            auto copy = Ref<INode>::adopt(
                object->AddPlaceholderFile(name.get(), file->GetSector(), file->GetSize()));
            if (!copy) {
                fail(kMessageFailure, u"\"" + wide + u"\" of the earlier session cannot be kept.");
                return false;
            }
            for (int32_t kind = 0; kind < 3; ++kind) {
                const SNodeTime t = node->GetDate(kind);
                copy->SetDate(kind, t.zoneOffset, t.utcTime);
            }
        }
    }
    from->Unload();
    return true;
}

// A project without a boot image type succeeds without an entry. Otherwise the type text must
// parse and the image must be a local file with data, or the build ends.
bool CDataImageBuild::addBootEntry(CISOVolume* volume) {
    if (project_.bootImageType().empty()) {
        return true;
    }
    BootEntry entry;
    if (!parseBootImageType(project_.bootImageType(), entry)) {
        fail(kMessageFailure, u"Unknown boot image type: " + project_.bootImageType());
        return false;
    }
    const std::string path = localPathOf(project_.bootImage());
    const int64_t size = localFileSize(path);
    // Covers both -1 for a file that cannot be used and 0 for an empty one.
    if (size <= 0) {
        fail(kMessageFileError, u"The boot image cannot be read: " + project_.bootImage());
        return false;
    }
    auto stream = Ref<IReadStream>::adopt(
        openSourceStream(manager_, project_.bootImage(), static_cast<uint64_t>(size)));
    // The information object is handed over before the stream, and a refusal of the first leaves
    // the second uncalled.
    auto information = Ref<IInterface>::adopt(new CBootEntryInformation(entry));
    return stream && volume->SetBootImageInformation(information.get()) &&
           volume->SetBootImageStream(stream.get());
}

// Build comes after the tree, the earlier session and the boot entry are all in place. If
// volumeOfTree gives nothing, it or a step it called has ended the work and there is nothing to
// build.
Ref<IVolume> CDataImageBuild::layout() {
    const Ref<IVolume> volume = volumeOfTree();
    if (volume && !volume->Build(0)) {
        fail(kMessageFailure, u"The file systems of the project could not be built.");
        return nullptr;
    }
    return volume;
}

Ref<IVolume> CDataImageBuild::volumeOfTree() {
    // Sources are checked before a volume is made, so a missing file ends the build early. An
    // estimate skips this and works from the sizes stored in the nodes, so it can succeed for
    // files that are no longer there.
    if (!estimate_ && !checkSources(project_.root())) {
        return {};
    }
    sink_ = estimate_ ? Ref<IMessageSink>::adopt(new CLayoutSilentSink())
                      : query<IMessageSink>(manager_, kIdMessageSink);
    // The volume builder makes its boot catalog and patched boot image through the legacy
    // layers' manager; a host that set none gets the project's.
    if (!Ref<IManager>::adopt(GetLegacyManager())) {
        SetLegacyManager(manager_);
    }
    // The DVD-Video flag is added afterwards because fileSystemFlagsOf knows only names and a disc
    // type, not the project.
    const int32_t flags = fileSystemFlagsOf(project_.fileSystems(), target_.discType) |
                          (project_.dvdVideo() ? CISOVolume::kDvdVideo : 0);
    auto fileSystem = Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager_, flags));
    Ref<IVolume> volume;
    // A start above block 0 means a later session on the disc, and the volume gets that start
    // through a session object made for it.
    if (target_.startBlock > 0) {
        auto next = Ref<ISession>::adopt(createSession(nullptr, target_.startBlock, false));
        volume = Ref<IVolume>::adopt(fileSystem->CreateSessionVolume(next.get(), sink_.get()));
    } else {
        volume = Ref<IVolume>::adopt(fileSystem->CreateVolume(sink_.get()));
    }
    // The cast gives null both for a missing volume and for one of another class, so one test
    // covers both. The class itself is needed for the boot image calls, which go through
    // CISOVolume.
    auto* object = dynamic_cast<CISOVolume*>(volume.get());
    if (!object) {
        fail(kMessageFailure, u"No volume for the project.");
        return nullptr;
    }
    // Without a label in the project SetLabel is not called and the volume keeps what it has.
    if (!project_.label().empty()) {
        auto label = wideText(project_.label());
        if (!volume->SetLabel(label.get())) {
            fail(kMessageFailure, u"The label was refused: " + project_.label());
            return nullptr;
        }
    }
    auto root = Ref<IDirectory>::adopt(volume->GetRootDirectory());
    if (!root || !addTree(project_.root(), root.get())) {
        return nullptr;
    }
    Ref<IVolume> earlier;
    // A start block alone gives a later session without the earlier files; merging also needs the
    // recorded session to read them from.
    if (target_.lastSession && target_.startBlock > 0) {
        // A file system object of its own, with the same flags, reads the earlier session.
        auto reader = Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager_, flags));
        earlier = Ref<IVolume>::adopt(reader->OpenSessionVolume(target_.lastSession, sink_.get()));
        auto earlierRoot =
            earlier ? Ref<IDirectory>::adopt(earlier->GetRootDirectory()) : Ref<IDirectory>();
        if (!earlierRoot) {
            fail(kMessageFailure, u"The disc's last session holds no file system to continue.");
            return nullptr;
        }
        // Must follow addTree: the project's own entries decide which earlier ones are kept, and
        // directories_ has to be complete.
        if (!addEarlierTree(earlierRoot.get(), root.get(), project_.root())) {
            return nullptr;
        }
    }
    if (!addBootEntry(object)) {
        return nullptr;
    }
    return volume;
}

// Makes the volume, checks it against the target's room and wraps it in sessions. The returned
// image carries one reference for the caller; on any early return the references held here release
// what was made.
ISessionedDiscImage* CDataImageBuild::run() {
    const Ref<IVolume> volume = layout();
    if (!volume) {
        return nullptr;
    }
    auto image = Ref<IReadStream>::adopt(volume->GetImageStream());
    if (!image) {
        fail(kMessageFailure, u"The volume gave no image.");
        return nullptr;
    }
    // Rounded up to whole blocks: 4096 bytes take 2 blocks and 4097 take 3.
    const auto blocks = static_cast<int64_t>((image->GetSize() + kSectorSize - 1) / kSectorSize);
    // A capacity of 0 means that none is checked. Starting at block 1000, 500 blocks end at 1500,
    // which a capacity of 1500 holds and one of 1400 refuses.
    if (target_.capacityBlocks > 0 && target_.startBlock + blocks > target_.capacityBlocks) {
        fail(kMessageCapacityExceeded,
             u"The project needs " + utf16Of(std::to_string(blocks)) + u" blocks from block " +
                 utf16Of(std::to_string(target_.startBlock)) + u", the target holds " +
                 utf16Of(std::to_string(target_.capacityBlocks)) + u".");
        return nullptr;
    }

    auto result = Ref<CSessionedDiscImage_Impl>::adopt(
        new CSessionedDiscImage_Impl(target_.discType, target_.closeDisc, 1));
    // The same condition as for the merge in volumeOfTree. The earlier session is added first so
    // that the sessions stand in disc order.
    if (target_.lastSession && target_.startBlock > 0) {
        // The track's function below asks for streams later, perhaps after the caller's target is
        // gone, so it keeps a reference of its own.
        Ref<ISession> last = Ref<ISession>::share(target_.lastSession);
        auto data = Ref<IReadStream>::adopt(last->GetReadStream());
        DiscTrackInfo info;
        // Rounded down, so only whole blocks count. This stream is used just for its size; the
        // track opens another when it is read.
        info.blocks = data ? static_cast<int64_t>(data->GetSize() / kSectorSize) : 0;
        auto session = Ref<CDiscImageSession_Impl>::adopt(
            new CDiscImageSession_Impl(last->GetStartSector(), true));
        session->addTrack(Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(
            info, [last]() -> IReadStream* { return last->GetReadStream(); })));
        result->addSession(session);
    }
    DiscTrackInfo info;
    info.blocks = blocks;
    auto session =
        Ref<CDiscImageSession_Impl>::adopt(new CDiscImageSession_Impl(target_.startBlock, false));
    // The track's streams read the built image; the volume stays with them.
    session->addTrack(Ref<IDiscImageTrack>::adopt(
        new CDiscImageTrack_Impl(info, [image, volume]() -> IReadStream* {
            // Each call hands out the same image object with a new reference, set back to its
            // start. One reader has to finish before the next is opened, because they share a
            // position. The result is null when the image cannot be rewound.
            return image->Rewind() ? Ref<IReadStream>(image).detach() : nullptr;
        })));
    result->addSession(session);
    return result.detach();
}

}  // namespace

// True for the names that depend on the disc type as well, although their table flags are 0.
bool isFileSystemName(const std::u16string& name) {
    const std::u16string key = lowered(name);
    return std::any_of(std::begin(kFileSystems), std::end(kFileSystems),
                       [&](const NamedFlag& f) { return f.name == key; });
}

// Collects the flags of all names, then reduces them to a combination the volume can carry. {"UDF
// 2.50", "udf 1.02", "Joliet"} first gives all three flags; ISO 9660 level 1 is then added because
// Joliet has no ISO tree beside it, and UDF 1.02 is dropped in favour of 2.50. The order of the
// names does not matter.
int32_t fileSystemFlagsOf(const std::vector<std::u16string>& names, int32_t discType) {
    int32_t flags = 0;
    for (const std::u16string& name : names) {
        const std::u16string key = lowered(name);
        if (key == u"udf") {
            flags |= udfFlagFor(discType);
        } else if (key == u"disctypeappropriate.primary") {
            flags |= appropriateFlags(discType, true);
        } else if (key == u"disctypeappropriate.secondary") {
            flags |= appropriateFlags(discType, false);
        } else {
            // A name that is not in the table matches nothing and adds no flags; it is not an
            // error here.
            for (const NamedFlag& f : kFileSystems) {
                if (f.name == key) {
                    flags |= f.flags;
                }
            }
        }
    }
    // Reached with an empty list, or with one that holds only unknown names; both get the primary
    // choice for the disc type.
    if ((flags & (CISOVolume::kIsoTreeBits | CISOVolume::kJoliet | CISOVolume::kUdfBits)) == 0) {
        flags = appropriateFlags(discType, true);
    }
    // One ISO 9660 naming level: the strictest one named.
    if (flags & CISOVolume::kIsoLevel1) {
        // Level 1 together with level 2 or romeo leaves level 1 alone.
        flags &= ~(CISOVolume::kIsoLevel2 | CISOVolume::kIsoRomeo);
    } else if (flags & CISOVolume::kIsoLevel2) {
        flags &= ~CISOVolume::kIsoRomeo;
    }
    // A Joliet tree stands beside an ISO 9660 tree.
    if ((flags & CISOVolume::kJoliet) && !(flags & CISOVolume::kIsoTreeBits)) {
        flags |= CISOVolume::kIsoLevel1;
    }
    // One UDF revision: the highest one named.
    for (int32_t bit = CISOVolume::kUdf260; bit > CISOVolume::kUdf102; bit >>= 1) {
        if (flags & bit) {
            // bit - 1 has all lower bits set, and the mask with kUdfBits limits the clearing to
            // UDF, so other flags survive. This relies on the revisions being single bits that
            // rise with the revision. The loop ends above 1.02 because there is nothing lower to
            // clear.
            flags &= ~(CISOVolume::kUdfBits & (bit - 1));
            break;
        }
    }
    return flags;
}

// Splits the text after the prefix at its semicolons and checks every field before entry is
// touched, so a refused text leaves entry as it was. "bootimage.raw:x86;noemulation;4;0" gives
// platform 0, media type 0, 4 sectors and segment 0.
bool parseBootImageType(const std::u16string& text, BootEntry& entry) {
    static constexpr std::u16string_view kPrefix = u"bootimage.raw:";
    const std::string utf8 = utf8Of(text);
    if (utf8.rfind("bootimage.raw:", 0) != 0) {
        return false;
    }
    std::vector<std::string> fields;
    // The prefix is plain ASCII, so its length in UTF-16 units is also its length in UTF-8 bytes.
    size_t start = kPrefix.size();
    while (true) {
        const size_t end = utf8.find(';', start);
        // When no semicolon is left, npos as the count takes the rest of the text. Empty fields
        // are kept, so "x86;;4;0" still counts four and then fails on the empty emulation name.
        fields.push_back(utf8.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // A semicolon at the end makes a fifth, empty field, and such a text is refused.
    if (fields.size() != 4) {
        return false;
    }
    // Unlike the file-system names, these keys are matched as written: "X86" is not found.
    static const std::map<std::string, uint8_t> kPlatforms = {
        {"x86", 0}, {"ppc", 1}, {"mac", 2}, {"efi", 0xEF}};
    static const std::map<std::string, uint8_t> kEmulations = {
        {"noemulation", 0}, {"120disk", 1}, {"144disk", 2}, {"288disk", 3}, {"harddisk", 4}};
    const auto platform = kPlatforms.find(fields[0]);
    const auto emulation = kEmulations.find(fields[1]);
    if (platform == kPlatforms.end() || emulation == kEmulations.end()) {
        return false;
    }
    auto number = [](const std::string& s, unsigned long& out) {
        // At most five digits and nothing else, so stoul can neither throw nor overflow. 99999
        // passes this test and is refused by the range check after it; "00004" is accepted as 4.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = std::stoul(s);
        return out <= 0xFFFF;
    };
    unsigned long sectors = 0;
    unsigned long segment = 0;
    if (!number(fields[2], sectors) || !number(fields[3], segment)) {
        return false;
    }
    entry.platform = platform->second;
    entry.mediaType = emulation->second;
    entry.sectors = static_cast<uint16_t>(sectors);
    entry.segment = static_cast<uint16_t>(segment);
    return true;
}

ISessionedDiscImage* buildDataDiscImage(CDataProject_Impl& project, const DiscImageTarget& target) {
    return CDataImageBuild(project, target, false).run();
}

std::vector<ChangedName> dataImageChangedNames(CDataProject_Impl& project, int32_t discType) {
    DiscImageTarget target;
    target.discType = discType;
    // Stops before Build, since the changed names are asked of the finished tree and the layout of
    // the data plays no part.
    const Ref<IVolume> volume = CDataImageBuild(project, target, true).volumeOfTree();
    auto* const object = dynamic_cast<CISOVolume*>(volume.get());
    std::vector<ChangedName> names;
    // Without a volume the list is empty, which a caller cannot tell from a project whose names
    // all stay as they are.
    if (object) {
        for (CISOVolume::SChangedName& changed : object->ChangedNames()) {
            names.push_back(
                {std::move(changed.path), std::move(changed.tree), std::move(changed.name)});
        }
    }
    return names;
}

int64_t dataImageLayoutBlocks(CDataProject_Impl& project, int32_t discType) {
    DiscImageTarget target;
    target.discType = discType;
    const Ref<IVolume> volume = CDataImageBuild(project, target, true).layout();
    const auto image = volume ? Ref<IReadStream>::adopt(volume->GetImageStream()) : nullptr;
    // The same rounding as in run(), so the estimate and the real image count blocks alike.
    return image ? static_cast<int64_t>((image->GetSize() + kSectorSize - 1) / kSectorSize) : -1;
}

}  // namespace vorx::engine
