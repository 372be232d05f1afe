#pragma once
// The tree of a data project: directories and files with their names, dates and sources. A
// file's data are not read here; the node keeps its locator text (or a host's stream) and its
// size, and the image build opens the data when it writes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"

namespace vorx::engine {

class CDataNode;

// What the nodes of one project share: the manager that makes their texts and streams and the
// listeners of the project's data component. Used by one thread at a time, like the tree.
struct DataTreeContext {
    Ref<IManager> manager;
    std::vector<Ref<IDataComponentListener>> listeners;
    // The tree's root (borrowed; the project holds it).
    const CDataNode* root = nullptr;
    // Counts every change of the tree (a node added, removed or changed), so that what is
    // worked out from the tree is kept until the tree changes.
    mutable uint64_t revision = 0;

    void nodeAdded(IDataNode* node) const;
    void nodeRemoved(IDataNode* node) const;
    void nodeChanged(IDataNode* node) const;
    bool canChange(IDataNode* node) const;
};

// One node of the tree. A directory answers interface 61 beside 60; the directory operations
// of a file answer failure. Parents hold their children; a child knows its parent without a
// reference, and a parent that goes away (or removes the child) lets go of it first.
class CDataNode final : public CThreadSafeInterface_Impl<IDataDirectory, kIdDataNode> {
public:
    // A new directory (root when parent is none) or file; one reference for the caller.
    static Ref<CDataNode> makeDirectory(std::shared_ptr<DataTreeContext> context,
                                        std::u16string name, std::u16string originalName,
                                        std::u16string source);
    static Ref<CDataNode> makeFile(std::shared_ptr<DataTreeContext> context, int32_t type,
                                   std::u16string name, std::u16string originalName,
                                   std::u16string source, uint64_t size, Ref<IReadStream> stream);

    bool QueryInterface(int32_t id, void** out) override;

    // IDataNode
    int32_t GetType() override { return type_; }
    IDataDirectory* GetParent() override;
    IString* GetName() override;
    IString* GetOriginalName() override;
    bool SetName(IString* name) override;
    uint64_t GetSize() override;
    SNodeTime GetTime(int32_t kind) override;
    bool SetTime(int32_t kind, const SNodeTime& time) override;
    IString* GetSourceText() override;
    IReadStream* OpenReadStream() override;

    // IDataDirectory
    IEnum* EnumerateChildren(int32_t flags) override;
    int32_t GetChildCount() override { return static_cast<int32_t>(children_.size()); }
    IDataNode* FindChild(IString* name) override;
    IDataDirectory* CreateDirectory(IString* name, IString* originalName,
                                    IInterface* source) override;
    IDataNode* AddFile(IString* name, IString* originalName, IString* sourceText,
                       uint64_t size) override;
    IDataNode* AddStreamFile(IString* name, IReadStream* stream) override;
    IDataNode* AddConvertedFile(IString* name, IString* originalName, IString* sourceText,
                                IReadStream* stream) override;
    bool RemoveChild(IDataNode* child) override;
    bool SetSourceLocation(IString* text, int32_t option) override;

    // The engine's own view.
    bool isDirectory() const { return type_ == kDataDirectory; }
    const std::u16string& name() const { return name_; }
    const std::u16string& source() const { return *source_; }
    uint64_t size() const { return size_; }
    const std::vector<Ref<CDataNode>>& children() const { return children_; }
    CDataNode* parent() const { return parent_; }
    // The node's path from the root ("DIR/FILE.TXT"), for messages.
    std::u16string path() const;
    // The child of that name, borrowed; none when there is none.
    CDataNode* child(const std::u16string& name) const;
    // A file keeps its place and name but no data: length 0, no source ("null:"); the
    // listeners hear of the change. False for a directory.
    bool keepWithoutData();
    // Whether the node hangs below the context's root (or is the root).
    bool isInTree() const;

private:
    CDataNode(std::shared_ptr<DataTreeContext> context, int32_t type);
    ~CDataNode() override;

    IString* text(const std::u16string& value) const;
    // The original name is kept apart only where it differs from the name (a tree of many
    // files holds each name once); none stands for an empty one.
    void setNames(std::u16string name, std::u16string originalName);
    bool insert(const Ref<CDataNode>& child);
    void setSource(std::u16string source);

    std::shared_ptr<DataTreeContext> context_;
    int32_t type_;
    bool originalIsName_ = false;
    CDataNode* parent_ = nullptr;
    std::u16string name_;
    std::unique_ptr<const std::u16string> originalName_;
    // Shared with the streams opened over it: a stream keeps the locator it was opened with
    // and holds no copy of its own.
    std::shared_ptr<const std::u16string> source_;
    uint64_t size_ = 0;
    Ref<IReadStream> stream_;
    SNodeTime times_[3] = {};
    std::vector<Ref<CDataNode>> children_;
};

// The UTF-16 text of an engine string ("" for none).
std::u16string wideOf(IString* text);

}  // namespace vorx::engine
