/*
 * Gives a modifier a path-based view of a project's directory tree and runs that modifier until it
 * has nothing more to add. The three path calls all resolve through nodeAt, which walks from the
 * root one name at a time. File contents are looked up in the stream registry, the same one
 * runFilesystemModifier passes to the modifier and watches for growth, so a file can be added once
 * the registry has content for its reference.
 */
#include "vorx/engine/ImageFilesystem.h"

#include "vorx/Objects.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

Ref<IString> wideText(const std::u16string& text) {
    return Ref<IString>::adopt(makeWideText(text.c_str(), static_cast<int32_t>(text.size())));
}

}  // namespace

CImageFilesystem* CImageFilesystem::create(IDataDirectory* root, CStreamRegistry* registry) {
    return root && registry ? new CImageFilesystem(root, registry) : nullptr;
}

// Walks name by name: for "/a/b", at goes 0, 2, 4 and the names are "a" and "b". The path "/"
// yields the root itself. With create, folders made before a later name is refused stay in the
// tree.
Ref<IDataNode> CImageFilesystem::nodeAt(const std::u16string& path, bool create) {
    if (path.empty() || path.front() != u'/') {
        return {};  // the image knows absolute paths only
    }
    Ref<IDataNode> node = query<IDataNode>(root_.get(), kIdDataNode);
    size_t at = 0;
    while (node && at < path.size()) {
        const size_t end = std::min(path.find(u'/', at + 1), path.size());
        const std::u16string name = path.substr(at + 1, end - at - 1);
        at = end;
        if (name.empty()) {
            continue;  // "/" at the end, or "//"
        }
        // Dot names are refused rather than resolved, so a path cannot climb or alias a folder.
        if (name == u"." || name == u"..") {
            return {};
        }
        const auto directory = query<IDataDirectory>(node.get(), kIdDataDirectory);
        if (!directory) {
            return {};  // a file on the way
        }
        auto child = Ref<IDataNode>::adopt(directory->FindChild(wideText(name).get()));
        if (!child && create) {
            const auto made = Ref<IDataDirectory>::adopt(
                directory->CreateDirectory(wideText(name).get(), wideText(name).get(), nullptr));
            child = query<IDataNode>(made.get(), kIdDataNode);
        }
        node = std::move(child);
    }
    return node;
}

bool CImageFilesystem::Exists(IString* path) {
    return static_cast<bool>(nodeAt(wideOf(path), false));
}

bool CImageFilesystem::CreateFolder(IString* path) {
    const Ref<IDataNode> node = nodeAt(wideOf(path), true);
    // nodeAt also returns an existing file of that name, so the type decides whether a folder is
    // really there.
    return node && node->GetType() == kDataDirectory;
}

bool CImageFilesystem::AddFile(IString* folder, IString* name, IString* reference) {
    const std::u16string fileName = wideOf(name);
    if (fileName.empty() || fileName.find(u'/') != std::u16string::npos || !reference) {
        return false;
    }
    // The folder is not created here; CreateFolder has to come first.
    const Ref<IDataNode> node = nodeAt(wideOf(folder), false);
    const auto directory = query<IDataDirectory>(node.get(), kIdDataDirectory);
    const Ref<IReadStream> content =
        registry_->contentOf(reference->GetText() ? reference->GetText() : "");
    if (!directory || !content) {
        return false;
    }
    const auto added = Ref<IDataNode>::adopt(directory->AddStreamFile(name, content.get()));
    return static_cast<bool>(added);
}

bool runFilesystemModifier(IManager* manager, IDiscImageFilesystemModifier* modifier,
                           IDataDirectory* root, CStreamRegistry* registry,
                           const std::string& folder) {
    // create gives null without a root or registry, so the test below also guards the registry
    // calls in the loop.
    const auto fileSystem = Ref<CImageFilesystem>::adopt(CImageFilesystem::create(root, registry));
    if (!modifier || !fileSystem) {
        return false;
    }
    // Each round after the first adds the files of the streams the round before registered
    // (spooled where they cannot start again); a round that registers nothing is the last.
    for (;;) {
        // Taken before the call for comparison afterwards: a modifier that registers two streams
        // at once goes 0 to 2, then 2 to 2, and ends after two calls. It must therefore tolerate
        // repeated calls and stop registering at some point.
        const int32_t registered = registry->entryCount();
        if (!modifier->ModifyFilesystem(fileSystem.get(), registry)) {
            reportMessage(manager, kMessageFailure,
                          u"The files of the disc image could not be put together.");
            return false;
        }
        if (registry->spoolPending(folder) < 0) {
            return false;
        }
        if (registry->entryCount() == registered) {
            return true;
        }
    }
}

}  // namespace vorx::engine
