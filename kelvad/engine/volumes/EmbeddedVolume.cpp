/*
 * Presents a file system embedded in another object as a read-only tree of volume, directory and
 * file nodes. The volume builds its locator texts once; SetFlags then asks the engine's resolver
 * for one tree's root entry and contents enumerator and makes them the root directory. A directory
 * has no children until Load wraps the reported entries in nodes, and enumerators walk that child
 * list by index, so Load must run before Enumerate yields anything. Nodes start with a count of
 * one, which whoever creates them adopts.
 */
#include "kelvad/engine/volumes/EmbeddedVolume.h"

#include <cstdio>

#include "kelvad/engine/volumes/EngineEntries.h"

using vorx::Ref;

namespace {

// Kinds 0 and 2 pass through and everything else becomes 1, so a request for kind 7 reaches the
// entry as kind 1.
int32_t mappedKind(int32_t kind) {
    return kind == 0 || kind == 2 ? kind : 1;
}

Ref<vorx::IEmbeddedObjectResolver> resolver() {
    const auto manager = volumes::engineManager();
    return vorx::query<vorx::IEmbeddedObjectResolver>(manager.get(),
                                                      vorx::kIdEmbeddedObjectResolver);
}

}  // namespace

// ---- CV2PRONode

template <class I>
CV2PRONode<I>::CV2PRONode(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry)
    : m_parent(parent), m_entry(Ref<vorx::IEmbeddedEntry>::share(entry)) {}

template <class I>
int32_t CV2PRONode<I>::Release() {
    if (--m_count > 0) {
        return m_count;
    }
    delete this;
    return 0;
}

template <class I>
bool CV2PRONode<I>::QueryInterface(int32_t id, void** out) {
    *out = nullptr;
    switch (id) {
        // Both ids get the same pointer, reached through I, because the node also has a second
        // interface base.
        case vorx::kIdInterface:
        case vorx::kIdNode:
            *out = asNode();
            break;
        case kOwnId:
            *out = static_cast<I*>(this);
            break;
        // This base sits at its own address inside the object. Since out is a void pointer,
        // nothing adjusts it later, so the cast has to name the exact interface.
        case vorx::kIdFilesystemObjectCreator:
            *out = static_cast<vorx::IFilesystemObjectCreator*>(this);
            break;
        default:
            return false;
    }
    // Each successful query gives the caller one reference; a failed one leaves out null and the
    // count unchanged.
    AddRef();
    return true;
}

template <class I>
vorx::IDirectory* CV2PRONode<I>::GetParent() {
    // A node without a parent queries itself for the directory interface. The root therefore
    // returns itself with a new reference, while a parentless file returns null because it does
    // not answer that id.
    if (!m_parent) {
        void* self = nullptr;
        return QueryInterface(vorx::kIdDirectory, &self) ? static_cast<vorx::IDirectory*>(self)
                                                         : nullptr;
    }
    return Ref<vorx::IDirectory>::share(m_parent).detach();
}

template <class I>
vorx::IString* CV2PRONode<I>::GetName() {
    return m_entry ? m_entry->GetName() : nullptr;
}

template <class I>
uint64_t CV2PRONode<I>::GetSize() {
    return m_entry ? m_entry->GetSize() : 0;
}

template <class I>
vorx::SNodeTime CV2PRONode<I>::GetDate(int32_t kind) {
    return m_entry ? m_entry->GetDate(mappedKind(kind)) : vorx::SNodeTime{};
}

template <class I>
vorx::IReadStreamLocator* CV2PRONode<I>::CreateSourceLocator() {
    return m_entry ? m_entry->CreateSourceLocator() : nullptr;
}

// The member bodies are in this source file, so both node kinds are instantiated here for users of
// the header.
template class CV2PRONode<vorx::IFile>;
template class CV2PRONode<vorx::IDirectory>;

// ---- CV2PROFile

CV2PROFile::CV2PROFile(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry)
    : CV2PRONode<vorx::IFile>(parent, entry) {}

vorx::IReadStream* CV2PROFile::GetSourceStream() {
    const auto manager = volumes::engineManager();
    const auto creator =
        vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
    if (!creator || !m_entry) {
        return nullptr;
    }
    const auto text = Ref<vorx::IString>::adopt(m_entry->GetSourceText());
    return creator->CreateReadStream(text.get(), 0);
}

// ---- CV2PRODirectory

CV2PRODirectory::CV2PRODirectory(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry,
                                 vorx::IEmbeddedEntryEnum* contents)
    : CV2PRONode<vorx::IDirectory>(parent, entry),
      m_contents(Ref<vorx::IEmbeddedEntryEnum>::share(contents)) {}

bool CV2PRODirectory::Load(int32_t kinds) {
    // Starting from an empty list keeps a second Load from doubling the children. It also means
    // that a failed Open leaves the directory empty.
    Unload();
    if (!m_contents || !m_contents->Open()) {
        return false;
    }
    // The first entry is read without MoveNext, so Open has to leave the enumerator on it. A null
    // entry ends the loop, both for an empty directory and after the last entry.
    for (auto entry = Ref<vorx::IEmbeddedEntry>::adopt(m_contents->GetEntry()); entry;
         entry = m_contents->MoveNext() ? Ref<vorx::IEmbeddedEntry>::adopt(m_contents->GetEntry())
                                        : Ref<vorx::IEmbeddedEntry>()) {
        const bool folder = m_contents->IsDirectory();
        // With kinds 2 (files), a folder tests 2 & 1, which is 0, and is skipped before it is
        // counted.
        if (!(kinds & (folder ? vorx::kEnumDirectories : vorx::kEnumFiles))) {
            continue;
        }
        // Slot 2 counts all kept children, slot 1 folders and slot 0 files: three files and two
        // folders give 3, 2, 5. The K argument of CV2PRODirEnum selects the slot.
        ++m_counts[2];
        if (folder) {
            // The child keeps this enumerator for its own Load, so loading a directory reads one
            // level only.
            const auto contents = Ref<vorx::IEmbeddedEntryEnum>::adopt(m_contents->GetContents());
            auto* dir = new CV2PRODirectory(this, entry.get(), contents.get());
            m_children.push_back(Ref<vorx::INode>::adopt(dir->asNode()));
            ++m_counts[1];
        } else {
            auto* file = new CV2PROFile(this, entry.get());
            m_children.push_back(Ref<vorx::INode>::adopt(file->asNode()));
            ++m_counts[0];
        }
    }
    m_contents->Close();
    return true;
}

bool CV2PRODirectory::Unload() {
    m_children.clear();
    m_counts[0] = m_counts[1] = m_counts[2] = 0;
    return true;
}

vorx::IEnum* CV2PRODirectory::Enumerate(int32_t kind) {
    switch (kind) {
        case vorx::kEnumDirectories:
            // The second template argument must name the slot that Load fills for that interface,
            // or GetCount disagrees with the items delivered.
            return new CV2PRODirEnum<vorx::kIdDirectory, 1>(this, 0);
        case vorx::kEnumFiles:
            return new CV2PRODirEnum<vorx::kIdFile, 0>(this, 0);
        case vorx::kEnumAll:
            return new CV2PRODirEnum<vorx::kIdNode, 2>(this, 0);
        default:
            return nullptr;
    }
}

vorx::IInterface* CV2PRODirectory::queryChild(size_t index, int32_t id) const {
    void* out = nullptr;
    // The query has already added a reference, which the caller must adopt. An index past the end
    // and a child without the interface both give null.
    if (index < m_children.size() && m_children[index]->QueryInterface(id, &out)) {
        return static_cast<vorx::IInterface*>(out);
    }
    return nullptr;
}

// ---- CV2PRODirEnum

template <int32_t Id, int32_t K>
CV2PRODirEnum<Id, K>::CV2PRODirEnum(CV2PRODirectory* directory, size_t index)
    : m_directory(Ref<vorx::IDirectory>::share(directory)), m_owner(directory), m_index(index) {}

template <int32_t Id, int32_t K>
bool CV2PRODirEnum<Id, K>::HasMore() {
    // Stops on the next child that answers Id and stays there, so repeated calls do not advance.
    // For file, file, folder and the directory id, the index moves from 0 to 2.
    while (m_index < m_owner->childCount()) {
        if (Ref<vorx::IInterface>::adopt(m_owner->queryChild(m_index, Id))) {
            return true;
        }
        ++m_index;
    }
    return false;
}

template <int32_t Id, int32_t K>
void CV2PRODirEnum<Id, K>::Reset() {
    m_index = 0;
    HasMore();
}

template <int32_t Id, int32_t K>
vorx::IInterface* CV2PRODirEnum<Id, K>::Next(int32_t id) {
    if (!HasMore()) {
        return nullptr;
    }
    // The position was found with Id, but the item is fetched as the caller's id. If the child
    // lacks that interface the answer is null, and the position still moves on.
    vorx::IInterface* item = m_owner->queryChild(m_index, id);
    ++m_index;
    HasMore();
    return item;
}

template class CV2PRODirEnum<vorx::kIdDirectory, 1>;
template class CV2PRODirEnum<vorx::kIdFile, 0>;
template class CV2PRODirEnum<vorx::kIdNode, 2>;

// ---- CV2PROVolume

CV2PROVolume::CV2PROVolume(const std::string& locatorText, int64_t startBlock, int64_t blockSize) {
    // Block 16 of 2048 bytes gives offset 32768, so the base text ends in "#fs@32768:/".
    const long long offset = static_cast<long long>(startBlock) * static_cast<long long>(blockSize);
    m_base = "embobj:" + locatorText + "#fs@" + std::to_string(offset) + ":/";
    m_jolietPattern = volumes::makeText(m_base + "joliet/*.*");
    m_isoPattern = volumes::makeText(m_base + "iso9660/*.*");
    m_jolietDirectory = volumes::makeText(m_base + "joliet/");
    m_isoDirectory = volumes::makeText(m_base + "iso9660/");
    m_udfPattern = volumes::makeText(m_base + "udf/*.*");
    m_udfDirectory = volumes::makeText(m_base + "udf/");
    // Comes last because it reads the texts made above. 0x9 contains 0x8 but no bit of 0x1F80, so
    // a new volume tries Joliet, then ISO 9660, and not UDF.
    SetFlags(0x9);
}

bool CV2PROVolume::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdVolume) {
        *out = static_cast<vorx::IVolume*>(this);
        AddRef();
        return true;
    }
    return CInterface_Impl::QueryInterface(id, out);
}

vorx::IDirectory* CV2PROVolume::GetRootDirectory() {
    return m_root ? Ref<vorx::IDirectory>::share(m_root.get()).detach() : nullptr;
}

vorx::IString* CV2PROVolume::GetLabel() {
    return m_root ? m_root->GetName() : nullptr;
}

bool CV2PROVolume::SetFlags(int32_t flags) {
    // The flags are stored and the old root dropped before the look-up, so after a failure
    // GetFlags reports the new flags while the volume has no root.
    m_flags = flags;
    m_root.reset();
    m_jolietInUse = false;
    const auto files = resolver();
    if (!files) {
        return false;
    }
    const auto open = [&](vorx::IString* pattern, vorx::IString* directory) {
        const auto contents = Ref<vorx::IEmbeddedEntryEnum>::adopt(files->GetEntryEnum(pattern));
        const auto entry = Ref<vorx::IEmbeddedEntry>::adopt(files->GetEntry(directory));
        // A tree counts as present only when both its listing and its root entry are found;
        // otherwise the root stays null and the next choice below is tried.
        if (contents && entry) {
            m_root = Ref<CV2PRODirectory>::adopt(
                new CV2PRODirectory(nullptr, entry.get(), contents.get()));
        }
    };
    if (flags & 0x1F80) {
        open(m_udfPattern.get(), m_udfDirectory.get());
    }
    if (!m_root && (flags & 0x8)) {
        open(m_jolietPattern.get(), m_jolietDirectory.get());
        m_jolietInUse = static_cast<bool>(m_root);
    }
    if (!m_root) {
        open(m_isoPattern.get(), m_isoDirectory.get());
    }
    return static_cast<bool>(m_root);
}
