/*
 * Checks volumes over file systems embedded in image files, and the round trip from such a volume
 * or a disc folder through a project volume to a newly written image. Images makes a small folder
 * tree and two images of it, and Engine installs the engine and opens images through the suite's
 * file system. The tests flatten a volume into sorted lines with sizedListing and compare them
 * with fixed lists. The programs genisoimage and isoinfo have to be on the path: one makes the
 * input, the other reads the output independently of the engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/engine/volumes/EmbeddedVolume.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/engine/volumes/tests/FakeTree.h"
#include "vorx/EntryPoints.h"
#include "vorx/Project.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace stdfs = std::filesystem;
using namespace voltest;

namespace {

// Returns what the command writes to its standard output; error output is included only if the
// command redirects it. The exit status is dropped and a failed start gives an empty string, so a
// missing tool shows up later as a failed expectation.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(p);
    }
    return out;
}

// A folder tree and its images made by genisoimage, plain and with a Joliet tree.
struct Images {
    stdfs::path folder;
    stdfs::path tree;
    stdfs::path plain;
    stdfs::path joliet;
    Images() {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the folder name
        // differs for each object.
        std::string pattern = (stdfs::temp_directory_path() / "twembXXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        tree = folder / "tree";
        // The sizes come back in the expected listings: 13, 3000 and 5 bytes. Guide.txt is longer
        // than one block of 2,048 bytes, so its data run into a second one.
        file("Readme.txt", "read me first");
        file("Docs/Guide.txt", std::string(3000, 'g'));
        file("Docs/Deep/Notes.txt", "notes");
        // A directory without files, to see that it is not lost on the way.
        stdfs::create_directories(tree / "Empty");
        plain = folder / "plain.iso";
        joliet = folder / "joliet.iso";
        // The quotes keep a path with spaces in one piece. Only the second image gets -J and with
        // it a Joliet tree; the first has just the ISO 9660 names.
        run("genisoimage -quiet -o '" + plain.string() + "' '" + tree.string() + "' 2>&1");
        run("genisoimage -quiet -J -o '" + joliet.string() + "' '" + tree.string() + "' 2>&1");
    }
    ~Images() {
        // The overload with an error code does not throw on a file-system error, which would end
        // the program inside a destructor.
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
    }
    void file(const std::string& relative, const std::string& content) const {
        // The first call also creates the tree folder itself. Files added after construction are
        // in the folder but not in the two images.
        stdfs::create_directories((tree / relative).parent_path());
        std::ofstream(tree / relative, std::ios::binary) << content;
    }
};

// The engine as the application has it: its manager locates local and embedded files.
struct Engine {
    Ref<vorx::IManager> manager;
    Ref<vorx::IFilesystem> fs;
    // The order matters: the engine is installed before its manager is fetched, and the project
    // side gets that manager before any volume is made.
    Engine() {
        vorx::engine::install();
        manager = Ref<vorx::IManager>::adopt(VORX_GetMan());
        VORX_Project_SetManager(manager.get());
        fs = Ref<vorx::IFilesystem>::adopt(CreateV2PFilesystem(vorx::exportedNames()));
    }
    // Runs before the members are released, so the project side is detached from the manager while
    // this object still holds it.
    ~Engine() { VORX_Project_SetManager(nullptr); }

    // The embedded volume of an image file, none when it holds no file system.
    Ref<vorx::IISOVolume> open(const stdfs::path& image) {
        const auto service =
            vorx::query<vorx::ILocatorService>(manager.get(), vorx::kIdLocatorService);
        if (!service) {
            return {};
        }
        // OpenVolume reads no data from the stream it gets but asks it for its locator, so the
        // image has to be opened as a file source made from one.
        const auto locator = Ref<vorx::IReadStreamLocator>::adopt(
            service->CreateLocator(text("file://" + image.string()).get(), nullptr, 1, 0, 0));
        const auto source =
            Ref<vorx::IReadStream>::adopt(service->CreateFileSource(locator.get(), 0));
        // The query takes a reference of its own, so the temporary volume can go at the end of the
        // statement.
        return vorx::query<vorx::IISOVolume>(
            Ref<vorx::IVolume>::adopt(fs->OpenVolume(source.get(), nullptr)).get(),
            vorx::kIdISOVolume);
    }
};

// "name size" of every node, sorted; directories end in "/".
std::vector<std::string> sizedListing(vorx::IDirectory* dir, const std::string& prefix = "") {
    // Walks the tree depth first and passes the path so far as the prefix: Notes.txt below
    // "Docs/Deep/" becomes "Docs/Deep/Notes.txt 5".
    std::vector<std::string> lines;
    // An embedded directory enumerates only what was loaded; for a project directory Load does
    // nothing, so one walk serves both.
    EXPECT_TRUE(dir->Load(vorx::kEnumAll));
    auto all = Ref<vorx::IEnum>::adopt(dir->Enumerate(vorx::kEnumAll));
    while (all && all->HasMore()) {
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
        const std::string name = prefix + utf8(Ref<vorx::IString>::adopt(node->GetName()).get());
        // A node is a directory if it answers the directory interface; its size is left out of the
        // line.
        if (auto sub = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
            lines.push_back(name + "/");
            for (auto& line : sizedListing(sub.get(), name + "/")) {
                lines.push_back(line);
            }
        } else {
            lines.push_back(name + " " + std::to_string(node->GetSize()));
        }
    }
    // Sorting by bytes makes the result independent of the order of enumeration. Expected lists
    // must be written in the same order, a directory before its contents.
    std::sort(lines.begin(), lines.end());
    return lines;
}

const std::vector<std::string> kJolietTree{
    "Docs/",  "Docs/Deep/",   "Docs/Deep/Notes.txt 5", "Docs/Guide.txt 3000",
    "Empty/", "Readme.txt 13"};
// The same tree and sizes under the upper-case names of the ISO 9660 tree.
const std::vector<std::string> kIsoTree{
    "DOCS/",  "DOCS/DEEP/",   "DOCS/DEEP/NOTES.TXT 5", "DOCS/GUIDE.TXT 3000",
    "EMPTY/", "README.TXT 13"};

TEST(EmbeddedVolume, BrowsesTheJolietOrTheIsoTreeOfAnImage) {
    Images images;
    Engine engine;
    struct Case {
        const char* what;
        const stdfs::path& image;
        int32_t flags;
        std::vector<std::string> tree;
        bool joliet;
    };
    // 0x9 is kFsJoliet with kFsIsoLevel1, 0x1 is kFsIsoLevel1 alone. The flags only express a
    // wish: without a Joliet tree in the image, the third case falls back to the ISO tree and
    // HasJolietTree says false.
    const Case cases[] = {
        {"joliet image", images.joliet, 0x9, kJolietTree, true},
        {"joliet image, iso tree asked", images.joliet, 0x1, kIsoTree, false},
        {"plain image, joliet asked", images.plain, 0x9, kIsoTree, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto volume = engine.open(c.image);
        ASSERT_TRUE(volume);
        // Set before the root is fetched, because the flags choose which tree is shown.
        EXPECT_TRUE(volume->SetFlags(c.flags));
        EXPECT_EQ(volume->GetFlags(), c.flags);
        EXPECT_EQ(volume->HasJolietTree(), c.joliet);
        const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        ASSERT_TRUE(root);
        EXPECT_EQ(sizedListing(root.get()), c.tree);
    }
}

TEST(EmbeddedVolume, NodesAreReadOnlyAndReadTheirData) {
    Images images;
    Engine engine;
    const auto volume = engine.open(images.joliet);
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->IsBuilt());
    EXPECT_FALSE(volume->SetLabel(text("x").get()));
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    EXPECT_EQ(Ref<vorx::IDirectory>::adopt(root->GetParent()).get(), root.get());

    // Load (1) lists sub-directories only.
    ASSERT_TRUE(root->Load(vorx::kEnumDirectories));
    // Docs and Empty are there, Readme.txt is not. The full Load below brings the count to 3.
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll))->GetCount(), 2);
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles))->GetCount(), 0);
    ASSERT_TRUE(root->Load(vorx::kEnumAll));
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll))->GetCount(), 3);
    // 4 is none of the known kinds, so there is no enumerator at all rather than an empty one.
    EXPECT_FALSE(Ref<vorx::IEnum>::adopt(root->Enumerate(4)));

    auto files = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
    ASSERT_TRUE(files->HasMore());
    const auto file =
        Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(files->Next(vorx::kIdFile)));
    EXPECT_TRUE(file->IsFromDisc());
    EXPECT_FALSE(file->SetName(text("other").get()));
    EXPECT_FALSE(file->SetDate(0, 0, 1));
    EXPECT_EQ(utf8(Ref<vorx::IString>::adopt(file->GetName()).get()), "Readme.txt");
    const auto stream = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
    ASSERT_TRUE(stream);
    std::string bytes(13, '\0');
    // Exactly the 13 bytes of Readme.txt, from the stream the node itself opens.
    ASSERT_TRUE(stream->ReadExact(bytes.data(), 13));
    EXPECT_EQ(bytes, "read me first");
    const auto locator = Ref<vorx::IReadStreamLocator>::adopt(
        vorx::query<vorx::IFilesystemObjectCreator>(file.get(), vorx::kIdFilesystemObjectCreator)
            ->CreateSourceLocator());
    ASSERT_TRUE(locator);
    // A search backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(
        utf8(Ref<vorx::IString>::adopt(locator->GetSourceText()).get()).rfind("embobj:file://", 0),
        0u);

    // Nothing can be added or removed; a directory's total is its own size.
    auto dirs = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumDirectories));
    const auto docs = Ref<vorx::IDirectory>::adopt(
        static_cast<vorx::IDirectory*>(dirs->Next(vorx::kIdDirectory)));
    EXPECT_EQ(docs->GetTotalSize(), docs->GetSize());
    EXPECT_FALSE(Ref<vorx::IDirectory>::adopt(root->AddDirectory(text("new").get())));
    EXPECT_FALSE(Ref<vorx::IFile>::adopt(root->AddCopy(file.get())));
    EXPECT_FALSE(root->Remove(file.get()));
    // Unloading empties the directory again, as the count of 0 shows.
    EXPECT_TRUE(root->Unload());
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll))->GetCount(), 0);
}

TEST(EmbeddedVolume, LocatorTextsCarryTheWholeOffsetAndNoFileSystemGivesNoVolume) {
    Engine engine;
    // 1,048,577 blocks of 2,048 bytes: past 2 GiB.
    auto far = Ref<CV2PROVolume>::adopt(new CV2PROVolume("file:///missing.iso", 1048577, 2048));
    // 1,048,577 * 2,048 = 2,147,485,696, which is 2,049 more than a signed 32-bit number can hold;
    // a product cut to 32 bits would change the text. The base text is formed even though the
    // image does not exist.
    EXPECT_EQ(far->baseText(), "embobj:file:///missing.iso#fs@2147485696:/");
    EXPECT_FALSE(far->hasRoot());
    EXPECT_FALSE(Ref<vorx::IDirectory>::adopt(far->GetRootDirectory()));

    Images images;
    // 100,000 bytes reach well past byte 32,768 (block 16), where an ISO 9660 image has its first
    // volume descriptor. The volume is thus refused for its content and not for being too short.
    std::ofstream(images.folder / "junk.bin") << std::string(100000, 'j');
    EXPECT_FALSE(engine.open(images.folder / "junk.bin"));
}

TEST(EmbeddedVolume, CopiedIntoAProjectAndWrittenAgain) {
    // Declared before the engine and so destroyed after it: the folder stays until the engine has
    // let go of the images.
    Images images;
    Engine engine;
    const auto source = engine.open(images.joliet);
    ASSERT_TRUE(source);
    const auto sourceRoot = Ref<vorx::IDirectory>::adopt(source->GetRootDirectory());

    const auto target = vorx::query<vorx::IISOVolume>(
        Ref<vorx::IVolume>::adopt(engine.fs->CreateVolume(nullptr)).get(), vorx::kIdISOVolume);
    ASSERT_TRUE(target);
    const auto targetRoot = Ref<vorx::IDirectory>::adopt(target->GetRootDirectory());
    const auto populator =
        Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
    ASSERT_TRUE(populator->CopyDirectory(sourceRoot.get(), targetRoot.get(), 0, nullptr));
    // The project tree is compared before anything is written, which separates a fault in copying
    // from one in writing.
    EXPECT_EQ(sizedListing(targetRoot.get()), kJolietTree);

    // Written with a Joliet tree, the new image holds the same tree and the same bytes.
    vorx::query<IP2VLayer>(target.get(), kIdP2VLayer)->SetApplyFileSystems(true);
    // Must follow SetApplyFileSystems, since the names are written in this call. The two flags put
    // "Joliet" and "ISO9660-Level 2" into the project.
    target->SetFlags(kFsIsoLevel2 | kFsJoliet);
    const auto project = Ref<vorx::IInterface>::adopt(
        vorx::query<IP2VLayer>(target.get(), kIdP2VLayer)->GetProject());
    const auto imageSource =
        vorx::query<vorx::IDiscImageSource>(project.get(), vorx::kIdDiscImageSource);
    ASSERT_TRUE(imageSource);
    const auto image = Ref<vorx::ISessionedDiscImage>::adopt(imageSource->CreateDiscImage({}));
    ASSERT_TRUE(image);
    const stdfs::path again = images.folder / "again.iso";
    projecttest::writeDisc(image.get(), again);
    const auto reopened = engine.open(again);
    ASSERT_TRUE(reopened);
    // No flags are set on the reopened volume, so this also shows that the Joliet tree is the one
    // chosen by default.
    EXPECT_TRUE(reopened->HasJolietTree());
    EXPECT_EQ(sizedListing(Ref<vorx::IDirectory>::adopt(reopened->GetRootDirectory()).get()),
              kJolietTree);
    // isoinfo extracts the file to its standard output; ";1" is the version number that belongs to
    // the name in the image.
    EXPECT_EQ(run("isoinfo -J -x '/Docs/Deep/Notes.txt;1' -i '" + again.string() + "'"), "notes");
    EXPECT_EQ(run("isoinfo -J -x '/Docs/Guide.txt;1' -i '" + again.string() + "'"),
              std::string(3000, 'g'));
}

TEST(EngineLocators, FolderWithNameCharactersPopulatedAndWritten) {
    Images images;
    // The name holds '?', '#', '%', a backslash and a space. '#' also separates the parts of a
    // locator text, as in "missing.iso#fs@", so such a name must not be mistaken for the end of a
    // path.
    images.file("odd/a?#%\\b c.txt", "odd name");
    images.file("odd/sub dir/x.txt", "x");
    Engine engine;
    const auto target = vorx::query<vorx::IISOVolume>(
        Ref<vorx::IVolume>::adopt(engine.fs->CreateVolume(nullptr)).get(), vorx::kIdISOVolume);
    ASSERT_TRUE(target);
    const auto root = Ref<vorx::IDirectory>::adopt(target->GetRootDirectory());
    const auto populator =
        Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
    // The pattern names the contents of the folder, but kPopulateFolderItself adds the folder as
    // well, so every expected line starts with "odd/".
    ASSERT_TRUE(populator->Populate(text((images.tree / "odd").string() + "/*").get(), root.get(),
                                    vorx::kPopulateFolderItself, nullptr, nullptr, true));
    // Inside the project the names are unchanged; "odd name" accounts for the 8 bytes.
    EXPECT_EQ(sizedListing(root.get()),
              (std::vector<std::string>{"odd/", "odd/a?#%\\b c.txt 8", "odd/sub dir/",
                                        "odd/sub dir/x.txt 1"}));

    vorx::query<IP2VLayer>(target.get(), kIdP2VLayer)->SetApplyFileSystems(true);
    target->SetFlags(kFsIsoLevel2 | kFsJoliet);
    const auto project = Ref<vorx::IInterface>::adopt(
        vorx::query<IP2VLayer>(target.get(), kIdP2VLayer)->GetProject());
    const auto source =
        vorx::query<vorx::IDiscImageSource>(project.get(), vorx::kIdDiscImageSource);
    ASSERT_TRUE(source);
    const auto image = Ref<vorx::ISessionedDiscImage>::adopt(source->CreateDiscImage({}));
    ASSERT_TRUE(image);
    const stdfs::path written = images.folder / "written.iso";
    projecttest::writeDisc(image.get(), written);
    // The bytes of the file come back from the image through its Joliet name.
    const auto volume = engine.open(written);
    // Stops here on failure, because the next line uses the volume without a check.
    ASSERT_TRUE(volume);
    // Joliet names may not hold '?' or '\\': the name converter replaces them.
    const auto again = sizedListing(Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory()).get());
    // Asserted, not just expected, since the lines below index into the list.
    ASSERT_EQ(again.size(), 4u);
    // '?' and the backslash each became '_', while '#' and '%' stayed: "a?#%\b" turned into
    // "a_#%_b". The size is still 8.
    EXPECT_EQ(again[1], "odd/a_#%_b c.txt 8");
    EXPECT_EQ(again[3], "odd/sub dir/x.txt 1");
    EXPECT_EQ(run("isoinfo -J -x '/odd/sub dir/x.txt;1' -i '" + written.string() + "'"), "x");
}

}  // namespace
