// The ISO file system's entry point: a host opens an image's tree through it by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/FileSystem.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using projecttest::text;
using vorx::Ref;

// Makes an image with one long-named file, then opens it as a host would, with nothing but the
// exported name and the public interfaces: file system, volume, root directory, enumeration, node.
TEST(IsoFilesystemEntryPoint, OpensTheTreeOfAnImage) {
    vorx::engine::install();
    using Create = vorx::IInterface* (*)(vorx::IManager*);
    // The cast must match the exported function's real signature, which takes one manager; nothing
    // checks this at compile time.
    const auto create = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_CreateIsoFilesystem"));
    ASSERT_NE(create, nullptr);
    // Without a manager the entry point must return null and not an object.
    EXPECT_EQ(create(nullptr), nullptr);

    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    const std::string content = "a file with a long name\n";
    auto data =
        Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(content.data(), content.size()));
    Ref<vorx::IDataNode>::adopt(
        root->AddStreamFile(text("A rather long file name.txt").get(), data.get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    const std::vector<char> iso = projecttest::sessionBytes(session.get());
    ASSERT_FALSE(iso.empty());

    const auto made = Ref<vorx::IInterface>::adopt(create(manager.get()));
    const auto fileSystem = vorx::query<vorx::IFilesystem>(made.get(), vorx::kIdFilesystem);
    ASSERT_TRUE(fileSystem);
    auto stream = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(iso.data(), iso.size()));
    auto volume = Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(stream.get(), nullptr));
    ASSERT_TRUE(volume);
    auto top = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    ASSERT_TRUE(top);
    // The directory is loaded before its files are enumerated; the count below relies on that
    // order.
    top->Load(3);
    auto files = Ref<vorx::IEnum>::adopt(top->Enumerate(vorx::kEnumFiles));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->GetCount(), 1);
    // Next hands back a plain interface even though a node is asked for, so the typed pointer
    // comes from a query of its own.
    auto file = Ref<vorx::IInterface>::adopt(files->Next(vorx::kIdNode));
    auto node = vorx::query<vorx::INode>(file.get(), vorx::kIdNode);
    ASSERT_TRUE(node);
    auto name = Ref<vorx::IString>::adopt(node->GetName());
    ASSERT_TRUE(name);
    // The Joliet tree keeps the long name.
    EXPECT_STREQ(name->GetText(), "A rather long file name.txt");

    // 81920 bytes are enough to reach the descriptor area at block 16, so opening fails because no
    // descriptor is found there, not because the stream is too short.
    const std::string garbage(40 * 2048, 'x');
    auto noImage =
        Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(garbage.data(), garbage.size()));
    EXPECT_FALSE(Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(noImage.get(), nullptr)));
}

}  // namespace
