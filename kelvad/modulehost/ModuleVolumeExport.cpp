/*
 * Copies a module's file tree into an engine folder for one write and takes it out again. Export
 * recurses through the SModuleItem tree and leaves two traces for the undo: the owner tag on nodes
 * it adds, and an m_replaced entry for a user's file it displaces. RemoveAll works from these
 * traces, not from the item tree, so it also cleans up after an export that stopped halfway.
 * SetFileSystems keeps its own undo state, which RemoveAll uses last.
 */
#include "kelvad/modulehost/ModuleVolumeExport.h"

#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace modulehost {

namespace {

// The child of the folder whose name is the name exactly, with a reference; none.
vorx::Ref<vorx::INode> findExportChild(vorx::IDirectory& folder, const wxString& name) {
    const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        auto node =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        // The comparison is case-sensitive: "video_ts" does not find "VIDEO_TS".
        if (node && moduleTextOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get()) == name) {
            return node;
        }
    }
    return {};
}

}  // namespace

vorx::Ref<vorx::IString> moduleEngineText(const wxString& text) {
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so the view must
    // not be moved into a variable of its own.
    return volumes::makeText(std::string_view(text.utf8_str().data()));
}

wxString moduleTextOf(vorx::IString* text) {
    return text != nullptr && text->GetWideText() != nullptr
               ? wxutil::toWxString(vanto::String(text->GetWideText()))
               : wxString();
}

// Since 0 also stands for a node without the extension, the owner tag must not be 0, or
// RemoveTagged would take the user's nodes for the module's.
std::int32_t CModuleVolumeExport::TagOf(vorx::IInterface* node) {
    const auto own = vorx::query<IP2VNode>(node, kIdP2VNode);
    return own ? own->GetTag() : 0;
}

void CModuleVolumeExport::Tag(vorx::IInterface* node) const {
    if (const auto own = vorx::query<IP2VNode>(node, kIdP2VNode)) {
        own->SetTag(m_ownerTag);
    }
}

void CModuleVolumeExport::Export(const SModuleItem& folder, vorx::IDirectory& target, bool& abort) {
    const auto manager = volumes::engineManager();
    const auto creator =
        vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
    for (const SModuleItem& item : folder.items) {
        // The recursive call below may have set abort for the previous item; checking here stops
        // the loops of the outer levels too.
        if (abort) {
            return;
        }
        const vorx::Ref<vorx::INode> existing = findExportChild(target, item.name);
        if (item.folder) {
            vorx::Ref<vorx::IDirectory> into =
                vorx::query<vorx::IDirectory>(existing.get(), vorx::kIdDirectory);
            // A folder is made only when nothing has the name. An existing folder stays untagged,
            // so RemoveAll keeps it and removes just the tagged nodes inside; an existing file
            // leaves into null and aborts.
            if (!into && !existing) {
                into = vorx::Ref<vorx::IDirectory>::adopt(
                    target.AddDirectory(moduleEngineText(item.name).get()));
                Tag(into.get());
            }
            if (!into) {
                abort = true;
                return;
            }
            Export(item, *into, abort);
            continue;
        }
        if (existing) {
            const auto file = vorx::query<vorx::IFile>(existing.get(), vorx::kIdFile);
            if (!file) {
                // The engine holds a folder where the module has a file.
                abort = true;
                return;
            }
            // A file that already carries the tag is dropped without being remembered. If two
            // items share a name, the later one wins, and the user's file was recorded only once,
            // by the first.
            if (TagOf(existing.get()) != m_ownerTag) {
                // The user's file comes back after the write.
                m_replaced.push_back(
                    {vorx::Ref<vorx::IDirectory>::share(&target), moduleEngineText(item.name),
                     vorx::Ref<vorx::IReadStream>::adopt(file->GetSourceStream())});
            }
            target.Remove(existing.get());
        }
        const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(wxutil::fromWxString(item.path));
        const auto source =
            creator && uri ? vorx::Ref<vorx::IReadStream>::adopt(creator->CreateReadStream(
                                 moduleEngineText(wxutil::toWxString(uri->toString())).get(), 256))
                           : vorx::Ref<vorx::IReadStream>();
        // A missing creator, an unusable path and a failed open all end here. A user's file of
        // this name is already out of the tree by now, so RemoveAll is needed after the exception
        // as well.
        if (!source) {
            throw vanto::CException((vanto::String(u"The module's file cannot be read: ") +
                                     wxutil::fromWxString(item.path))
                                        .toStdU16String()
                                        .c_str(),
                                    vanto::null);
        }
        const auto added = vorx::Ref<vorx::IFile>::adopt(
            target.AddFile(moduleEngineText(item.name).get(), source.get()));
        if (!added) {
            abort = true;
            return;
        }
        Tag(added.get());
    }
}

bool CModuleVolumeExport::RemoveTagged(vorx::IDirectory& folder) {
    bool removed = false;
    bool again = true;
    // Each removal abandons the enumerator and starts a new one, so no enumeration continues over
    // a changed folder. Three tagged children take four passes, the last finding none.
    while (again) {
        again = false;
        const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumAll));
        while (children && children->HasMore()) {
            const auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
            if (!node) {
                continue;
            }
            if (TagOf(node.get()) == m_ownerTag) {
                folder.Remove(node.get());
                removed = true;
                again = true;
                break;
            }
            if (const auto inner = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
                // The recursive call stands left of the ||; the other way round, an earlier
                // removal would skip the search of this folder.
                removed = RemoveTagged(*inner) || removed;
            }
        }
    }
    return removed;
}

void CModuleVolumeExport::RemoveAll(vorx::IDirectory* root) {
    if (root != nullptr) {
        RemoveTagged(*root);
    }
    // The tagged nodes must be gone first, because a remembered file returns under the name a
    // module file held.
    for (SReplaced& replaced : m_replaced) {
        if (replaced.folder && replaced.source) {
            vorx::Ref<vorx::IFile>::adopt(
                replaced.folder->AddFile(replaced.name.get(), replaced.source.get()));
        }
    }
    m_replaced.clear();
    if (m_fileSystemsOf) {
        m_fileSystemsOf->ClearFilesystems();
        for (const vorx::Ref<vorx::IString>& name : m_fileSystems) {
            m_fileSystemsOf->AddFileSystem(name.get());
        }
        // Dropping the reference lets the next SetFileSystems call record the current list afresh.
        m_fileSystemsOf = {};
        m_fileSystems.clear();
    }
}

void CModuleVolumeExport::SetFileSystems(vorx::IDataComponent& data,
                                         const std::vector<std::string>& names) {
    // Only the first call records the list. If the track had A and the calls set B and then C,
    // RemoveAll brings back A.
    if (!m_fileSystemsOf) {
        m_fileSystemsOf = vorx::Ref<vorx::IDataComponent>::share(&data);
        const std::int32_t count = data.GetFilesystemCount();
        for (std::int32_t i = 0; i < count; ++i) {
            m_fileSystems.push_back(vorx::Ref<vorx::IString>::adopt(data.GetFilesystem(i)));
        }
    }
    data.ClearFilesystems();
    for (const std::string& name : names) {
        data.AddFileSystem(volumes::makeText(name).get());
    }
}

}  // namespace modulehost
