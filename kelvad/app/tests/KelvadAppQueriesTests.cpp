// The application's answers to pages and modules: the data tree's marks, the image target,
// video types, the paths a task's first page reads once, and the product's texts.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/tests/ShellTestApp.h"
#include "vorx/FileSystem.h"

namespace {

// A folder of a tree that knows only its parent (a root answers itself).
class CTreeFolder final : public vorx::CInterface_Impl<vorx::IDirectory, 15> {
public:
    explicit CTreeFolder(CTreeFolder* parent) : m_parent(parent) {}

    vorx::IDirectory* GetParent() override {
        vorx::IDirectory* const parent = m_parent ? m_parent : this;
        parent->AddRef();
        return parent;
    }
    bool IsFromDisc() override { return false; }
    vorx::IString* GetName() override { return nullptr; }
    uint64_t GetSize() override { return 0; }
    uint64_t GetTotalSize() override { return 0; }
    vorx::SNodeTime GetDate(int32_t) override { return {}; }
    int32_t QueryReserved() override { return 0; }
    bool SetName(vorx::IString*) override { return false; }
    bool SetDate(int32_t, int64_t, uint64_t) override { return false; }
    bool Load(int32_t) override { return true; }
    bool Unload() override { return true; }
    vorx::IEnum* Enumerate(int32_t) override { return nullptr; }
    vorx::IFile* AddCopy(vorx::INode*) override { return nullptr; }
    vorx::IFile* AddFile(vorx::IString*, vorx::IReadStream*) override { return nullptr; }
    vorx::IDirectory* AddDirectory(vorx::IString*) override { return nullptr; }
    bool Remove(vorx::INode*) override { return false; }

private:
    CTreeFolder* m_parent;
};

ShellTestAppPtr queriesApp() {
    return makeShellTestApp(std::string(::testing::TempDir()) + "kelvad-queries");
}

TEST(KelvadAppQueries, NodeMarksWalkUpToTheFirstFolderWithAStateOfItsOwn) {
    const ShellTestAppPtr app = queriesApp();
    // root / music / albums / live
    const auto root = vorx::Ref<CTreeFolder>::adopt(new CTreeFolder(nullptr));
    const auto music = vorx::Ref<CTreeFolder>::adopt(new CTreeFolder(root.get()));
    const auto albums = vorx::Ref<CTreeFolder>::adopt(new CTreeFolder(music.get()));
    const auto live = vorx::Ref<CTreeFolder>::adopt(new CTreeFolder(albums.get()));

    // Unset nodes all the way up take the first value.
    app->SetNodeState(live.get(), 1, 2);
    for (CTreeFolder* node : {live.get(), albums.get(), music.get(), root.get()}) {
        EXPECT_EQ(app->GetNodeState(node), 1);
    }
    // Nodes in state 1 take the second value.
    app->SetNodeState(live.get(), 3, 2);
    EXPECT_EQ(app->GetNodeState(live.get()), 2);
    EXPECT_EQ(app->GetNodeState(root.get()), 2);
    // A folder in another state stops the walk unchanged; above it nothing changes.
    app->SetNodeState(music.get(), 7, 7);  // music is 2: unchanged, and the walk stops there
    EXPECT_EQ(app->GetNodeState(music.get()), 2);
    EXPECT_EQ(root->refCount(), 2);  // a mark holds its node
    app->ClearNodeStates();
    EXPECT_EQ(root->refCount(), 1);
    // A folder in state 3 above: the walk marks up to it and leaves it and the root alone.
    app->SetNodeState(music.get(), 3, 3);
    app->SetNodeState(live.get(), 1, 2);
    EXPECT_EQ(app->GetNodeState(live.get()), 1);
    EXPECT_EQ(app->GetNodeState(albums.get()), 1);
    EXPECT_EQ(app->GetNodeState(music.get()), 3);
    EXPECT_EQ(app->GetNodeState(root.get()), 3);
    app->SetNodeState(live.get(), 8, 6);
    EXPECT_EQ(app->GetNodeState(live.get()), 6);
    EXPECT_EQ(app->GetNodeState(albums.get()), 6);
    EXPECT_EQ(app->GetNodeState(music.get()), 3);
    app->ClearNodeStates();
}

TEST(KelvadAppQueries, SmallAnswers) {
    const ShellTestAppPtr app = queriesApp();
    for (const std::int32_t type : {6, 7, 26, 27}) {
        EXPECT_TRUE(CKelvadApp::IsVideoProjectType(type)) << type;
    }
    for (const std::int32_t type : {-1, 8, 14, 25}) {
        EXPECT_FALSE(CKelvadApp::IsVideoProjectType(type)) << type;
    }
    // No drive, no medium.
    EXPECT_EQ(app->GetMediumFreeSpace(), -1);
    EXPECT_EQ(app->GetMediumUsedSpace(), 0);
    EXPECT_EQ(app->GetProjectMediumDiscType(), -1);
    // The image target: a "file:" address gives its local path; another scheme none.
    app->SetImageTarget(vanto::String("file:///home/a/My%20Disc%23.iso"), vanto::String("ISO"));
    EXPECT_EQ(app->GetImageTargetText().toStdString(), "/home/a/My Disc#.iso");
    EXPECT_EQ(app->GetImageTargetSecondText().toStdString(), "ISO");
    app->SetImageTarget(vanto::String("/home/a/b.cue"), vanto::String(u""));
    EXPECT_EQ(app->GetImageTargetText().toStdString(), "/home/a/b.cue");
    app->SetImageTarget(vanto::String("smb://host/share/c.iso"), vanto::String(u""));
    EXPECT_EQ(app->GetImageTargetText().toStdString(), "");
    // The restore task's first page reads the archive once.
    app->SetArchivePath(vanto::String("/backups/2017.zubbak"));
    EXPECT_EQ(app->GetArchivePath().toStdString(), "/backups/2017.zubbak");
    app->ClearArchivePath();
    EXPECT_EQ(app->GetArchivePath().toStdString(), "");
    app->SetModuleProjectPath(vanto::String("/p/cover.zubcov"));
    app->ClearModuleProjectPath();
    EXPECT_EQ(app->GetModuleProjectPath().toStdString(), "");
    EXPECT_EQ(app->GetVersionText().toStdString(), "18.0.0");
    EXPECT_EQ(app->GetLongVersionText().toStdString(), "18.0.0.12 (4910)");
    EXPECT_FALSE(app->GetProductCodeText().isEmpty());
    // Outside the GUI's run there is no path manager.
    EXPECT_EQ(app->GetTempFolder().toStdString(), "");
}

}  // namespace
