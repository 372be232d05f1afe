/*
 * Tests the check that finds project files whose source can no longer be read. A small project is
 * built with paths that may not exist, the checker walks its tree, and a callback notes each
 * notice as a line of text and gives prepared answers. The tests then compare these notes with the
 * checker's counts and with what is left in the tree. The last test gets the checker through its
 * exported entry point instead.
 */
#include "vorx/engine/NodeSourceChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::utf8Text;
using vorx::Ref;
using vorx::engine::CDataProject_Impl;
using vorx::engine::wideOf;

std::string utf8(vorx::IString* text) {
    return vorx::engine::utf8Of(wideOf(text));
}

// Notes every call and answers the remove question by the file's name.
class CScriptedCallback final : public vorx::CInterface_Impl<vorx::INodeSourceCheckerCallback,
                                                             vorx::kIdNodeSourceCheckerCallback> {
public:
    void OnStart() override { calls.push_back("start"); }
    void OnFolder(vorx::IDataDirectory* folder) override {
        // The returned name is a reference the caller owns, so it is adopted here and released
        // once it has been converted.
        calls.push_back("folder " + utf8(Ref<vorx::IString>::adopt(folder->GetName()).get()));
    }
    void OnNodeState(vorx::IDataNode* node, int32_t flags) override {
        calls.push_back("state " + utf8(Ref<vorx::IString>::adopt(node->GetName()).get()) + " " +
                        std::to_string(flags));
    }
    bool AskRemove(vorx::IDataNode*, const vorx::SNodeSourceInfo& info) override {
        const std::string name = utf8(info.name);
        calls.push_back("ask " + name + " " + std::to_string(info.size) + " " +
                        utf8(info.sourceText).substr(0, 8));
        ++asked;
        // The presence of the name is the yes; the mapped bool is not looked at.
        return removeNames.count(name) != 0;
    }
    // The poll is counted before it is compared: with a limit of 1 the first poll answers no and
    // the second yes.
    bool IsCancelled() override { return ++polls > cancelAfterPolls; }
    void OnFinish() override { calls.push_back("finish"); }

    std::vector<std::string> calls;
    std::map<std::string, bool> removeNames;
    int asked = 0;
    int polls = 0;
    // High enough that a test which sets no limit is never cancelled.
    int cancelAfterPolls = 1 << 30;
};

// A project with its data tree. The constructor makes each object from the one before it, down to
// the root directory, to which the tests add their nodes.
struct Project {
    Project()
        : manager(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()))),
          data(Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())),
          root(Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())) {}

    // The size is what the caller states, not what is on disk, so a file that does not exist can
    // still be added with a size.
    Ref<vorx::IDataNode> addFile(vorx::IDataDirectory* directory, const std::string& name,
                                 const stdfs::path& path, uint64_t size) {
        const std::u16string locator = vorx::engine::fileLocatorOf(path.string());
        const auto source = Ref<vorx::IString>::adopt(
            vorx::makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())));
        const auto n = utf8Text(name);
        return Ref<vorx::IDataNode>::adopt(
            directory->AddFile(n.get(), n.get(), source.get(), size));
    }
    Ref<vorx::IDataDirectory> addFolder(vorx::IDataDirectory* directory, const std::string& name) {
        const auto n = utf8Text(name);
        return Ref<vorx::IDataDirectory>::adopt(
            directory->CreateDirectory(n.get(), n.get(), nullptr));
    }

    // The order of these members matters: they are initialised as declared here, and each one is
    // needed to make the next.
    Ref<vorx::IManager> manager;
    Ref<CDataProject_Impl> project;
    Ref<vorx::IDataComponent> data;
    Ref<vorx::IDataDirectory> root;
};

}  // namespace

// A file whose source is gone is asked about: yes removes it, no keeps it with no data and
// says so; readable files and files over a host's stream are left alone.
TEST(NodeSourceChecker, MissingSourcesAreAskedAboutAndRemovedOrKeptEmpty) {
    // Only here.txt is written to disk; gone.txt and lost.txt exist as nodes alone, which makes
    // their sources missing.
    tooltest::TempDir folder("sourcecheck");
    tooltest::writeFile(folder.path / "here.txt", std::string("present"));
    Project p;
    ASSERT_TRUE(p.addFile(p.root.get(), "here.txt", folder.path / "here.txt", 7));
    const auto sub = p.addFolder(p.root.get(), "sub");
    ASSERT_TRUE(p.addFile(sub.get(), "gone.txt", folder.path / "gone.txt", 1'000));
    const auto kept = p.addFile(sub.get(), "lost.txt", folder.path / "lost.txt", 2'000);
    const auto deeper = p.addFolder(sub.get(), "deeper");
    // A file over a stream has no path to look up, and the check is expected to pass it without a
    // question.
    const auto stream = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream("abc", 3));
    ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
        deeper->AddStreamFile(utf8Text("stream.bin").get(), stream.get())));

    const auto checker = vorx::engine::CNodeSourceChecker_Impl::create();
    const auto callback = Ref<CScriptedCallback>::adopt(new CScriptedCallback);
    // Only gone.txt is answered with yes, so lost.txt is the one kept empty.
    callback->removeNames = {{"gone.txt", true}};
    // Check takes the project here and its data component further down; both lead to the same
    // tree.
    EXPECT_TRUE(
        checker->Check(static_cast<vorx::IDataProject*>(p.project.get()), callback.get(), 0));
    const std::string keptFlags = std::to_string(vorx::kSourceMissing | vorx::kSourceKeptEmpty);
    // The root has an empty name, hence "folder " with nothing after it. The file that is removed
    // gets no state notice, only the kept one does, and here.txt and stream.bin leave no trace.
    EXPECT_EQ(callback->calls,
              (std::vector<std::string>{"start", "folder ", "folder sub",
                                        "ask gone.txt 1000 file:///", "ask lost.txt 2000 file:///",
                                        "state lost.txt " + keptFlags, "folder deeper", "finish"}));
    // Both missing files count as failed whatever the answer was; only the one answered with yes
    // counts as removed.
    EXPECT_EQ(checker->GetFailedCount(), 2);
    EXPECT_EQ(checker->GetRemovedCount(), 1);
    EXPECT_FALSE(Ref<vorx::IDataNode>::adopt(sub->FindChild(utf8Text("gone.txt").get())));
    // The kept file has no data and no source; it opens as an empty stream and is not asked
    // about again.
    EXPECT_EQ(kept->GetSize(), 0u);
    EXPECT_EQ(utf8(Ref<vorx::IString>::adopt(kept->GetSourceText()).get()), "null:");
    const auto data = Ref<vorx::IReadStream>::adopt(kept->OpenReadStream());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetSize(), 0u);
    const auto again = Ref<CScriptedCallback>::adopt(new CScriptedCallback);
    EXPECT_TRUE(checker->Check(p.data.get(), again.get(), 0));
    EXPECT_EQ(again->asked, 0);
    // The counts belong to the latest check: the 2 from the first one is gone.
    EXPECT_EQ(checker->GetFailedCount(), 0);
    // The project builds its image again.
    EXPECT_TRUE(Ref<vorx::ISessionedDiscImage>::adopt(p.project->CreateDiscImage({})));
}

TEST(NodeSourceChecker, ACancelEndsTheCheck) {
    tooltest::TempDir folder("sourcecheck");
    Project p;
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(p.addFile(p.root.get(), name, folder.path / name, 1));
    }
    const auto checker = vorx::engine::CNodeSourceChecker_Impl::create();
    const auto callback = Ref<CScriptedCallback>::adopt(new CScriptedCallback);
    // None of the three files exists, so without a cancel there would be three questions. The
    // second poll stops the check after the first.
    callback->cancelAfterPolls = 1;
    EXPECT_FALSE(
        checker->Check(static_cast<vorx::IDataProject*>(p.project.get()), callback.get(), 0));
    EXPECT_EQ(callback->asked, 1);
    // The finish notice comes after a cancel too, so a host can close its display in either case.
    EXPECT_EQ(callback->calls.back(), "finish");
    // Without a data tree nothing is checked.
    EXPECT_FALSE(checker->Check(nullptr, callback.get(), 0));
}

TEST(NodeSourceChecker, TheEntryPointHandsOutTheChecker) {
    // The name table has to be filled before the lookup below.
    vorx::engine::install();
    using Create = bool (*)(int32_t, vorx::IInterface**);
    const auto create = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_Project_CreateNodeSourceChecker"));
    ASSERT_NE(create, nullptr);
    vorx::IInterface* out = nullptr;
    ASSERT_TRUE(create(vorx::kIdNodeSourceChecker, &out));
    ASSERT_NE(out, nullptr);
    // The object arrives with a reference that belongs to the caller.
    out->Release();
    // The variable still holds the pointer just released, so finding null afterwards shows that a
    // refused id clears it.
    EXPECT_FALSE(create(vorx::kIdProject, &out));
    EXPECT_EQ(out, nullptr);
}
