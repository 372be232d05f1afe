// The size estimate of a data project is the size of the image the project builds for the disc:
// the same layout, for every disc type (a UDF bridge on DVD and Blu-ray), and after every change
// of the tree.
#include <gtest/gtest.h>

#include <deque>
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

// The same number goes into the target of the build and into estimatedBytesFor, so both sides lay
// out for the same disc type.
constexpr int32_t kCdR = 1;
constexpr int32_t kDvdPlusR = 6;
constexpr int32_t kBdR = 14;

// A project with its tree's file data, which the stream files read where they lie.
struct SEstimatedProject {
    SEstimatedProject()
        : manager(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()))),
          data(Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())),
          root(Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())) {}

    Ref<vorx::IDataDirectory> folder(vorx::IDataDirectory* parent, const std::string& name) {
        const auto text = utf8Text(name);
        return Ref<vorx::IDataDirectory>::adopt(
            parent->CreateDirectory(text.get(), text.get(), nullptr));
    }
    // Adds a stream file of size bytes, each an 'x', below parent. A size of 0 is allowed and
    // gives an empty file. The result is null when the directory refuses the file, so callers
    // assert it.
    Ref<vorx::IDataNode> file(vorx::IDataDirectory* parent, const std::string& name, size_t size) {
        // A deque does not move its elements when it grows at the end, so the pointers given to
        // earlier streams stay valid. A vector would move the strings, and a short string keeps
        // its bytes inside the object itself, so its stream would be left pointing at freed
        // memory.
        const std::string& bytes = contents.emplace_back(size, 'x');
        const auto stream =
            Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(bytes.data(), bytes.size()));
        return Ref<vorx::IDataNode>::adopt(
            parent->AddStreamFile(utf8Text(name).get(), stream.get()));
    }
    // The blocks of the image the project builds for a blank disc of the type, -1 for none.
    int64_t builtBlocks(int32_t discType) {
        vorx::DiscImageTarget target;
        target.discType = discType;
        const auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage(target));
        if (!image) {
            return -1;
        }
        // The target names no last session, so no recorded session comes before the new one and
        // session 0 is the one just laid out. The block count of its first track is taken as the
        // size of the image.
        const auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
        const auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(0));
        return track->GetInfo().blocks;
    }
    ::testing::AssertionResult estimateIsTheImage(int32_t discType) {
        const int64_t built = builtBlocks(discType);
        const int64_t estimate = project->estimatedBytesFor(discType);
        // The test for built > 0 keeps a failed build from passing: builtBlocks gives -1 then, and
        // an estimate of -2048 would otherwise match it.
        if (built > 0 && estimate == built * 2048) {
            return ::testing::AssertionSuccess();
        }
        // Dividing by 2048.0 keeps the fraction, so an estimate that is not a whole number of
        // blocks shows in the message: 3072 bytes print as 1.5 blocks.
        return ::testing::AssertionFailure() << "disc type " << discType << ": estimate "
                                             << estimate / 2048.0 << " blocks, image " << built;
    }

    // Members are initialised in the order of these declarations, and each initialiser uses the
    // one before it: the project needs the manager, the component comes from the project and the
    // root from the component. Moving a line here breaks the constructor.
    Ref<vorx::IManager> manager;
    Ref<CDataProject_Impl> project;
    Ref<vorx::IDataComponent> data;
    Ref<vorx::IDataDirectory> root;
    std::deque<std::string> contents;
};

// Asks for the estimate while it hears of a removal, as a capacity display does.
class CEstimatingListener final
    : public vorx::CInterface_Impl<vorx::IDataComponentListener, vorx::kIdDataComponentListener> {
public:
    explicit CEstimatingListener(CDataProject_Impl& project) : project_(project) {}
    void OnAttach(vorx::IInterface*) override {}
    void OnDetach(vorx::IInterface*) override {}
    void OnNodeAdded(int32_t, vorx::IDataNode*) override {}
    bool CanChange(int32_t, vorx::IDataNode*) override { return true; }
    void OnNodeInserted(int32_t, vorx::IDataNode*) override {}
    void OnNodeChanged(int32_t, vorx::IDataNode*) override {}
    // The result is dropped on purpose of the call itself: it makes the project work out an
    // estimate in the middle of a removal. If that value were kept as the answer for the finished
    // tree, the next comparison with a built image would fail.
    void OnNodeRemoved(int32_t, int32_t, vorx::IDataNode*) override {
        project_.estimatedBytesFor(kCdR);
    }

private:
    // Not owned, so the project has to outlive the listener. The test declares the project first,
    // and locals are destroyed in reverse order.
    CDataProject_Impl& project_;
};

}  // namespace

TEST(DataEstimate, IsTheImageOfEveryTreeOnEveryDiscType) {
    struct Shape {
        const char* what;
        int folders;
        int filesPerFolder;
        std::string stem;
        size_t largeFile;  // bytes of one more file at the top, 0 for none
    };
    const std::string russian =
        "\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB5 "
        "\xD0\xB8\xD0\xBC\xD1\x8F \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 ";
    // 3'000'001 bytes fill 1464 blocks and 1729 bytes of one more, so rounding up to 1465 blocks
    // counts. The 90-letter stem is longer than the 64 characters a Joliet name holds.
    const Shape shapes[] = {
        {"empty", 0, 0, "", 0},
        {"one large file", 0, 0, "", 3'000'001},
        {"many small files", 1, 300, "file_", 0},
        {"folders of long names", 12, 25, russian, 0},
        {"names longer than Joliet takes", 3, 8, std::string(90, 'n') + " ", 1'000'000},
    };
    // The empty list leaves AddFileSystem uncalled, so the project picks the file systems from the
    // disc type itself. The other rows name them and fix the choice.
    const std::vector<std::vector<const char*>> systems = {
        {}, {"Joliet", "UDF"}, {"ISO9660-Level 1"}, {"UDF 2.50"}};
    for (const Shape& shape : shapes) {
        for (const auto& names : systems) {
            std::string trace = shape.what;
            for (const char* system : names) {
                trace += std::string(", ") + system;
            }
            SCOPED_TRACE(trace);
            // A new project for each pair of shape and file systems, so no kept estimate or chosen
            // file system carries over to the next pair.
            SEstimatedProject p;
            for (const char* system : names) {
                ASSERT_TRUE(p.data->AddFileSystem(utf8Text(system).get()));
            }
            for (int f = 0; f < shape.folders; ++f) {
                const auto folder =
                    p.folder(p.root.get(), shape.stem + "folder " + std::to_string(f));
                ASSERT_TRUE(folder);
                for (int i = 0; i < shape.filesPerFolder; ++i) {
                    // The sizes run from 1 byte upwards and wrap below 3001: file 55 has 2036
                    // bytes and fits one block, file 56 has 2073 and needs two, and file 82 is
                    // back at 35.
                    ASSERT_TRUE(p.file(folder.get(), shape.stem + std::to_string(i) + ".txt",
                                       static_cast<size_t>(1 + i * 37 % 3000)));
                }
            }
            if (shape.largeFile > 0) {
                ASSERT_TRUE(p.file(p.root.get(), shape.stem + "large.bin", shape.largeFile));
            }
            // One unchanged project answers for three types in turn, so an estimate kept for the
            // CD must not be given out for the DVD or the Blu-ray disc.
            for (const int32_t type : {kCdR, kDvdPlusR, kBdR}) {
                EXPECT_TRUE(p.estimateIsTheImage(type));
            }
        }
    }
}

// The estimate is kept between changes and worked out again after each one, also when it was
// asked for while the listeners heard of a removal.
TEST(DataEstimate, FollowsTheTreeAfterEveryChange) {
    SEstimatedProject p;
    const auto listener = Ref<CEstimatingListener>::adopt(new CEstimatingListener(*p.project));
    ASSERT_TRUE(p.data->AddListener(listener.get()));
    // Compares estimate and image for two disc types after a step. This also leaves an estimate
    // worked out before the next change, which that change then has to make invalid. The checks
    // are EXPECT, so a step that fails does not stop the later ones.
    const auto agrees = [&](const char* step) {
        EXPECT_TRUE(p.estimateIsTheImage(kCdR)) << step;
        EXPECT_TRUE(p.estimateIsTheImage(kDvdPlusR)) << step;
    };
    agrees("empty");
    const auto folder = p.folder(p.root.get(), "docs");
    ASSERT_TRUE(folder);
    agrees("a folder");
    std::vector<Ref<vorx::IDataNode>> files;
    for (int i = 0; i < 120; ++i) {
        // Sizes grow by 700 bytes a file: f0 is empty, f60 has 42000 bytes (21 blocks) and f119
        // has 83300 (41 blocks). The steps below act on these three, so a missed change of data
        // shows up in blocks.
        files.push_back(p.file(folder.get(), "f" + std::to_string(i), size_t(i) * 700));
        ASSERT_TRUE(files.back());
    }
    agrees("files");
    ASSERT_TRUE(files[0]->SetName(utf8Text(std::string(100, 'r') + ".txt").get()));
    agrees("a file renamed to a long name");
    ASSERT_TRUE(dynamic_cast<CDataNode*>(files[119].get())->keepWithoutData());
    agrees("a file kept without data");
    // The listener asks for the estimate during this call and again when the whole folder goes
    // below.
    ASSERT_TRUE(folder->RemoveChild(files[60].get()));
    agrees("a file removed");
    const auto deep = p.folder(p.folder(folder.get(), "a").get(), "b");
    ASSERT_TRUE(p.file(deep.get(), "deep.bin", 5000));
    agrees("a deeper folder");
    ASSERT_TRUE(p.root->RemoveChild(folder.get()));
    agrees("a folder removed");
    // The test still holds the folder, so it can take a file although the root no longer reaches
    // it. The estimate has to match an image built from the root, which this file is not part of.
    ASSERT_TRUE(p.file(folder.get(), "late", 9'999));
    agrees("a file added to the removed folder");
    ASSERT_TRUE(p.data->SetLabel(utf8Text("Label").get()));
    // Until here no file system was named and the disc type decided. Naming one replaces that
    // choice for the CD as well as for the DVD.
    ASSERT_TRUE(p.data->AddFileSystem(utf8Text("UDF").get()));
    agrees("a label and a UDF tree on every disc");
    EXPECT_TRUE(p.data->RemoveListener(listener.get()));
}
