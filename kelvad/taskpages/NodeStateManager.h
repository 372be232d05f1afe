#pragma once
// The marks and cached values of the nodes of a data project's file tree. For every node the
// manager keeps a mark kind (0 none; 1, 2 and 3 marks of the node itself; 4 it contains marked
// nodes) and a cached number (-1.0 when none; the compilation pages cache playing times in
// it). The compilation pages show the kind as each list item's state image.
//
// Marks follow a fixed table: kinds 1 and 3 stay against 0 and 2, every mark gives way to 4,
// and marking a node marks the folders above it with 4 up to the first that has it already.
// A folder holds 4 for its marked children only as long as it has such children: when they
// leave the tree the folder gets back the mark of its own (or none), and so do the folders
// above it.
//
// The manager hears the engine's data component through a listener face of its own, so that
// the component's reference to the listener keeps no reference to the manager: the holder's
// last reference ends the manager, which then unregisters. Each entry holds one reference to
// its node. GUI thread (the thread that changes the data project).

#include <cstdint>
#include <map>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Project.h"

class CKelvadApp;

// A node's mark kind and cached value.
struct SNodeState {
    std::int32_t kind = 0;
    double value = -1.0;

    bool operator==(const SNodeState&) const = default;
};

class CNodeStateManager final
    : public vorx::CInterface_Impl<vorx::IDataComponentListener, vorx::kIdDataComponentListener> {
public:
    static constexpr std::int32_t kNoMark = 0;
    static constexpr std::int32_t kContainsMarks = 4;

    // One reference for the caller; the default-state stack holds (0, -1.0).
    static vorx::Ref<CNodeStateManager> Create();

    // Registers the manager with the data component (the component tells OnAttach at once);
    // an earlier registration is undone first.
    bool Register(vorx::IInterface* dataComponent);
    // Undoes the registration (the component tells OnDetach).
    void Unregister();

    std::int32_t GetNodeKind(vorx::IInterface* node);
    double GetNodeValue(vorx::IInterface* node);
    void SetNodeState(vorx::IInterface* node, SNodeState state);
    void MarkNode(vorx::IInterface* node, std::int32_t kind);
    void SetNodeValue(vorx::IInterface* node, double value);
    void PushDefaultState(std::int32_t kind);
    // The bottom entry stays.
    void PopDefaultState();
    // Releases every node and empties the table.
    void Clear();
    // Drops the node and every node below it; the folders above it are recomputed.
    void ForgetSubtree(vorx::IInterface* node);
    // Whether the table has an entry of the node (asking for a kind makes one).
    bool HasEntry(vorx::IInterface* node) const;
    std::size_t GetEntryCount() const { return m_table.size(); }

    // -- vorx::IDataComponentListener --
    void OnAttach(vorx::IInterface* dataComponent) override;
    void OnDetach(vorx::IInterface* dataComponent) override;
    void OnNodeAdded(std::int32_t, vorx::IDataNode* node) override { OnNodeAppeared(node); }
    bool CanChange(std::int32_t, vorx::IDataNode*) override { return true; }
    void OnNodeInserted(std::int32_t, vorx::IDataNode* node) override { OnNodeAppeared(node); }
    void OnNodeChanged(std::int32_t, vorx::IDataNode* node) override;
    void OnNodeRemoved(std::int32_t, std::int32_t, vorx::IDataNode* node) override;

    // The kind after a node of kind old is given kind requested.
    static std::int32_t CombineKinds(std::int32_t old, std::int32_t requested);

private:
    class CListenerFace;
    struct SEntry {
        vorx::Ref<vorx::IDataNode> node;
        // The node's own mark, and whether it holds 4 for marked nodes below it.
        std::int32_t ownKind = 0;
        bool containsMarks = false;
        double value = -1.0;

        std::int32_t Kind() const { return containsMarks ? kContainsMarks : ownKind; }
    };

    CNodeStateManager();
    ~CNodeStateManager() override;

    void OnNodeAppeared(vorx::IDataNode* node);
    SEntry& EntryOf(const vorx::Ref<vorx::IDataNode>& node);
    // The node as interface 60, the key of its entry; none for an object that is no node.
    static vorx::Ref<vorx::IDataNode> NodeOf(vorx::IInterface* object);
    // Every node of the subtree (the node first), through the directories depth first.
    static std::vector<vorx::Ref<vorx::IDataNode>> Subtree(const vorx::Ref<vorx::IDataNode>& top);
    // The folders from the directory up that hold 4 only for marked nodes below them take
    // their own marks back once no marked child is left.
    void RecomputeFolders(vorx::Ref<vorx::IDataNode> directory);

    vorx::Ref<vorx::IDataComponent> m_component;
    vorx::Ref<CListenerFace> m_face;
    std::vector<SNodeState> m_defaults;
    std::map<vorx::IDataNode*, SEntry> m_table;
};

// A manager for a new project: default state 2 (new node) pushed, registered with the data
// component. One reference for the caller; none when the component does not take it.
vorx::Ref<vorx::IInterface> makeProjectNodeStateManager(vorx::IInterface* dataComponent);
// The application's manager of the current project, none when it has none.
vorx::Ref<CNodeStateManager> applicationNodeStateManager(CKelvadApp& app);
