// The size estimate of a data project follows the tree as it changes, without walking it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataImage.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using projecttest::utf8Text;
using vorx::Ref;
using vorx::engine::CDataNode;
using vorx::engine::CDataProject_Impl;

constexpr int64_t kFixedBytes = 40 * 2048;
constexpr int32_t kCdR = 1;
constexpr int32_t kDvdPlusR = 6;
constexpr int32_t kBdR = 14;

}  // namespace

TEST(DataTreeTotals, TheRunningTotalEqualsAWalkAfterEveryChange) {
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()));
    const auto data = Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const auto* const rootNode = dynamic_cast<CDataNode*>(root.get());
    ASSERT_NE(rootNode, nullptr);
    // On a CD the project carries ISO 9660 and Joliet trees; on a DVD a UDF tree beside them.
    const int64_t udfBase = vorx::engine::udfBridgeBaseBytes(
        manager.get(), vorx::engine::fileSystemFlagsOf({}, kDvdPlusR));
    const auto agrees = [&](const char* step) {
        EXPECT_EQ(project->estimatedBytesFor(kCdR), kFixedBytes + rootNode->subtreeBytes()) << step;
        EXPECT_EQ(project->estimatedBytesFor(kDvdPlusR),
                  kFixedBytes + rootNode->subtreeBytes() + udfBase + rootNode->subtreeUdfBytes())
            << step;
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
    EXPECT_EQ(project->estimatedBytesFor(kCdR) - kFixedBytes,
              2 * 2048 + (192 + 2 * 2048) + 5 * 192 + (0 + 2048 + 2048 + 4096 + 5'001'216));
    ASSERT_TRUE(files[0]->SetName(name("a much longer name than before.txt").get()));
    agrees("a file renamed");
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
    ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
        folder->AddFile(name("late").get(), name("late").get(), name("file:///x").get(), 9'999)));
    agrees("a file added to the removed folder");
    EXPECT_EQ(project->estimatedBytesFor(kCdR) - kFixedBytes, 2 * 2048 + 192 + 2048);
}

// Whatever file systems the disc gets, the estimate holds the image the project builds for it:
// a compilation shown as fitting is never refused at write time.
TEST(DataTreeTotals, TheEstimateHoldsTheImageOfEveryDiscType) {
    struct Shape {
        const char* what;
        int folders;
        int filesPerFolder;
        std::string stem;
    };
    const Shape shapes[] = {
        {"empty", 0, 0, ""},
        {"many small files", 1, 300, "file_"},
        {"folders of long names", 12, 25,
         "\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB5 "
         "\xD0\xB8\xD0\xBC\xD1\x8F \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 "},
    };
    const std::vector<std::vector<const char*>> systems = {{}, {"Joliet", "UDF"}};
    std::deque<std::string> contents;
    for (const Shape& shape : shapes) {
        for (const auto& names : systems) {
            SCOPED_TRACE(std::string(shape.what) + (names.empty() ? "" : ", Joliet and UDF"));
            const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
            const auto project =
                Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()));
            const auto data = Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
            for (const char* system : names) {
                ASSERT_TRUE(data->AddFileSystem(utf8Text(system).get()));
            }
            const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
            for (int f = 0; f < shape.folders; ++f) {
                const auto folderName = utf8Text(shape.stem + "folder " + std::to_string(f));
                const auto folder = Ref<vorx::IDataDirectory>::adopt(
                    root->CreateDirectory(folderName.get(), folderName.get(), nullptr));
                ASSERT_TRUE(folder);
                for (int i = 0; i < shape.filesPerFolder; ++i) {
                    // The streams read the bytes where they are: they stay for the test.
                    const std::string& bytes =
                        contents.emplace_back(static_cast<size_t>(1 + i * 37 % 3000), 'x');
                    const auto stream = Ref<vorx::IReadStream>::adopt(
                        vorx::makeMemoryStream(bytes.data(), bytes.size()));
                    const auto fileName = utf8Text(shape.stem + std::to_string(i) + ".txt");
                    ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
                        folder->AddStreamFile(fileName.get(), stream.get())));
                }
            }
            for (const int32_t type : {kCdR, kDvdPlusR, kBdR}) {
                SCOPED_TRACE(type);
                vorx::DiscImageTarget target;
                target.discType = type;
                const auto image =
                    Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage(target));
                ASSERT_TRUE(image);
                const auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
                const auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(0));
                const int64_t built = track->GetInfo().blocks * 2048;
                const int64_t estimate = project->estimatedBytesFor(type);
                EXPECT_GE(estimate, built);
                // Not far above either: the disc's room is not given away.
                EXPECT_LE(estimate, built + built / 8 + 64 * 2048);
            }
        }
    }
}
