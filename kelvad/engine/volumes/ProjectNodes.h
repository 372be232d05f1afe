#pragma once
// The nodes of a project volume: wrappers that show the data nodes of an engine data project
// as the directories and files of a volume.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Populate.h"
#include "vorx/Project.h"

// The suite's own view of a project volume's node (interface id 20001): the data node it
// wraps and a value its callers keep on it.
inline constexpr int32_t kIdP2VNode = 20001;
class IP2VNode : public vorx::IInterface {
public:
    // The wrapped data node with a reference.
    virtual vorx::IDataNode* GetDataNode() = 0;
    virtual int32_t GetTag() = 0;
    virtual void SetTag(int32_t value) = 0;
};

class CV2PDirectory;

// Base of the project volume's node wrappers, showing a data node through the node interface
// I (vorx::INode, vorx::IFile or vorx::IDirectory), its source locator (interface 103) and
// IP2VNode. Holds the data node (a reference) and its parent (borrowed: the parent holds the
// child). Used by one thread at a time; raises nothing.
template <class I>
class CV2PNode : public I, public vorx::IFilesystemObjectCreator, public IP2VNode {
public:
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // vorx::INode
    vorx::IDirectory* GetParent() override;
    bool IsFromDisc() override { return false; }
    vorx::IString* GetName() override;
    uint64_t GetSize() override;
    uint64_t GetTotalSize() override { return GetSize(); }
    // Kinds 0 and 2 as they are, any other as 1.
    vorx::SNodeTime GetDate(int32_t kind) override;
    int32_t QueryReserved() override { return 0; }
    bool SetName(vorx::IString* name) override;
    // Kinds 0, 1 and 2; false for any other.
    bool SetDate(int32_t kind, int64_t zoneOffset, uint64_t utcTime) override;

    // vorx::IFilesystemObjectCreator: the data node's source as a locator.
    vorx::IReadStreamLocator* CreateSourceLocator() override;

    // IP2VNode
    vorx::IDataNode* GetDataNode() override;
    int32_t GetTag() override { return m_tag; }
    void SetTag(int32_t value) override { m_tag = value; }

    // Hands the data node with its reference to the caller and forgets it.
    virtual vorx::IDataNode* DetachDataNode();

    vorx::INode* asNode() { return static_cast<vorx::INode*>(static_cast<I*>(this)); }

protected:
    CV2PNode(CV2PDirectory* parent, vorx::IDataNode* dataNode);
    CV2PNode(const CV2PNode&) = delete;
    CV2PNode& operator=(const CV2PNode&) = delete;
    ~CV2PNode() override;

    // The id of the view I: files 17, directories 15.
    static constexpr int32_t kOwnId =
        std::is_same_v<I, vorx::IDirectory> ? vorx::kIdDirectory : vorx::kIdFile;

    CV2PDirectory* m_parent;
    vorx::Ref<vorx::IDataNode> m_dataNode;

private:
    int32_t m_count = 1;
    int32_t m_tag = 0;
};

// A file of a project volume. Its data are opened through the engine manager's stream
// creator from the data node's source text.
class CV2PFile final : public CV2PNode<vorx::IFile> {
public:
    CV2PFile(CV2PDirectory* parent, vorx::IDataNode* dataNode);

    vorx::IReadStream* GetSourceStream() override;
    // Whether the data node is a special source (interface 63).
    bool IsImported() override;

private:
    ~CV2PFile() override = default;
};

// A directory of a project volume: holds a wrapper for every child (a reference each) and
// the counts of files, directories and children. Changes go to the data directory first and
// then to the wrappers.
class CV2PDirectory final : public CV2PNode<vorx::IDirectory> {
public:
    // parent none makes a root (its own parent). recursive builds the wrappers of the whole
    // subtree, breadth first; readStreamCreator (may be none) is handed to every directory.
    CV2PDirectory(CV2PDirectory* parent, vorx::IDataNode* dataNode,
                  vorx::IReadStreamCreator* readStreamCreator, bool recursive);

    bool QueryInterface(int32_t id, void** out) override;
    uint64_t GetTotalSize() override;
    vorx::IDataNode* DetachDataNode() override;

    // vorx::IDirectory: the tree is there from construction; Load and Unload do nothing.
    bool Load(int32_t) override { return true; }
    bool Unload() override { return true; }
    // 1 directories, 2 files, 3 all; none for any other kind.
    vorx::IEnum* Enumerate(int32_t kind) override;
    // A file with the source, name and size of node.
    vorx::IFile* AddCopy(vorx::INode* node) override;
    // A file source (a stream that answers vorx::IReadStreamLocator) adds a file of its
    // locator; any other stream becomes the file's data itself (refused for a taken name).
    vorx::IFile* AddFile(vorx::IString* name, vorx::IReadStream* stream) override;
    vorx::IDirectory* AddDirectory(vorx::IString* name) override;
    // AddCopy, AddFile of a file source and AddDirectory also take a name an entry holds: the
    // new entry waits beside it until the next Remove of either (see SWaiting).
    bool Remove(vorx::INode* node) override;

    // The read-stream creator the volume was made with (may be none).
    vorx::IReadStreamCreator* readStreamCreator() const { return m_readStreamCreator.get(); }

    // Counters: 0 files, 1 directories, 2 all children.
    int32_t count(int32_t which) const { return m_counts[which]; }
    size_t childCount() const { return m_children.size(); }
    // The child wrapper at index seen through id (a reference), none when it does not answer.
    vorx::IInterface* queryChild(size_t index, int32_t id) const;

    // The name a child that waits beside an entry of its name shows (with a reference); none
    // for any other child.
    vorx::IString* waitingNameOf(const vorx::INode* child) const;
    // The child no longer waits (it took a name of its own).
    void forgetWaiting(const vorx::INode* child);

private:
    ~CV2PDirectory() override;
    vorx::IFile* appendFile(vorx::IDataNode* dataNode, bool setsSourceLocation);
    // The first file's folder becomes the data directory's source location.
    void setSourceLocation(vorx::IDataNode* file);
    void tearDown();

    // A new entry may take a name the directory already holds, so that whoever adds it can
    // then decide which of the two stays (the directory populator asks its feedback). The
    // data directory holds one node of a name: the new entry's data node takes a transient
    // name (the name, a '/' that no file system of a disc takes in a name, and the first
    // number that makes it free), while the wrapper shows its own name. The next Remove of either
    // settles it: removing the other entry moves the waiting one in under its name, removing the
    // waiting one drops it.
    struct SWaiting {
        const vorx::INode* node;
        std::u16string name;
        vorx::Ref<vorx::IString> text;
    };
    // The transient name of a new entry of name when an entry holds that name; none when the
    // name is free.
    vorx::Ref<vorx::IString> transientNameFor(vorx::IString* name) const;
    // The last child waits under its name.
    void waitUnder(vorx::IString* name);
    // The first child that waited for name takes it.
    void moveInWaiting(const std::u16string& name);

    vorx::Ref<vorx::IDataDirectory> m_dataDirectory;
    std::vector<vorx::Ref<vorx::INode>> m_children;
    std::vector<SWaiting> m_waiting;
    vorx::Ref<vorx::IReadStreamCreator> m_readStreamCreator;
    int32_t m_counts[3] = {0, 0, 0};
};

// Enumerates the children of a project directory that answer Id; counts with counter K.
template <int32_t Id, int32_t K>
class CV2PDirEnum final
    : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum, vorx::IInterface> {
public:
    CV2PDirEnum(CV2PDirectory* directory, size_t cursor);

    int32_t GetCount() override;
    bool HasMore() override;
    void Reset() override;
    vorx::IInterface* Next(int32_t id) override;
    vorx::IEnum* Clone() override;

private:
    ~CV2PDirEnum() override = default;
    vorx::Ref<vorx::IDirectory> m_directory;
    CV2PDirectory* m_owner;
    size_t m_cursor;
};

// The "null:" source text of directories made by a project volume (made once, kept).
vorx::IString* nullSourceText();
