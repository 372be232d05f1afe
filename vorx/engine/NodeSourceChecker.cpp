/*
 * Walks the data tree of a project and tests whether the source behind each file can still be
 * read. Check gets the tree's root through dataComponentOf, lists one folder after another through
 * childrenOf and puts its files to SourceFailure; what fails is counted and handed to the
 * callback, which may ask for its removal. The two counters are cleared when a check starts, so
 * they tell of the latest one. createNodeSourceCheckerEntry makes the checker and hands it out by
 * interface id.
 */
#include "vorx/engine/NodeSourceChecker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Project.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

// The project may answer as the data component itself or only as a data project that hands one
// out. With neither the result is empty and Check returns false.
Ref<IDataComponent> dataComponentOf(IInterface* project) {
    if (auto component = query<IDataComponent>(project, kIdDataComponent)) {
        return component;
    }
    const auto data = query<IDataProject>(project, kIdDataProject);
    return data ? Ref<IDataComponent>::adopt(data->GetDataComponent()) : Ref<IDataComponent>();
}

// The children of a directory seen as interface 60.
std::vector<Ref<IDataNode>> childrenOf(IDataDirectory* directory) {
    // The whole list is gathered before a child is visited, so Check may remove a child without
    // disturbing a running enumeration.
    std::vector<Ref<IDataNode>> children;
    const auto all = Ref<IEnum>::adopt(
        directory->EnumerateChildren(kEnumDataDirectories | kEnumDataFiles | kEnumDataImported));
    while (all && all->HasMore()) {
        if (auto* const next = static_cast<IDataNode*>(all->Next(kIdDataNode))) {
            children.push_back(Ref<IDataNode>::adopt(next));
        }
    }
    return children;
}

}  // namespace

Ref<CNodeSourceChecker_Impl> CNodeSourceChecker_Impl::create() {
    return Ref<CNodeSourceChecker_Impl>::adopt(new CNodeSourceChecker_Impl);
}

int32_t CNodeSourceChecker_Impl::SourceFailure(IDataNode* node) {
    const std::u16string source = wideOf(Ref<IString>::adopt(node->GetSourceText()).get());
    if (source == u"stream:" || source == u"null:") {
        return 0;
    }
    const std::string path = localPathOf(source);
    if (path.empty()) {
        // Inside a disc or an image: the manager opens it or reports why not.
        return Ref<IReadStream>::adopt(node->OpenReadStream()) ? 0 : kSourceMissing;
    }
    struct stat st {};
    // stat follows links, so a link to a vanished target counts as missing. EACCES means a folder
    // on the way may not be searched, which does not show that the file is gone.
    if (::stat(path.c_str(), &st) != 0) {
        return errno == EACCES ? kSourceUnreadable : kSourceMissing;
    }
    if (!S_ISREG(st.st_mode)) {
        return kSourceMissing;
    }
    return ::access(path.c_str(), R_OK) == 0 ? 0 : kSourceUnreadable;
}

bool CNodeSourceChecker_Impl::Check(IInterface* project, INodeSourceCheckerCallback* callback,
                                    int32_t) {
    failed_ = 0;
    removed_ = 0;
    const auto component = dataComponentOf(project);
    const auto root = component ? Ref<IDataDirectory>::adopt(component->GetRootDirectory())
                                : Ref<IDataDirectory>();
    // Leaving before OnStart keeps OnStart and OnFinish paired; false can therefore mean no tree
    // as well as a cancelled check.
    if (!root) {
        return false;
    }
    if (callback) {
        callback->OnStart();
    }
    bool cancelled = false;
    // Depth first: a folder's files, then its folders in their order.
    std::vector<Ref<IDataDirectory>> pending{root};
    while (!pending.empty() && !cancelled) {
        const Ref<IDataDirectory> directory = pending.back();
        pending.pop_back();
        if (callback) {
            callback->OnFolder(directory.get());
        }
        std::vector<Ref<IDataDirectory>> folders;
        for (const Ref<IDataNode>& node : childrenOf(directory.get())) {
            if (callback && callback->IsCancelled()) {
                cancelled = true;
                break;
            }
            if (node->GetType() == kDataDirectory) {
                folders.push_back(query<IDataDirectory>(node.get(), kIdDataDirectory));
                continue;
            }
            if (node->GetType() != kDataFile) {
                continue;  // the data of earlier sessions stay on the disc
            }
            const int32_t failure = SourceFailure(node.get());
            if (failure == 0) {
                continue;
            }
            // Counted before the question, so a file removed afterwards is in both counters.
            ++failed_;
            const auto name = Ref<IString>::adopt(node->GetName());
            const auto sourceText = Ref<IString>::adopt(node->GetSourceText());
            // info only points at the strings; name and sourceText must live until AskRemove has
            // returned.
            const SNodeSourceInfo info{name.get(), node->GetTime(kDateModified), node->GetSize(),
                                       sourceText.get()};
            const bool remove = callback && callback->AskRemove(node.get(), info);
            if (callback && callback->IsCancelled()) {
                // Cancelled at the question: this file stays as it was too.
                cancelled = true;
                break;
            }
            if (remove) {
                directory->RemoveChild(node.get());
                ++removed_;
                continue;
            }
            // keepWithoutData is called before callback is looked at, so it runs without a
            // callback too.
            auto* const own = dynamic_cast<CDataNode*>(node.get());
            if (own && own->keepWithoutData() && callback) {
                callback->OnNodeState(node.get(), failure | kSourceKeptEmpty);
            } else if (callback) {
                callback->OnNodeState(node.get(), failure);
            }
        }
        // pending is taken from its back, so folders go in reversed: A, B, C are pushed as C, B,
        // A, and A with all below it is visited before B.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            if (*it) {
                pending.push_back(*it);
            }
        }
    }
    if (callback) {
        callback->OnFinish();
    }
    return !cancelled;
}

bool createNodeSourceCheckerEntry(int32_t id, IInterface** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    const auto checker = CNodeSourceChecker_Impl::create();
    void* view = nullptr;
    if (!checker->QueryInterface(id, &view)) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    *out = static_cast<IInterface*>(view);
    return true;
}

}  // namespace vorx::engine
