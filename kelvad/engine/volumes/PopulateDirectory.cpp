/*
 * Fills an engine directory from a local folder or from another directory tree and merges items
 * whose names are already taken. Populate splits the path into folder and mask and works through a
 * queue: fillFolder lists one folder, addFile and addFolder create nodes, and each accepted
 * subfolder joins the queue. CopyDirectory does the like between two node trees by recursion. Both
 * index the target's children with MapChildren before adding, then hand each new node to
 * MergeNode, which settles name clashes with the feedback object.
 */
#include "kelvad/engine/volumes/PopulateDirectory.h"

#include <unistd.h>

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <set>
#include <vector>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/LocalTime.h"
#include "kelvad/engine/UrlComposer.h"
#include "kelvad/engine/volumes/FolderReader.h"
#include "kelvad/engine/volumes/StringToInterfaceMap.h"
#include "vanto/core/String.h"

using vorx::Ref;

namespace {

// Seconds from 1601-01-01 (where node dates count from) to 1970-01-01.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kNanosecondsPerSecond = 1000000000LL;

Ref<vorx::IString> makeText(const std::string& utf8) {
    return Ref<vorx::IString>::adopt(
        new CString_Impl(utf8.c_str(), kCodePageUtf8, static_cast<int32_t>(utf8.size())));
}

std::string utf8Of(vorx::IString* text) {
    // A null text and a text without wide characters both give an empty string.
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    return wide ? vanto::String(wide).toStdString() : std::string();
}

// A mask that every name matches.
bool matchesAll(const std::string& mask) {
    // "*.*" is listed because fnmatch would demand a dot in the name, and "README" has to match as
    // well.
    return mask.empty() || mask == "*" || mask == "*.*";
}

// Whether the mask holds a '*', '?' or '[' that no backslash escapes.
bool hasWildcard(const std::string& mask) {
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            // Skips the escaped character, so in a\*b the star does not count as a wildcard.
            ++i;
        } else if (mask[i] == '*' || mask[i] == '?' || mask[i] == '[') {
            return true;
        }
    }
    return false;
}

// A mask with wildcards compares names without regard to case, as the folders of a disc
// project do. A mask without names one item: on a disk that tells case apart, its siblings
// whose names differ only in case are other items, so it matches its own name exactly.
bool matchesMask(const std::string& mask, const std::string& name) {
    // Masks without wildcards go through fnmatch too, since it resolves their backslash escapes; a
    // plain string comparison would not.
    return matchesAll(mask) ||
           ::fnmatch(mask.c_str(), name.c_str(), hasWildcard(mask) ? FNM_CASEFOLD : 0) == 0;
}

void setDate(vorx::INode* node, int32_t kind, const SFileStamp& stamp) {
    // Unix second 0 becomes 11644473600. Times before 1601 are held at 0, because the value is
    // unsigned from here on.
    const int64_t seconds = std::max<int64_t>(stamp.seconds + kSecondsFrom1601To1970, 0);
    // Second 1 with 5 nanoseconds gives 11644473601000000005, which is beyond the signed 64-bit
    // range, so the cast has to come before the multiplication.
    const uint64_t utc = static_cast<uint64_t>(seconds) * kNanosecondsPerSecond + stamp.nanoseconds;
    // The local offset at that moment, as every engine date of the program gets it.
    const int64_t offset = static_cast<int64_t>(toLocalTime(utc, false) - utc);
    node->SetDate(kind, offset, utc);
}

void setDates(vorx::INode* node, const SFolderItem& item) {
    setDate(node, vorx::kSourceDateCreated, item.created);
    setDate(node, vorx::kSourceDateWritten, item.written);
    setDate(node, vorx::kSourceDateAccessed, item.accessed);
}

void copyDates(vorx::INode* from, vorx::INode* to) {
    for (const int32_t kind :
         {vorx::kSourceDateWritten, vorx::kSourceDateCreated, vorx::kSourceDateAccessed}) {
        const vorx::SNodeTime t = from->GetDate(kind);
        to->SetDate(kind, t.zoneOffset, t.utcTime);
    }
}

template <class T>
Ref<T> adoptAs(vorx::IInterface* object) {
    // Takes over the caller's reference and casts without a check, so the object must have been
    // requested with T's own interface id, as the Next calls below do.
    return Ref<T>::adopt(static_cast<T*>(object));
}

// The last component of a folder path that ends in '/'.
std::string folderName(const std::string& folder) {
    // For "/music/live/" end is 10 and the slash before it is at 6, giving "live". A path of
    // slashes alone has no name and gives an empty string.
    const size_t end = folder.find_last_not_of('/');
    if (end == std::string::npos) {
        return std::string();
    }
    const size_t slash = folder.find_last_of('/', end);
    return folder.substr(slash == std::string::npos ? 0 : slash + 1,
                         end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

}  // namespace

// One folder waiting to be filled: the node that receives the items, the locator its children are
// resolved against, and the path to list on disk.
struct CPopulateDirectory_Impl::SEntry {
    Ref<vorx::IDirectory> directory;
    Ref<vorx::IReadStreamLocator> locator;
    // The local folder, ending in '/'.
    std::string folder;
};

// The state of one Populate call, passed by reference through the helpers so that nothing about a
// walk stays in the populator object.
struct CPopulateDirectory_Impl::SWalk {
    int32_t flags = 0;
    vorx::IPopulateDirectoryFeedback* feedback = nullptr;
    vorx::ILocatorTranslator* translator = nullptr;
    bool reportProgress = false;
    std::string mask;
    std::deque<SEntry> queue;
    // Folders already entered: a link back up the tree (or a second link to a folder) does
    // not make the walk enter it again.
    std::set<SFolderIdentity> entered;
    // True while the starting folder is being handled; kPopulateFolderItself takes effect only
    // during that pass.
    bool first = true;
    // False records a failure without ending the walk, so one unreadable item does not cost the
    // others. Ending it is the job of stop.
    bool result = true;
    bool stop = false;

    // Polls for a cancel only if progress reporting was requested. A cancel given to a replace
    // question is handled apart from this, through stop.
    bool cancelled() const { return reportProgress && feedback && feedback->IsCancelled(); }
};

CPopulateDirectory_Impl::CPopulateDirectory_Impl(vorx::IManager* manager)
    : m_manager(Ref<vorx::IManager>::share(manager)) {}

vorx::IInterface* CPopulateDirectory_Impl::GetManager() {
    return Ref<vorx::IManager>(m_manager).detach();
}

Ref<vorx::ILocatorService> CPopulateDirectory_Impl::locators() const {
    return vorx::query<vorx::ILocatorService>(m_manager.get(), vorx::kIdLocatorService);
}

vorx::IFile* CPopulateDirectory_Impl::CreateFileNode(vorx::IReadStreamLocator* locator,
                                                     vorx::IDirectory* directory,
                                                     vorx::IPopulateDirectoryFeedback*,
                                                     vorx::IString* name) {
    const auto service = locators();
    if (!service || !locator || !directory) {
        return nullptr;
    }
    const auto source = Ref<vorx::IReadStream>::adopt(service->CreateFileSource(locator, 0));
    // Without a source no node is made, and the directory stays as it was.
    return source ? directory->AddFile(name, source.get()) : nullptr;
}

Ref<vorx::IReadStreamLocator> CPopulateDirectory_Impl::locateChild(
    SWalk& walk, const std::string& name, vorx::IReadStreamLocator* parent) {
    const auto service = locators();
    if (!service) {
        return {};
    }
    // The name is resolved against the parent folder's locator; addFolder passes it with a
    // trailing '/', addFile without one.
    auto locator = Ref<vorx::IReadStreamLocator>::adopt(
        service->CreateLocator(makeText(name).get(), parent, 0, 0, 0));
    // With a translator, the first locator serves only to produce the full source text, and the
    // translated locator replaces it. A null translation makes the caller count the item as
    // failed.
    if (locator && walk.translator) {
        const auto text = Ref<vorx::IString>::adopt(locator->GetSourceText());
        locator = Ref<vorx::IReadStreamLocator>::adopt(walk.translator->Translate(text.get()));
    }
    return locator;
}

bool CPopulateDirectory_Impl::Populate(vorx::IString* sourcePath, vorx::IDirectory* directory,
                                       int32_t flags, vorx::IPopulateDirectoryFeedback* feedback,
                                       vorx::ILocatorTranslator* translator, bool reportProgress) {
    // Every return path after this calls OnPopulateEnd once, including the early failure, so
    // feedback sees matched pairs.
    if (feedback) {
        feedback->OnPopulateStart();
    }
    SWalk walk;
    walk.flags = flags;
    walk.feedback = feedback;
    walk.translator = translator;
    walk.reportProgress = reportProgress;

    // Folder and mask: the mask is what follows the last '/'. A relative folder is taken
    // from the working folder.
    std::string path = utf8Of(sourcePath);
    if (!path.empty() && path.front() != '/') {
        std::vector<char> cwd(4096);
        // getcwd reports ERANGE while the buffer is too small, so the buffer doubles from 4096 to
        // 8192 and onwards until the path fits.
        while (!::getcwd(cwd.data(), cwd.size()) && errno == ERANGE) {
            cwd.resize(cwd.size() * 2);
        }
        path = std::string(cwd.data()) + "/" + path;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    walk.mask = slash == std::string::npos ? path : path.substr(slash + 1);

    const std::string url = ComposeUrl(UrlParts{
        .scheme = "file", .user = {}, .password = {}, .host = {}, .port = {}, .path = folder});
    const auto urlText = makeText(url);
    Ref<vorx::IReadStreamLocator> root;
    if (translator) {
        root = Ref<vorx::IReadStreamLocator>::adopt(translator->Translate(urlText.get()));
    } else if (const auto service = locators()) {
        root = Ref<vorx::IReadStreamLocator>::adopt(
            service->CreateLocator(urlText.get(), nullptr, 1, 0, 0));
    }
    SFolderItem rootItem;
    if (!directory || !root || !FolderReader::describe(folder, rootItem) ||
        rootItem.kind != ItemKind::Folder) {
        // Nothing to walk: a folder that cannot be read or located is a failure.
        if (feedback) {
            feedback->OnPopulateEnd();
        }
        return false;
    }
    // Marking the start as entered keeps a link further down from leading the walk back into it.
    walk.entered.insert(rootItem.identity);
    walk.queue.push_back(SEntry{Ref<vorx::IDirectory>::share(directory), root, folder});

    while (!walk.queue.empty() && !walk.stop) {
        if (walk.cancelled()) {
            walk.result = false;
            break;
        }
        // Moved out before pop_front destroys the element. Taking from the front and appending at
        // the back walks the tree level by level.
        SEntry entry = std::move(walk.queue.front());
        walk.queue.pop_front();
        if (reportProgress && feedback) {
            feedback->OnFolder(entry.directory.get());
        }
        fillFolder(walk, entry);
        // In folder-itself mode the first pass queues the same disk folder again under its new
        // node; with first now false, the second pass lists its contents.
        walk.first = false;
    }
    walk.queue.clear();
    if (feedback) {
        feedback->OnPopulateEnd();
    }
    return walk.result;
}

bool CPopulateDirectory_Impl::fillFolder(SWalk& walk, SEntry& entry) {
    // Existing children have to be loaded before MapChildren runs, or name clashes with them would
    // go unnoticed.
    entry.directory->Load(vorx::kEnumAll);
    const auto index = Ref<vorx::IStringToInterfaceMap>::adopt(MapChildren(entry.directory.get()));

    std::vector<SFolderItem> items;
    // In this mode the list holds a single item, the starting folder under its own name, in place
    // of the folder's contents.
    const bool itself = walk.first && (walk.flags & vorx::kPopulateFolderItself);
    if (itself) {
        SFolderItem item;
        if (FolderReader::describe(entry.folder, item)) {
            item.name = folderName(entry.folder);
            items.push_back(std::move(item));
        }
    } else if (!FolderReader::list(entry.folder, items)) {
        // A folder that cannot be read loses its contents: the walk goes on but fails.
        walk.result = false;
    }

    for (const SFolderItem& item : items) {
        // A cancel given to a replace question ends the folder's search at once.
        if (walk.stop) {
            break;
        }
        if (walk.cancelled()) {
            walk.result = false;
            break;
        }
        // The mask applies to subfolders too: with "*.mp3" a folder named "live" is not entered.
        // The starting folder added as itself is exempt.
        if (!itself && !matchesMask(walk.mask, item.name)) {
            continue;
        }
        if (item.kind == ItemKind::Folder) {
            if (!(walk.flags & vorx::kPopulateNoRecursion)) {
                addFolder(walk, entry, item, index.get());
            }
        } else if (item.kind == ItemKind::File) {
            // The filter is asked about files only, and a filtered file does not count as a
            // failure.
            if (walk.feedback && walk.feedback->IsFilteredOut(makeText(item.name).get())) {
                continue;
            }
            addFile(walk, entry, item, index.get());
        }
    }
    entry.directory->Unload();
    return !walk.stop;
}

void CPopulateDirectory_Impl::addFolder(SWalk& walk, SEntry& entry, const SFolderItem& item,
                                        vorx::IStringToInterfaceMap* index) {
    const bool itself = walk.first && (walk.flags & vorx::kPopulateFolderItself);
    // insert answers false for a folder seen before, which is then left out without marking a
    // failure. The starting folder is in the set already, so it has to bypass this test to be
    // added at all.
    if (!itself && !walk.entered.insert(item.identity).second) {
        return;
    }
    // For the starting folder the entry's locator already names the folder; resolving the name
    // against it would point one level too deep.
    const auto locator =
        itself ? entry.locator : locateChild(walk, item.name + "/", entry.locator.get());
    if (!locator) {
        walk.result = false;
        return;
    }
    const auto made =
        Ref<vorx::IDirectory>::adopt(entry.directory->AddDirectory(makeText(item.name).get()));
    if (!made) {
        walk.result = false;
        return;
    }
    setDates(made.get(), item);
    // MergeNode consumes the reference in node and puts back one for the surviving node. Copying
    // made first keeps the new directory alive, and result adopts what comes back.
    vorx::INode* node = Ref<vorx::IDirectory>(made).detach();
    const bool kept = MergeNode(entry.directory.get(), &node, index, walk.feedback);
    const auto result = Ref<vorx::INode>::adopt(node);
    if (!kept) {
        // A folder refused in the replace question, as a file is, ends the walk when the
        // question was cancelled.
        if (walk.feedback && walk.feedback->IsCancelled()) {
            walk.stop = true;
            walk.result = false;
        }
        return;
    }
    // After two folders are merged this is the older directory, so the contents are queued for it
    // and not for the node that was removed.
    auto asDirectory = vorx::query<vorx::IDirectory>(result.get(), vorx::kIdDirectory);
    if (asDirectory) {
        walk.queue.push_back(SEntry{std::move(asDirectory), locator,
                                    itself ? entry.folder : entry.folder + item.name + "/"});
    }
}

void CPopulateDirectory_Impl::addFile(SWalk& walk, SEntry& entry, const SFolderItem& item,
                                      vorx::IStringToInterfaceMap* index) {
    const auto locator = locateChild(walk, item.name, entry.locator.get());
    const auto name = makeText(item.name);
    const auto file = locator
                          ? Ref<vorx::IFile>::adopt(CreateFileNode(
                                locator.get(), entry.directory.get(), walk.feedback, name.get()))
                          : Ref<vorx::IFile>();
    if (!file) {
        walk.result = false;
        return;
    }
    setDates(file.get(), item);
    vorx::INode* node = Ref<vorx::IFile>(file).detach();
    const bool kept = MergeNode(entry.directory.get(), &node, index, walk.feedback);
    // Adopted and dropped at once, which releases the reference that MergeNode handed back.
    Ref<vorx::INode>::adopt(node);
    // A plain refusal keeps the older file and the walk goes on with its result unchanged; only a
    // cancel ends the walk and fails it.
    if (!kept && walk.feedback && walk.feedback->IsCancelled()) {
        walk.stop = true;
        walk.result = false;
    }
}

bool CPopulateDirectory_Impl::CopyDirectory(vorx::IDirectory* source, vorx::IDirectory* destination,
                                            int32_t flags,
                                            vorx::IPopulateDirectoryFeedback* feedback) {
    if (feedback) {
        feedback->OnPopulateStart();
    }
    // Each exit goes through this helper to match the start call. Recursion makes nested calls do
    // the same, so feedback sees one start and end pair for each folder copied, one inside
    // another.
    const auto end = [feedback](bool result) {
        if (feedback) {
            feedback->OnPopulateEnd();
        }
        return result;
    };
    // Once this Load has succeeded, every exit below has to unload the source again.
    if (!source || !destination || !source->Load(vorx::kEnumAll)) {
        return end(false);
    }
    const auto index = Ref<vorx::IStringToInterfaceMap>::adopt(MapChildren(destination));
    if (feedback) {
        feedback->OnFolder(destination);
        if (feedback->IsCancelled()) {
            source->Unload();
            return end(false);
        }
    }
    bool result = true;
    // Folders are copied before files, and both loops test result, so a failed folder also keeps
    // this level's files from being copied.
    if (const auto folders = Ref<vorx::IEnum>::adopt(source->Enumerate(vorx::kEnumDirectories))) {
        while (result && folders->HasMore()) {
            if (feedback && feedback->IsCancelled()) {
                result = false;
                break;
            }
            const auto from = adoptAs<vorx::IDirectory>(folders->Next(vorx::kIdDirectory));
            if (!from) {
                continue;
            }
            const auto name = Ref<vorx::IString>::adopt(from->GetName());
            const auto made = Ref<vorx::IDirectory>::adopt(destination->AddDirectory(name.get()));
            if (!made) {
                result = false;
                break;
            }
            copyDates(from.get(), made.get());
            vorx::INode* node = Ref<vorx::IDirectory>(made).detach();
            const bool kept = MergeNode(destination, &node, index.get(), feedback);
            const auto kept_node = Ref<vorx::INode>::adopt(node);
            // With kCopyNoRecursion the folder node is still made and merged, only its contents
            // are left out. A refused folder is not entered either, and that alone is no failure.
            if (kept && !(flags & vorx::kCopyNoRecursion)) {
                const auto into =
                    vorx::query<vorx::IDirectory>(kept_node.get(), vorx::kIdDirectory);
                if (!into || !CopyDirectory(from.get(), into.get(), flags, feedback)) {
                    result = false;
                }
            }
        }
    }
    if (const auto files = Ref<vorx::IEnum>::adopt(source->Enumerate(vorx::kEnumFiles))) {
        while (result && files->HasMore()) {
            if (feedback && feedback->IsCancelled()) {
                result = false;
                break;
            }
            const auto from = adoptAs<vorx::IFile>(files->Next(vorx::kIdFile));
            if (!from) {
                continue;
            }
            Ref<vorx::IFile> made;
            // With kCopyFileData a new file is built from the name and the data stream, so the
            // dates have to be carried over separately. Otherwise AddCopy works from the source
            // node.
            if (flags & vorx::kCopyFileData) {
                const auto name = Ref<vorx::IString>::adopt(from->GetName());
                const auto data = Ref<vorx::IReadStream>::adopt(from->GetSourceStream());
                made = Ref<vorx::IFile>::adopt(destination->AddFile(name.get(), data.get()));
                if (made) {
                    copyDates(from.get(), made.get());
                }
            } else {
                made = Ref<vorx::IFile>::adopt(destination->AddCopy(from.get()));
            }
            if (!made) {
                result = false;
                break;
            }
            vorx::INode* node = Ref<vorx::IFile>(made).detach();
            // The answer is not used: a refusal leaves the existing file in place, and the loop
            // goes on to its own cancel check.
            MergeNode(destination, &node, index.get(), feedback);
            Ref<vorx::INode>::adopt(node);
        }
    }
    source->Unload();
    return end(result);
}

vorx::IStringToInterfaceMap* CPopulateDirectory_Impl::MapChildren(vorx::IDirectory* directory) {
    // The caller receives the only reference and must adopt it. A null directory gives an empty
    // index, not a null one.
    auto index = Ref<CStringToInterfaceMap_Impl>::adopt(new CStringToInterfaceMap_Impl);
    if (directory) {
        if (const auto all = Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll))) {
            while (all->HasMore()) {
                const auto node = adoptAs<vorx::INode>(all->Next(vorx::kIdNode));
                if (node) {
                    const auto name = Ref<vorx::IString>::adopt(node->GetName());
                    index->Set(name.get(), node.get());
                }
            }
        }
    }
    return index.detach();
}

bool CPopulateDirectory_Impl::MergeNode(vorx::IDirectory* directory, vorx::INode** node,
                                        vorx::IStringToInterfaceMap* index,
                                        vorx::IPopulateDirectoryFeedback* feedback) {
    // With no node or no index there is nothing to settle; the answer is true and the caller's
    // pointer stays as it is.
    if (!node || !*node || !index) {
        return true;
    }
    const auto name = Ref<vorx::IString>::adopt((*node)->GetName());
    return placeNode(directory, node, name.get(), index, feedback);
}

bool CPopulateDirectory_Impl::placeNode(vorx::IDirectory* directory, vorx::INode** node,
                                        vorx::IString* name, vorx::IStringToInterfaceMap* index,
                                        vorx::IPopulateDirectoryFeedback* feedback) {
    if (!node || !*node || !index || !name) {
        return true;
    }
    // Takes over the caller's reference, so the pointer in node must not be used again until it is
    // rewritten at the end.
    const auto added = Ref<vorx::INode>::adopt(*node);
    // Read before the Set below overwrites the slot for this name. The reference held here also
    // keeps the older node alive while the directory removes it.
    const auto existing = adoptAs<vorx::INode>(index->Get(name, vorx::kIdNode));
    index->Set(name, nullptr);

    Ref<vorx::INode> result = added;
    bool answer = true;
    // Meeting the same object under its own name is no clash; treating it as one would remove the
    // item just added.
    if (existing && existing.get() != added.get()) {
        const bool bothFolders =
            vorx::query<vorx::IDirectory>(existing.get(), vorx::kIdDirectory) &&
            vorx::query<vorx::IDirectory>(added.get(), vorx::kIdDirectory);
        // Without feedback every replacement is accepted. For two folders the question names the
        // existing one on both sides, because that node stays either way.
        const bool accepted =
            !feedback ||
            feedback->ConfirmReplace(existing.get(), bothFolders ? existing.get() : added.get());
        // For a new a.txt beside an old one, refusal removes the new file and answers false, while
        // acceptance removes the old file and answers true. Callers use the false answer to check
        // for a cancel.
        if (!accepted) {
            directory->Remove(added.get());
            result = existing;
            answer = false;
        } else if (bothFolders) {
            // Two folders of one name become one: the new contents go into the existing one.
            directory->Remove(added.get());
            result = existing;
        } else {
            directory->Remove(existing.get());
        }
    }
    // The index follows the surviving node, so a later item of the same name in this folder is
    // compared with it.
    index->Set(name, result.get());
    *node = result.detach();
    return answer;
}

vorx::IPopulateDirectory* createDirectoryPopulator(vorx::IManager* manager) {
    // The populator finds its services through the manager, so none is created without one.
    return manager ? new CPopulateDirectory_Impl(manager) : nullptr;
}
