#pragma once
// Read-only volumes of ISO 9660, Joliet and UDF file systems embedded in discs, tracks and
// image files, read through the engine's "embobj:" locators.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Populate.h"

class CV2PRODirectory;

// Base of the read-only nodes: an embedded entry shown through the node interface I, with
// the entry's source locator (interface 103). Holds the entry (a reference) and its parent
// (borrowed; the root is its own parent). Every change answers false. One thread at a time;
// raises nothing.
template <class I>
class CV2PRONode : public I, public vorx::IFilesystemObjectCreator {
public:
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    vorx::IDirectory* GetParent() override;
    bool IsFromDisc() override { return true; }
    vorx::IString* GetName() override;
    uint64_t GetSize() override;
    // A read-only directory's total is its own size.
    uint64_t GetTotalSize() override { return GetSize(); }
    vorx::SNodeTime GetDate(int32_t kind) override;
    int32_t QueryReserved() override { return 0; }
    bool SetName(vorx::IString*) override { return false; }
    bool SetDate(int32_t, int64_t, uint64_t) override { return false; }

    vorx::IReadStreamLocator* CreateSourceLocator() override;

    vorx::INode* asNode() { return static_cast<vorx::INode*>(static_cast<I*>(this)); }
    vorx::IEmbeddedEntry* entry() const { return m_entry.get(); }

protected:
    CV2PRONode(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry);
    CV2PRONode(const CV2PRONode&) = delete;
    CV2PRONode& operator=(const CV2PRONode&) = delete;
    ~CV2PRONode() override = default;

    static constexpr int32_t kOwnId =
        std::is_same_v<I, vorx::IDirectory> ? vorx::kIdDirectory : vorx::kIdFile;

    CV2PRODirectory* m_parent;
    vorx::Ref<vorx::IEmbeddedEntry> m_entry;

private:
    int32_t m_count = 1;
};

// A file of an embedded file system; its data come through the engine manager's stream
// creator from the entry's source text.
class CV2PROFile final : public CV2PRONode<vorx::IFile> {
public:
    CV2PROFile(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry);
    vorx::IReadStream* GetSourceStream() override;
    bool IsImported() override { return false; }

private:
    ~CV2PROFile() override = default;
};

// A directory of an embedded file system: empty until Load, which wraps the entries its
// contents enumerator reports; Unload lets them go.
class CV2PRODirectory final : public CV2PRONode<vorx::IDirectory> {
public:
    CV2PRODirectory(CV2PRODirectory* parent, vorx::IEmbeddedEntry* entry,
                    vorx::IEmbeddedEntryEnum* contents);

    // kinds: 1 directories, 2 files, 3 both. False when the contents cannot be read.
    bool Load(int32_t kinds) override;
    bool Unload() override;
    vorx::IEnum* Enumerate(int32_t kind) override;
    vorx::IFile* AddCopy(vorx::INode*) override { return nullptr; }
    vorx::IFile* AddFile(vorx::IString*, vorx::IReadStream*) override { return nullptr; }
    vorx::IDirectory* AddDirectory(vorx::IString*) override { return nullptr; }
    bool Remove(vorx::INode*) override { return false; }

    int32_t count(int32_t which) const { return m_counts[which]; }
    size_t childCount() const { return m_children.size(); }
    vorx::IInterface* queryChild(size_t index, int32_t id) const;

private:
    ~CV2PRODirectory() override = default;

    std::vector<vorx::Ref<vorx::INode>> m_children;
    vorx::Ref<vorx::IEmbeddedEntryEnum> m_contents;
    int32_t m_counts[3] = {0, 0, 0};
};

// Enumerates the loaded children of a read-only directory that answer Id; counts with K.
template <int32_t Id, int32_t K>
class CV2PRODirEnum final
    : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum, vorx::IInterface> {
public:
    CV2PRODirEnum(CV2PRODirectory* directory, size_t index);

    int32_t GetCount() override { return m_owner->count(K); }
    bool HasMore() override;
    void Reset() override;
    vorx::IInterface* Next(int32_t id) override;
    vorx::IEnum* Clone() override { return new CV2PRODirEnum(m_owner, m_index); }

private:
    ~CV2PRODirEnum() override = default;
    vorx::Ref<vorx::IDirectory> m_directory;
    CV2PRODirectory* m_owner;
    size_t m_index;
};

// A read-only ISO volume over the file system embedded in the object that a locator text
// names, starting at start block × block size bytes. The tree comes from the engine manager's
// embedded-object resolver (interface 91): the UDF tree when the flags ask for a UDF revision
// (0x1F80) and it exists, else the Joliet tree when they ask for it (0x8) and it exists, else
// the ISO 9660 tree. Every change answers false; nothing is written to
// the object. One thread at a time; raises nothing.
class CV2PROVolume final
    : public vorx::CInterface_Impl<vorx::IISOVolume, vorx::kIdISOVolume, vorx::IInterface> {
public:
    CV2PROVolume(const std::string& locatorText, int64_t startBlock, int64_t blockSize);

    bool QueryInterface(int32_t id, void** out) override;

    bool Build(int32_t) override { return false; }
    vorx::IReadStream* GetImageStream() override { return nullptr; }
    bool Reset() override { return false; }
    bool IsBuilt() override { return true; }
    vorx::IDirectory* GetRootDirectory() override;
    int32_t QueryReserved() override { return 0; }
    // The root directory's name.
    vorx::IString* GetLabel() override;
    bool SetLabel(vorx::IString*) override { return false; }
    uint64_t EstimateSize(int32_t, int32_t) override { return 0; }
    bool SetStartFromSession(vorx::ISession*) override { return false; }
    bool StartsAtSession(vorx::ISession*) override { return true; }
    vorx::INameConverterFactory* GetNameConverterFactory() override { return nullptr; }
    // Chooses the tree again: true when there is a root.
    bool SetFlags(int32_t flags) override;
    int32_t GetFlags() override { return m_flags; }
    bool HasJolietTree() override { return m_jolietInUse; }
    vorx::IFile* AddFixedFile(vorx::IString*, int64_t, vorx::IReadStream*) override {
        return nullptr;
    }
    vorx::IEnum* EnumFixedFiles() override { return nullptr; }
    bool RemoveFixedFile(vorx::IFile*) override { return false; }
    bool SetBootImageInformation(vorx::IInterface*) override { return false; }
    bool SetBootImageStream(vorx::IReadStream*) override { return false; }
    vorx::IInterface* GetBootImageInformation() override { return nullptr; }
    vorx::IReadStream* GetBootImageStream() override { return nullptr; }
    bool IsBootable() override { return false; }

    // "embobj:" + locator + "#fs@" + byte offset + ":/".
    const std::string& baseText() const { return m_base; }
    bool hasRoot() const { return static_cast<bool>(m_root); }

private:
    ~CV2PROVolume() override = default;

    std::string m_base;
    vorx::Ref<vorx::IString> m_jolietPattern;
    vorx::Ref<vorx::IString> m_isoPattern;
    vorx::Ref<vorx::IString> m_jolietDirectory;
    vorx::Ref<vorx::IString> m_isoDirectory;
    vorx::Ref<vorx::IString> m_udfPattern;
    vorx::Ref<vorx::IString> m_udfDirectory;
    bool m_jolietInUse = false;
    int32_t m_flags = 0;
    vorx::Ref<CV2PRODirectory> m_root;
};
