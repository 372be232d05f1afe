/*
 * Keeps a table of mark kinds and cached values for the nodes of a data project and follows the
 * tree through the engine's notices. Register gives the component a CListenerFace, which passes
 * the notices on to the manager; OnAttach fills the table from the tree, and later notices end in
 * SetNodeState or ForgetSubtree. SetNodeState carries a mark up to the folders, and ForgetSubtree
 * takes it back through RecomputeFolders. Nodes that appear later get the state on top of the
 * default stack.
 */
#include "kelvad/taskpages/NodeStateManager.h"

#include "kelvad/app/KelvadApp.h"

namespace {

// The children of every kind: directories, files and imported files.
constexpr std::int32_t kAllChildren =
    vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported;

// The node must not be null. An empty result means there is no folder above, which ends the loops
// that climb the tree.
vorx::Ref<vorx::IDataNode> parentOf(vorx::IDataNode* node) {
    return vorx::Ref<vorx::IDataNode>::adopt(node->GetParent());
}

// The children of a directory (none for a file), each as interface 60.
std::vector<vorx::Ref<vorx::IDataNode>> childrenOf(vorx::IDataNode* node) {
    std::vector<vorx::Ref<vorx::IDataNode>> children;
    const auto directory = vorx::query<vorx::IDataDirectory>(node, vorx::kIdDataDirectory);
    if (!directory) {
        return children;
    }
    const auto items = vorx::Ref<vorx::IEnum>::adopt(directory->EnumerateChildren(kAllChildren));
    if (!items) {
        return children;
    }
    items->Reset();
    while (items->HasMore()) {
        // Next is asked for the data node interface, which is what makes the static_cast right; a
        // null result is skipped.
        if (auto child = vorx::Ref<vorx::IDataNode>::adopt(
                static_cast<vorx::IDataNode*>(items->Next(vorx::kIdDataNode)))) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

}  // namespace

// Passes the component's notices on to the manager until it is cut off.
class CNodeStateManager::CListenerFace final
    : public vorx::CInterface_Impl<vorx::IDataComponentListener, vorx::kIdDataComponentListener> {
public:
    explicit CListenerFace(CNodeStateManager* owner) : m_owner(owner) {}
    void Detach() { m_owner = nullptr; }

    void OnAttach(vorx::IInterface* subject) override {
        if (m_owner) {
            m_owner->OnAttach(subject);
        }
    }
    void OnDetach(vorx::IInterface* subject) override {
        if (m_owner) {
            m_owner->OnDetach(subject);
        }
    }
    void OnNodeAdded(std::int32_t reserved, vorx::IDataNode* node) override {
        if (m_owner) {
            m_owner->OnNodeAdded(reserved, node);
        }
    }
    // Answered without the owner, so changes stay allowed after Detach.
    bool CanChange(std::int32_t, vorx::IDataNode*) override { return true; }
    void OnNodeInserted(std::int32_t reserved, vorx::IDataNode* node) override {
        if (m_owner) {
            m_owner->OnNodeInserted(reserved, node);
        }
    }
    void OnNodeChanged(std::int32_t reserved, vorx::IDataNode* node) override {
        if (m_owner) {
            m_owner->OnNodeChanged(reserved, node);
        }
    }
    void OnNodeRemoved(std::int32_t reserved, std::int32_t reserved2,
                       vorx::IDataNode* node) override {
        if (m_owner) {
            m_owner->OnNodeRemoved(reserved, reserved2, node);
        }
    }

private:
    ~CListenerFace() override = default;
    // A plain pointer that holds no reference. Detach clears it before the manager ends, and
    // notices that come later do nothing.
    CNodeStateManager* m_owner;
};

vorx::Ref<CNodeStateManager> CNodeStateManager::Create() {
    return vorx::Ref<CNodeStateManager>::adopt(new CNodeStateManager());
}

CNodeStateManager::CNodeStateManager() {
    // This bottom entry is never popped, so m_defaults.back() is valid at any time.
    m_defaults.push_back(SNodeState{});
}

CNodeStateManager::~CNodeStateManager() {
    // Unregistering comes first, because the component's OnDetach still runs in this object and
    // uses the table.
    Unregister();
    Clear();
}

bool CNodeStateManager::Register(vorx::IInterface* dataComponent) {
    // The old registration goes before the new component is examined, so a failed call leaves the
    // manager unregistered.
    Unregister();
    const auto component = vorx::query<vorx::IDataComponent>(dataComponent, vorx::kIdDataComponent);
    if (!component) {
        return false;
    }
    m_face = vorx::Ref<CListenerFace>::adopt(new CListenerFace(this));
    if (!component->AddListener(m_face.get())) {
        // Cuts the face off from the manager in case something still holds a reference to it.
        m_face->Detach();
        m_face.reset();
        return false;
    }
    // The component told OnAttach, which keeps it; one that does not tell is kept here.
    if (!m_component) {
        m_component = component;
    }
    return true;
}

void CNodeStateManager::Unregister() {
    if (m_component && m_face) {
        // OnDetach resets m_component while RemoveListener is still running; this second reference
        // keeps the component alive until the call returns.
        const vorx::Ref<vorx::IDataComponent> component = m_component;
        component->RemoveListener(m_face.get());
    }
    if (m_face) {
        // Only after RemoveListener, or OnDetach would no longer get through to the manager.
        m_face->Detach();
        m_face.reset();
    }
    m_component.reset();
}

// -- The table --

std::int32_t CNodeStateManager::CombineKinds(std::int32_t old, std::int32_t requested) {
    if (old == kContainsMarks || requested == kContainsMarks) {
        return kContainsMarks;
    }
    // These two also hold against each other: 1 followed by 3 stays 1.
    if (old == 1 || old == 3) {
        return old;
    }
    // 2 followed by 3 becomes 3, 2 followed by 0 stays 2. A request of 0 thus clears none of the
    // marks 1 to 4.
    if (old == 2) {
        return requested == kNoMark ? old : requested;
    }
    return requested;
}

vorx::Ref<vorx::IDataNode> CNodeStateManager::NodeOf(vorx::IInterface* object) {
    return vorx::query<vorx::IDataNode>(object, vorx::kIdDataNode);
}

CNodeStateManager::SEntry& CNodeStateManager::EntryOf(const vorx::Ref<vorx::IDataNode>& node) {
    // Makes a default entry when the node has none. The reference stored in it keeps the node
    // alive, so the pointer used as key cannot come to mean another node while the entry exists.
    SEntry& entry = m_table[node.get()];
    if (!entry.node) {
        entry.node = node;
    }
    return entry;
}

bool CNodeStateManager::HasEntry(vorx::IInterface* node) const {
    const vorx::Ref<vorx::IDataNode> key = NodeOf(node);
    return key && m_table.count(key.get()) != 0;
}

std::int32_t CNodeStateManager::GetNodeKind(vorx::IInterface* node) {
    const vorx::Ref<vorx::IDataNode> key = NodeOf(node);
    return key ? EntryOf(key).Kind() : kNoMark;
}

double CNodeStateManager::GetNodeValue(vorx::IInterface* node) {
    const vorx::Ref<vorx::IDataNode> key = NodeOf(node);
    return key ? EntryOf(key).value : -1.0;
}

void CNodeStateManager::SetNodeState(vorx::IInterface* node, SNodeState state) {
    const vorx::Ref<vorx::IDataNode> key = NodeOf(node);
    if (!key) {
        return;
    }
    SEntry& entry = EntryOf(key);
    // The value is replaced even where the mark holds out: an entry with (1, 5.0) that is given
    // (0, -1.0) ends as (1, -1.0).
    entry.value = state.value;
    entry.ownKind = CombineKinds(entry.ownKind, state.kind);
    if (state.kind == kNoMark) {
        return;
    }
    for (vorx::Ref<vorx::IDataNode> parent = parentOf(key.get()); parent;
         parent = parentOf(parent.get())) {
        SEntry& above = EntryOf(parent);
        // The folders above were marked in the climb that gave this one its 4. Marking a first
        // file in a/b sets b, a and the root; a second file in b stops at b.
        if (above.Kind() == kContainsMarks) {
            break;
        }
        above.value = -1.0;
        above.containsMarks = true;
    }
}

void CNodeStateManager::MarkNode(vorx::IInterface* node, std::int32_t kind) {
    SetNodeState(node, SNodeState{kind, -1.0});
}

void CNodeStateManager::SetNodeValue(vorx::IInterface* node, double value) {
    // The node's own mark: a folder's 4 for marked nodes below it would otherwise become a
    // mark of its own, which it then kept after they left.
    const vorx::Ref<vorx::IDataNode> key = NodeOf(node);
    if (!key) {
        return;
    }
    // A kind combined with itself does not change (2 with 2 gives 2), so for this node only the
    // value is new.
    SetNodeState(node, SNodeState{EntryOf(key).ownKind, value});
}

void CNodeStateManager::PushDefaultState(std::int32_t kind) {
    m_defaults.push_back(SNodeState{kind, -1.0});
}

void CNodeStateManager::PopDefaultState() {
    if (m_defaults.size() > 1) {
        m_defaults.pop_back();
    }
}

void CNodeStateManager::Clear() {
    m_table.clear();
}

std::vector<vorx::Ref<vorx::IDataNode>> CNodeStateManager::Subtree(
    const vorx::Ref<vorx::IDataNode>& top) {
    std::vector<vorx::Ref<vorx::IDataNode>> nodes{top};
    std::vector<vorx::Ref<vorx::IDataNode>> directories{top};
    while (!directories.empty()) {
        const vorx::Ref<vorx::IDataNode> directory = directories.back();
        directories.pop_back();
        for (vorx::Ref<vorx::IDataNode>& child : childrenOf(directory.get())) {
            // Copied before the next line moves the reference out of child. Files go on the stack
            // too, but childrenOf finds nothing below them.
            directories.push_back(child);
            nodes.push_back(std::move(child));
        }
    }
    return nodes;
}

void CNodeStateManager::ForgetSubtree(vorx::IInterface* node) {
    const vorx::Ref<vorx::IDataNode> top = NodeOf(node);
    if (!top) {
        return;
    }
    // The subtree is read from the tree itself, so the node must still have its children at this
    // point. The list keeps every node alive while the entries are erased.
    for (const vorx::Ref<vorx::IDataNode>& each : Subtree(top)) {
        m_table.erase(each.get());
    }
    // The entries are gone before the folders are checked, so the removed node no longer counts as
    // marked even if its folder still lists it.
    RecomputeFolders(parentOf(top.get()));
}

void CNodeStateManager::RecomputeFolders(vorx::Ref<vorx::IDataNode> directory) {
    while (directory) {
        const auto found = m_table.find(directory.get());
        if (found == m_table.end() || !found->second.containsMarks) {
            // Its kind is its own: nothing below changed what the folders above show.
            return;
        }
        for (const vorx::Ref<vorx::IDataNode>& child : childrenOf(directory.get())) {
            // Looked up with find, since EntryOf would add an entry for every child it is asked
            // about.
            const auto entry = m_table.find(child.get());
            if (entry != m_table.end() && entry->second.Kind() != kNoMark) {
                return;
            }
        }
        // The folder shows its own mark again. If that is 2, it still counts as a marked child,
        // and the folder above keeps its 4 in the next round.
        found->second.containsMarks = false;
        directory = parentOf(directory.get());
    }
}

// -- Engine notices --

void CNodeStateManager::OnAttach(vorx::IInterface* dataComponent) {
    Clear();
    m_component = vorx::query<vorx::IDataComponent>(dataComponent, vorx::kIdDataComponent);
    if (!m_component) {
        return;
    }
    const auto root = vorx::Ref<vorx::IDataNode>::adopt(
        static_cast<vorx::IDataNode*>(m_component->GetRootDirectory()));
    if (!root) {
        return;
    }
    // The root gets no state of its own here; an entry for it appears only when a marked file
    // below climbs up to it.
    std::vector<vorx::Ref<vorx::IDataNode>> directories{root};
    while (!directories.empty()) {
        const vorx::Ref<vorx::IDataNode> directory = directories.back();
        directories.pop_back();
        for (vorx::Ref<vorx::IDataNode>& child : childrenOf(directory.get())) {
            // Files take the default state, other nodes start unmarked and show 4 once a marked
            // file is found below them. With 2 on top of the stack, files that are already in the
            // tree get 2 as well.
            SetNodeState(child.get(),
                         child->GetType() == vorx::kDataFile ? m_defaults.back() : SNodeState{});
            directories.push_back(std::move(child));
        }
    }
}

void CNodeStateManager::OnDetach(vorx::IInterface*) {
    m_component.reset();
    // The entries hold references to nodes of the component's tree, so they go together with it.
    // The face stays until Unregister.
    Clear();
}

// Serves both added and inserted nodes; a second notice for the same node changes no mark, as 2
// with 2 stays 2. Folders get the default here too, unlike in OnAttach, and nothing below the node
// is visited.
void CNodeStateManager::OnNodeAppeared(vorx::IDataNode* node) {
    SetNodeState(node, m_defaults.back());
}

void CNodeStateManager::OnNodeChanged(std::int32_t, vorx::IDataNode* node) {
    // Kind 0 leaves an existing mark alone, so the effect of a change is that the cached value
    // goes back to -1.0.
    SetNodeState(node, SNodeState{});
}

void CNodeStateManager::OnNodeRemoved(std::int32_t, std::int32_t, vorx::IDataNode* node) {
    ForgetSubtree(node);
}

vorx::Ref<vorx::IInterface> makeProjectNodeStateManager(vorx::IInterface* dataComponent) {
    const vorx::Ref<CNodeStateManager> manager = CNodeStateManager::Create();
    // Nodes added from now on are new ones.
    manager->PushDefaultState(2);
    // Register fills the table through OnAttach, so the default has to be pushed before it. On
    // failure the manager ends with the local reference.
    if (!manager->Register(dataComponent)) {
        return {};
    }
    return manager;
}

vorx::Ref<CNodeStateManager> applicationNodeStateManager(CKelvadApp& app) {
    // The project state holds a general interface, so the cast gives null when there is no manager
    // or the object is of another class.
    auto* const manager =
        dynamic_cast<CNodeStateManager*>(app.GetProjectState().nodeStateManager.get());
    return vorx::Ref<CNodeStateManager>::share(manager);
}
