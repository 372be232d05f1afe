// The node-state manager over a real data project of the engine: the marks' table, marking up
// the folders, cached values, the default states of appearing nodes, removals (the folders
// above a removed marked node lose the mark it gave them) and the registration's lifetime.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using projecttest::utf8Text;
using vorx::Ref;

struct Tree {
    Tree()
        : manager(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project(Ref<vorx::engine::CDataProject_Impl>::adopt(
              vorx::engine::CDataProject_Impl::create(manager.get()))),
          data(Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())),
          root(Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())) {}

    static Ref<vorx::IDataDirectory> folder(vorx::IDataDirectory* in, const std::string& name) {
        const auto n = utf8Text(name);
        return Ref<vorx::IDataDirectory>::adopt(in->CreateDirectory(n.get(), n.get(), nullptr));
    }
    static Ref<vorx::IDataNode> file(vorx::IDataDirectory* in, const std::string& name) {
        const auto n = utf8Text(name);
        const auto source = utf8Text("null:");
        return Ref<vorx::IDataNode>::adopt(in->AddFile(n.get(), n.get(), source.get(), 10));
    }

    Ref<vorx::IManager> manager;
    Ref<vorx::engine::CDataProject_Impl> project;
    Ref<vorx::IDataComponent> data;
    Ref<vorx::IDataDirectory> root;
};

TEST(NodeStateManager, KindsChangeByTheTable) {
    // Old kind down, requested kind across.
    const std::int32_t table[5][5] = {
        {0, 1, 2, 3, 4}, {1, 1, 1, 1, 4}, {2, 1, 2, 3, 4}, {3, 3, 3, 3, 4}, {4, 4, 4, 4, 4},
    };
    Tree tree;
    const auto manager = CNodeStateManager::Create();
    for (std::int32_t old = 0; old < 5; ++old) {
        for (std::int32_t requested = 0; requested < 5; ++requested) {
            EXPECT_EQ(CNodeStateManager::CombineKinds(old, requested), table[old][requested])
                << old << " -> " << requested;
            // The same through a node of the tree.
            const auto node =
                Tree::file(tree.root.get(), "f" + std::to_string(old) + std::to_string(requested));
            manager->MarkNode(node.get(), old);
            manager->SetNodeState(node.get(), SNodeState{requested, 2.5});
            EXPECT_EQ(manager->GetNodeKind(node.get()), table[old][requested]);
            EXPECT_EQ(manager->GetNodeValue(node.get()), 2.5);
        }
    }
}

TEST(NodeStateManager, AMarkGoesUpToTheFirstFolderMarkedAlready) {
    Tree tree;
    const auto a = Tree::folder(tree.root.get(), "a");
    const auto b = Tree::folder(a.get(), "b");
    const auto c = Tree::folder(b.get(), "c");
    const auto deep = Tree::file(c.get(), "deep.txt");
    const auto beside = Tree::file(b.get(), "beside.txt");
    const auto manager = CNodeStateManager::Create();
    manager->MarkNode(deep.get(), 1);
    EXPECT_EQ(manager->GetNodeKind(deep.get()), 1);
    for (const auto& folder : {c, b, a, tree.root}) {
        EXPECT_EQ(manager->GetNodeKind(folder.get()), 4);
        EXPECT_EQ(manager->GetNodeValue(folder.get()), -1.0);
    }
    // b holds 4 already: marking beside it stops there, and a keeps the value it caches.
    manager->SetNodeValue(a.get(), 7.0);
    manager->MarkNode(beside.get(), 2);
    EXPECT_EQ(manager->GetNodeKind(a.get()), 4);
    EXPECT_EQ(manager->GetNodeValue(a.get()), 7.0);
    // Marking none walks nowhere.
    const auto unmarked = Tree::folder(tree.root.get(), "unmarked");
    const auto none = Tree::file(unmarked.get(), "none.txt");
    manager->MarkNode(none.get(), 0);
    EXPECT_EQ(manager->GetNodeKind(none.get()), 0);
    EXPECT_EQ(manager->GetNodeKind(unmarked.get()), 0);
    // A node never seen answers (0, -1.0) and has its entry from then on.
    const auto fresh = Tree::file(tree.root.get(), "fresh.txt");
    EXPECT_FALSE(manager->HasEntry(fresh.get()));
    EXPECT_EQ(manager->GetNodeKind(fresh.get()), 0);
    EXPECT_EQ(manager->GetNodeValue(fresh.get()), -1.0);
    EXPECT_TRUE(manager->HasEntry(fresh.get()));
}

TEST(NodeStateManager, EngineNoticesMarkNewNodesKeepMarksOnChangesAndForgetRemovedOnes) {
    Tree tree;
    const auto old = Tree::folder(tree.root.get(), "old");
    const auto oldFile = Tree::file(old.get(), "old.txt");
    const auto manager = CNodeStateManager::Create();
    manager->PushDefaultState(2);
    ASSERT_TRUE(manager->Register(tree.data.get()));
    // The tree found at attaching: files take the default state, folders none of their own.
    EXPECT_EQ(manager->GetNodeKind(oldFile.get()), 2);
    EXPECT_EQ(manager->GetNodeKind(old.get()), 4);
    EXPECT_EQ(manager->GetNodeKind(tree.root.get()), 4);

    const auto added = Tree::folder(tree.root.get(), "added");
    const auto inside = Tree::file(added.get(), "inside.txt");
    EXPECT_EQ(manager->GetNodeKind(inside.get()), 2);
    EXPECT_EQ(manager->GetNodeKind(added.get()), 4);

    // A change keeps the mark and drops the cached value.
    manager->MarkNode(oldFile.get(), 3);
    manager->SetNodeValue(oldFile.get(), 42.0);
    const auto name = utf8Text("renamed.txt");
    ASSERT_TRUE(oldFile->SetName(name.get()));
    EXPECT_EQ(manager->GetNodeKind(oldFile.get()), 3);
    EXPECT_EQ(manager->GetNodeValue(oldFile.get()), -1.0);

    // With the default state popped, appearing nodes are unmarked.
    manager->PopDefaultState();
    manager->PopDefaultState();
    const auto plain = Tree::file(tree.root.get(), "plain.txt");
    EXPECT_EQ(manager->GetNodeKind(plain.get()), 0);
    EXPECT_EQ(manager->GetNodeValue(plain.get()), -1.0);

    // Removing a folder drops the entries of everything inside.
    ASSERT_TRUE(tree.root->RemoveChild(added.get()));
    EXPECT_FALSE(manager->HasEntry(added.get()));
    EXPECT_FALSE(manager->HasEntry(inside.get()));
    EXPECT_EQ(manager->GetNodeKind(inside.get()), 0);
    EXPECT_EQ(manager->GetNodeValue(inside.get()), -1.0);
}

TEST(NodeStateManager, FoldersLoseTheMarkOfRemovedChildrenAndGetTheirOwnBack) {
    Tree tree;
    const auto a = Tree::folder(tree.root.get(), "a");
    const auto b = Tree::folder(a.get(), "b");
    const auto first = Tree::file(b.get(), "first.txt");
    const auto second = Tree::file(b.get(), "second.txt");
    const auto other = Tree::folder(tree.root.get(), "other");
    const auto manager = CNodeStateManager::Create();
    ASSERT_TRUE(manager->Register(tree.data.get()));
    manager->MarkNode(a.get(), 1);
    manager->MarkNode(first.get(), 3);
    manager->MarkNode(second.get(), 2);
    manager->MarkNode(other.get(), 3);
    ASSERT_EQ(manager->GetNodeKind(b.get()), 4);
    ASSERT_EQ(manager->GetNodeKind(a.get()), 4);

    // One marked child is left: the folders keep 4.
    ASSERT_TRUE(b->RemoveChild(first.get()));
    EXPECT_EQ(manager->GetNodeKind(b.get()), 4);
    EXPECT_EQ(manager->GetNodeKind(a.get()), 4);
    // The last one gone: b has no mark of its own, a gets its 1 back; the root still holds
    // the marked folder "other".
    ASSERT_TRUE(b->RemoveChild(second.get()));
    EXPECT_EQ(manager->GetNodeKind(b.get()), 0);
    EXPECT_EQ(manager->GetNodeKind(a.get()), 1);
    EXPECT_EQ(manager->GetNodeKind(tree.root.get()), 4);
    // A folder marked 4 itself keeps it.
    manager->MarkNode(b.get(), 4);
    const auto third = Tree::file(b.get(), "third.txt");
    manager->MarkNode(third.get(), 1);
    ASSERT_TRUE(b->RemoveChild(third.get()));
    EXPECT_EQ(manager->GetNodeKind(b.get()), 4);
    // A value cached on a folder leaves its 4 one for the marked nodes below it.
    const auto cached = Tree::folder(tree.root.get(), "cached");
    const auto fourth = Tree::file(cached.get(), "fourth.txt");
    manager->MarkNode(fourth.get(), 2);
    manager->SetNodeValue(cached.get(), 12.5);
    EXPECT_EQ(manager->GetNodeKind(cached.get()), 4);
    EXPECT_EQ(manager->GetNodeValue(cached.get()), 12.5);
    ASSERT_TRUE(cached->RemoveChild(fourth.get()));
    EXPECT_EQ(manager->GetNodeKind(cached.get()), 0);
    ASSERT_TRUE(tree.root->RemoveChild(cached.get()));
    // Removing "other" and a: nothing marked is left below the root.
    ASSERT_TRUE(tree.root->RemoveChild(other.get()));
    EXPECT_EQ(manager->GetNodeKind(tree.root.get()), 4);
    ASSERT_TRUE(tree.root->RemoveChild(a.get()));
    EXPECT_EQ(manager->GetNodeKind(tree.root.get()), 0);
}

TEST(NodeStateManager, TheHoldersLastReferenceUnregistersAndReleasesTheNodes) {
    Tree tree;
    const auto file = Tree::file(tree.root.get(), "kept.txt");
    auto manager = CNodeStateManager::Create();
    ASSERT_TRUE(manager->Register(tree.data.get()));
    manager->MarkNode(file.get(), 1);
    // The table holds one reference to each of its nodes.
    const std::int32_t held = file->AddRef() - 1;
    file->Release();
    EXPECT_EQ(manager->GetEntryCount(), 2u);  // the file and the root above it
    // The component's registration keeps no reference to the manager itself.
    EXPECT_EQ(manager->refCount(), 1);
    manager.reset();
    EXPECT_EQ(file->AddRef() - 1, held - 1);
    file->Release();
    // Nodes added after the manager went are nobody's business.
    const auto later = Tree::file(tree.root.get(), "later.txt");
    EXPECT_TRUE(later);
}

TEST(NodeStateManager, TheApplicationGivesANewDataProjectOneThatMarksNewNodes) {
    ProjectAppPtr app = makeProjectApp(featuresToStart(1));
    InstallTaskManagers(*app);
    recording::registerAll(*app);
    recording::CHost host;
    app->SetMainPageHost(&host);
    ASSERT_TRUE(app->StartEngine());
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    ASSERT_TRUE(app->GetEngineProject());
    const Ref<CNodeStateManager> manager = applicationNodeStateManager(*app);
    ASSERT_TRUE(manager);
    const auto data = vorx::query<vorx::IDataComponent>(
        Ref<vorx::IInterface>::adopt(app->GetEngineProject()->GetComponent("Data")).get(),
        vorx::kIdDataComponent);
    ASSERT_TRUE(data);
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const auto added = Tree::file(root.get(), "added.txt");
    EXPECT_EQ(manager->GetNodeKind(added.get()), 2);
    EXPECT_EQ(manager->GetNodeKind(root.get()), 4);
    app->CloseProject();
    EXPECT_FALSE(applicationNodeStateManager(*app));
    app->StopEngine();
    app->SetMainPageHost(nullptr);
}

}  // namespace
