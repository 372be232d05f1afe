// The size estimate of a data project follows the tree as it changes, without walking it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using projecttest::utf8Text;
using vorx::Ref;
using vorx::engine::CDataNode;
using vorx::engine::CDataProject_Impl;

// An empty project already counts these 40 blocks of 2048 bytes (81,920 bytes) on top of its root
// directory, so the exact checks below subtract them first.
constexpr int64_t kFixedBytes = 40 * 2048;

}  // namespace

TEST(DataTreeTotals, TheRunningTotalEqualsAWalkAfterEveryChange) {
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()));
    const auto data = Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const auto* const rootNode = dynamic_cast<CDataNode*>(root.get());
    ASSERT_NE(rootNode, nullptr);
    // Captures by reference, so each call compares the project's estimate with the tree as it
    // stands at that step; the label names the step that broke the match.
    const auto agrees = [&](const char* step) {
        EXPECT_EQ(project->estimatedBytes(), kFixedBytes + rootNode->subtreeBytes()) << step;
    };
    agrees("empty");
    const auto name = [](const std::string& n) { return utf8Text(n); };
    const auto folder = Ref<vorx::IDataDirectory>::adopt(
        root->CreateDirectory(name("docs").get(), name("docs").get(), nullptr));
    agrees("a folder");
    std::vector<Ref<vorx::IDataNode>> files;
    for (const uint64_t size : {0ULL, 1ULL, 2048ULL, 2049ULL, 5'000'000ULL}) {
        const std::string n = "f" + std::to_string(size);
        files.push_back(Ref<vorx::IDataNode>::adopt(folder->AddFile(
            name(n).get(), name(n).get(), name("file:///nowhere/" + n).get(), size)));
        ASSERT_TRUE(files.back());
    }
    agrees("files");
    // Data is rounded up to whole 2048-byte blocks: 0 bytes take none, 2049 take two and 5,000,000
    // take 2442, which is 5,001,216 bytes. With 4096 for the root, 192 + 4096 for the folder and
    // 192 for each of the five files, the sum is 5,018,752.
    EXPECT_EQ(project->estimatedBytes() - kFixedBytes,
              2 * 2048 + (192 + 2 * 2048) + 5 * 192 + (0 + 2048 + 2048 + 4096 + 5'001'216));
    const auto stream = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream("abc", 3));
    ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(root->AddStreamFile(name("s").get(), stream.get())));
    agrees("a stream file");
    ASSERT_TRUE(dynamic_cast<CDataNode*>(files[4].get())->keepWithoutData());
    agrees("a file kept without data");
    ASSERT_TRUE(folder->RemoveChild(files[2].get()));
    agrees("a file removed");
    // A removed folder takes its tree's bytes along; changes below it no longer count.
    ASSERT_TRUE(root->RemoveChild(folder.get()));
    agrees("a folder removed");
    // The local reference keeps the removed folder usable, so a file can still be added to it.
    ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
        folder->AddFile(name("late").get(), name("late").get(), name("file:///x").get(), 9'999)));
    agrees("a file added to the removed folder");
    // What remains is the root and the stream file, whose 3 bytes fill one block: 4096 + 192 +
    // 2048 = 6336.
    EXPECT_EQ(project->estimatedBytes() - kFixedBytes, 2 * 2048 + 192 + 2048);
}
