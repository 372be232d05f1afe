/*
 * Builds data projects through their interfaces and checks what comes out, mostly by writing the
 * image to a file and reading it back with outside disc tools. In the image tests, source files
 * are written to a temporary folder, added to the project's tree by locator, laid out by
 * CreateDiscImage and written by writeDisc. Failures are read from the messages recorded by the
 * manager and from the thread's last error. The remaining tests need no disc: they cover file
 * system flags, listeners and the exported creation function, which depends on a manager set
 * globally beforehand. Tests that run outside tools are skipped where a tool is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/engine/DataImage.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using projecttest::utf8Text;
using vorx::Ref;
using vorx::engine::CDataProject_Impl;

// A project with a manager of its own, so the messages a test reads come from this project's work
// and not from another one in the same test.
struct Project {
    Project()
        : manager(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()))),
          data(Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())),
          root(Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())) {}

    // The ids in the order the manager's sink recorded them. An empty list means that nothing was
    // reported, which the tests use as a check that a build went through quietly.
    std::vector<int32_t> messageIds() const {
        std::vector<int32_t> ids;
        for (const auto& m : vorx::recordingSinkOf(manager.get())->messages()) {
            ids.push_back(m.id);
        }
        return ids;
    }
    // The result is null when the build fails, and the reason is then in messageIds. Without an
    // argument the target has its default values, which means a new disc with no session to
    // continue.
    Ref<vorx::ISessionedDiscImage> image(const vorx::DiscImageTarget& target = {}) {
        return Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage(target));
    }

    // The order of these members is the order of their initialisation, and each is made from the
    // one before it.
    Ref<vorx::IManager> manager;
    Ref<CDataProject_Impl> project;
    Ref<vorx::IDataComponent> data;
    Ref<vorx::IDataDirectory> root;
};

// Adds a node that refers to a file on disk. The call does not need the file to exist, so tests
// can add sources that are missing or unsuitable and see the failure when the image is built.
Ref<vorx::IDataNode> addLocalFile(vorx::IDataDirectory* directory, const std::string& name,
                                  const stdfs::path& path) {
    const std::u16string locator = vorx::engine::fileLocatorOf(path.string());
    auto source = Ref<vorx::IString>::adopt(
        vorx::makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())));
    // file_size throws for a missing path, so anything but a regular file is added with size 0.
    // The check follows symbolic links: a link to a file gets the size of that file, a dangling
    // link gets 0.
    const auto size = stdfs::is_regular_file(path) ? stdfs::file_size(path) : 0;
    auto n = utf8Text(name);
    return Ref<vorx::IDataNode>::adopt(directory->AddFile(n.get(), n.get(), source.get(), size));
}

// Null when the directory refuses the name, as it does for an empty name or one already taken.
Ref<vorx::IDataDirectory> addFolder(vorx::IDataDirectory* directory, const std::string& name) {
    auto n = utf8Text(name);
    return Ref<vorx::IDataDirectory>::adopt(directory->CreateDirectory(n.get(), n.get(), nullptr));
}

// Makes test bytes that differ by seed and position. 31 * i repeats every 256 bytes, so i / 4096
// adds one for each 4096 bytes and sets those stretches apart. With seed 1, byte 0 is 7, byte 1 is
// 38 and byte 4096 is 8, so data read from the wrong 4096-byte stretch usually does not compare
// equal.
std::string pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7 + i / 4096) & 0xFF);
    }
    return bytes;
}

// Files of the source tree (path relative to the tree -> bytes).
using Tree = std::map<std::string, std::string>;

// Writes each file of the tree below folder and adds it to the project at the same relative path,
// making folders on the way. A failed ASSERT leaves this function but not the calling test.
void fillProject(Project& p, const stdfs::path& folder, const Tree& tree) {
    for (const auto& [relative, bytes] : tree) {
        const stdfs::path path = folder / relative;
        stdfs::create_directories(path.parent_path());
        // The file has to be on disk before addLocalFile measures it, or the node would be added
        // with size 0.
        tooltest::writeFile(path, bytes);
        Ref<vorx::IDataDirectory> directory = p.root;
        const stdfs::path rel(relative);
        // Walks down from the root one path part at a time. For "docs/deeper/x" it steps through
        // "docs" and "deeper"; for a file at the top the parent path is empty and the directory
        // stays the root.
        for (const auto& part : rel.parent_path()) {
            auto existing =
                Ref<vorx::IDataNode>::adopt(directory->FindChild(utf8Text(part.string()).get()));
            // A folder made for an earlier file is used again, since creating it twice is refused.
            // If the name belongs to a file, the query gives null and the ASSERT below stops.
            directory =
                existing ? vorx::query<vorx::IDataDirectory>(existing.get(), vorx::kIdDataDirectory)
                         : addFolder(directory.get(), part.string());
            ASSERT_TRUE(directory) << relative;
        }
        ASSERT_TRUE(addLocalFile(directory.get(), rel.filename().string(), path)) << relative;
    }
}

// Unpacks the image and compares each file of the tree with its bytes. Files in the image that are
// not in the tree go unnoticed.
void expectExtractedTree(const stdfs::path& image, const stdfs::path& into, const Tree& tree) {
    ASSERT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(into) + " " + tooltest::quote(image) +
                            " >/dev/null"),
              0);
    for (const auto& [relative, bytes] : tree) {
        // The comparison is inside EXPECT_TRUE, so a mismatch prints the path and not hundreds of
        // kilobytes of binary data.
        EXPECT_TRUE(tooltest::readFile<std::string>(into / relative) == bytes) << relative;
    }
}

TEST(DataProjectImage, FoldersFilesLabelJolietUdfAndBootEntryPassTheDiscTools) {
    if (!tooltest::haveTools({"isovfy", "isoinfo", "xorriso", "7z"})) {
        GTEST_SKIP() << "isovfy, isoinfo, xorriso or 7z is not installed";
    }
    const stdfs::path isolinux = "/usr/lib/ISOLINUX/isolinux.bin";
    ASSERT_TRUE(stdfs::exists(isolinux)) << "the isolinux package is needed";
    tooltest::TempDir dir("dataproject");
    // The sizes sit around the block size of 2048: nothing at all, exactly one block, one byte
    // more than a block, and 300000 bytes, which need 147 blocks. The nested folders and the
    // accented name test the directory trees.
    const Tree tree = {
        {"readme.txt", "a small text\n"},
        {"empty.dat", ""},
        {"docs/Long file name with spaces.text", pattern(2049, 1)},
        {"docs/deeper/still/deeper/data.bin", pattern(300000, 2)},
        {"docs/deeper/\xC3\xA9t\xC3\xA9.txt", pattern(2048, 3)},
        {"isolinux/isolinux.cfg", "default linux\n"},
    };
    Project p;
    fillProject(p, dir.path / "src", tree);
    // No file leads to this folder, so it reaches the image only if empty folders are written too.
    // The Joliet listing below looks for it.
    auto emptyFolder = addFolder(p.root.get(), "nothing here");
    ASSERT_TRUE(emptyFolder);
    ASSERT_TRUE(p.data->SetLabel(text("TW_DATA").get()));
    for (const char* fs : {"ISO9660-Level 2", "Joliet", "UDF 1.02"}) {
        ASSERT_TRUE(p.data->AddFileSystem(text(fs).get())) << fs;
    }
    // The boot settings belong to the same project and are reached by asking it for another
    // interface. They must be set before the image is built.
    auto boot = vorx::query<vorx::IElToritoComponent>(
        static_cast<vorx::IDataProject*>(p.project.get()), vorx::kIdElToritoComponent);
    ASSERT_TRUE(boot);
    const std::u16string bootLocator = vorx::engine::fileLocatorOf(isolinux.string());
    ASSERT_TRUE(boot->SetBootImage(
        Ref<vorx::IString>::adopt(
            vorx::makeWideText(bootLocator.c_str(), static_cast<int32_t>(bootLocator.size())))
            .get()));
    ASSERT_TRUE(boot->SetBootImageType(text("bootimage.raw:x86;noemulation;4;0").get()));

    auto image = p.image();
    ASSERT_TRUE(image) << ::testing::PrintToString(p.messageIds());
    ASSERT_EQ(image->GetSessionCount(), 1);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    // A new disc has no earlier session, so the layout starts at block 0.
    EXPECT_EQ(session->GetStartBlock(), 0);
    auto tracks = vorx::query<vorx::ITrackList>(session.get(), vorx::kIdTrackList);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->GetTrackKind(0), vorx::kTrackMode1);

    const stdfs::path iso = dir.path / "project.iso";
    // The largest file alone has 300000 bytes, so an image that is not larger cannot hold the
    // tree.
    ASSERT_GT(projecttest::writeDisc(image.get(), iso), 300000u);
    int status = 0;
    const std::string vfy = tooltest::captureAll("isovfy " + tooltest::quote(iso), &status);
    EXPECT_EQ(tooltest::exitCode(status), 0) << vfy;
    // Checked besides the exit status, so that the tool has to state the result and not merely end
    // normally.
    EXPECT_NE(vfy.find("No errors found"), std::string::npos) << vfy;
    const std::string listing =
        tooltest::captureAll("isoinfo -l -J -i " + tooltest::quote(iso), &status);
    EXPECT_EQ(tooltest::exitCode(status), 0);
    for (const char* name :
         {"Long file name with spaces.text", "nothing here", "data.bin", "isolinux.cfg"}) {
        EXPECT_NE(listing.find(name), std::string::npos) << name << "\n" << listing;
    }
    const std::string volume = tooltest::captureAll("isoinfo -d -i " + tooltest::quote(iso));
    EXPECT_NE(volume.find("Volume id: TW_DATA"), std::string::npos) << volume;
    const std::string torito = tooltest::captureAll("xorriso -indev " + tooltest::quote(iso) +
                                                    " -report_el_torito plain 2>&1");
    // The spaces are part of the match: they are the columns of the report for the first boot
    // image, with platform, bootable flag and emulation.
    EXPECT_NE(torito.find("El Torito boot img :   1  BIOS  y   none"), std::string::npos) << torito;
    expectExtractedTree(iso, dir.path / "out", tree);
}

TEST(DataProjectImage, ContinuesTheLastSessionWithOldAndNewFiles) {
    if (!tooltest::haveTools({"isoinfo"})) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    tooltest::TempDir dir("dataproject");
    Project first;
    // "old.txt" is replaced by the second project, while "keep/kept.bin" is not mentioned there at
    // all. The two show how the sessions are merged.
    fillProject(first, dir.path / "one",
                {{"old.txt", "first session\n"}, {"keep/kept.bin", pattern(5000, 4)}});
    ASSERT_TRUE(first.data->AddFileSystem(text("Joliet").get()));
    auto firstImage = first.image();
    ASSERT_TRUE(firstImage);
    const stdfs::path disc = dir.path / "disc.iso";
    const uint64_t firstSize = projecttest::writeDisc(firstImage.get(), disc);

    // The disc's last session, read back from the written disc.
    auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(disc.string()));
    auto last = Ref<vorx::ISession>::adopt(vorx::createSession(stream.get(), 0, true));
    Project second;
    fillProject(second, dir.path / "two",
                {{"new.txt", "second session\n"}, {"old.txt", "replaced\n"}});
    ASSERT_TRUE(second.data->AddFileSystem(text("Joliet").get()));
    vorx::DiscImageTarget target;
    // The new session starts 150 blocks behind the end of the first, which leaves a gap between
    // them. The layout must use this address, because block numbers on the disc count from its
    // beginning and not from the session.
    target.startBlock = static_cast<int64_t>(firstSize / 2048) + 150;
    target.lastSession = last.get();
    target.closeDisc = false;
    auto image = second.image(target);
    ASSERT_TRUE(image) << ::testing::PrintToString(second.messageIds());
    // The image describes the whole disc: session 0 is the one already recorded and session 1 is
    // the one to write.
    ASSERT_EQ(image->GetSessionCount(), 2);
    auto earlier = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    auto next = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(1));
    EXPECT_TRUE(earlier->IsRecorded());
    EXPECT_FALSE(next->IsRecorded());
    EXPECT_EQ(next->GetStartBlock(), target.startBlock);
    EXPECT_FALSE(image->IsClosed());

    // Read before writeDisc opens the same path for the result. The bytes of the recorded session
    // are handed to it, since the image adds a session to them.
    const std::vector<char> firstBytes = tooltest::readFile<std::vector<char>>(disc);
    projecttest::writeDisc(image.get(), disc, firstBytes);
    // -T tells isoinfo at which block the session begins, so it reads the directories of the
    // second session and not those at the start of the file.
    const std::string at =
        " -T " + std::to_string(target.startBlock) + " -i " + tooltest::quote(disc);
    const std::string listing = tooltest::captureAll("isoinfo -f -J" + at);
    for (const char* path : {"/new.txt", "/old.txt", "/keep/kept.bin"}) {
        EXPECT_NE(listing.find(path), std::string::npos) << path << "\n" << listing;
    }
    // The name in both sessions must give the new contents, so the second project's file wins over
    // the recorded one.
    EXPECT_EQ(tooltest::captureAll("isoinfo -J -x '/new.txt;1'" + at), "second session\n");
    EXPECT_EQ(tooltest::captureAll("isoinfo -J -x '/old.txt;1'" + at), "replaced\n");
    // This file was added to the first project alone. Reading it from the new session shows that
    // its directory entry was carried over and points at the right data.
    EXPECT_TRUE(tooltest::captureAll("isoinfo -J -x '/keep/kept.bin;1'" + at) == pattern(5000, 4));
}

TEST(DataProjectImage, BadInputFailsWithAnEngineMessage) {
    tooltest::TempDir dir("dataproject");
    {
        SCOPED_TRACE("a source file that is gone");
        Project p;
        // Adding succeeds although there is no such file. The build is what looks at the source
        // and fails.
        ASSERT_TRUE(addLocalFile(p.root.get(), "gone.txt", dir.path / "no such file"));
        EXPECT_FALSE(p.image());
        EXPECT_EQ(p.messageIds(), std::vector<int32_t>{vorx::engine::kMessageFileError});
        // The error is reported in two places, the manager's messages and the last error of the
        // thread, and both have to agree.
        EXPECT_EQ(vorx::threadLastError(), vorx::engine::kMessageFileError);
    }
    {
        // Sources beside a readable file of the same folder, which the check looks at as one
        // listing: what each one leaves of the build.
        const stdfs::path folder = dir.path / "sources";
        stdfs::create_directories(folder / "a folder");
        tooltest::writeFile(folder / "kept.txt", "kept");
        tooltest::writeFile(folder / "removed later.txt", "gone soon");
        stdfs::create_symlink(folder / "kept.txt", folder / "link to kept");
        stdfs::create_symlink(folder / "nowhere", folder / "dangling link");
        struct Case {
            const char* name;
            bool builds;
        };
        const Case cases[] = {{"link to kept", true},
                              {"dangling link", false},
                              {"a folder", false},
                              {"removed later.txt", false},
                              {"never there.txt", false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Project p;
            // The source under test stands between two good ones, so a bad entry must be found in
            // the middle, and good neighbours must not hide it.
            ASSERT_TRUE(addLocalFile(p.root.get(), "kept.txt", folder / "kept.txt"));
            ASSERT_TRUE(addLocalFile(p.root.get(), "other", folder / c.name));
            ASSERT_TRUE(addLocalFile(p.root.get(), "kept again.txt", folder / "kept.txt"));
            // Removed after it was added, so the node was made with the size of a real file and
            // the file is gone by the time of the build. In the other cases nothing refers to it.
            stdfs::remove(folder / "removed later.txt");
            EXPECT_EQ(static_cast<bool>(p.image()), c.builds);
            // A failed build leaves exactly one message and a good one leaves none, so repeated
            // reports also fail the test.
            EXPECT_EQ(p.messageIds(), c.builds
                                          ? std::vector<int32_t>{}
                                          : std::vector<int32_t>{vorx::engine::kMessageFileError});
            // Put back for the next round, where the node for this name needs an existing file to
            // measure.
            tooltest::writeFile(folder / "removed later.txt", "back");
        }
    }
    {
        SCOPED_TRACE("an image larger than its target");
        Project p;
        // The data alone takes 400 blocks, more than the capacity of 300 set below, whatever the
        // file system adds. With 1000 blocks the same project fits, so the refusal leaves it
        // usable.
        fillProject(p, dir.path / "big", {{"big.bin", pattern(400 * 2048, 5)}});
        vorx::DiscImageTarget target;
        target.capacityBlocks = 300;
        EXPECT_FALSE(p.image(target));
        EXPECT_EQ(p.messageIds(), std::vector<int32_t>{vorx::engine::kMessageCapacityExceeded});
        target.capacityBlocks = 1000;
        EXPECT_TRUE(p.image(target));
    }
    {
        SCOPED_TRACE("unknown file system, boot type and a continuation without a file system");
        Project p;
        EXPECT_FALSE(p.data->AddFileSystem(text("FAT32").get()));
        // A refused name must leave nothing behind in the list.
        EXPECT_EQ(p.data->GetFilesystemCount(), 0);
        auto boot = vorx::query<vorx::IElToritoComponent>(
            static_cast<vorx::IDataProject*>(p.project.get()), vorx::kIdElToritoComponent);
        // One fault in each: an unknown emulation, a missing last field, an unknown platform, a
        // missing "bootimage." prefix, and a load size of 70000, which is more than the 65535 that
        // the catalog's 16-bit field holds.
        for (const char* type : {"bootimage.raw:x86;floppy;1;0", "bootimage.raw:x86;noemulation;4",
                                 "bootimage.raw:arm;noemulation;4;0", "raw:x86;noemulation;4;0",
                                 "bootimage.raw:x86;noemulation;70000;0"}) {
            EXPECT_FALSE(boot->SetBootImageType(text(type).get())) << type;
        }
        // 64 zero blocks reach past block 16, where the volume descriptors of an ISO 9660 disc
        // begin, so the session is readable but has no file system to continue.
        const std::vector<char> zeros(64 * 2048, 0);
        auto blank = Ref<vorx::IReadStream>::adopt(
            p.manager->CreateMemoryStream(zeros.data(), zeros.size(), nullptr));
        auto last = Ref<vorx::ISession>::adopt(vorx::createSession(blank.get(), 0, true));
        vorx::DiscImageTarget target;
        target.startBlock = 100;
        target.lastSession = last.get();
        EXPECT_FALSE(p.image(target));
    }
}

TEST(DataProjectImage, FilesInsideAnImageAreReadThroughTheManager) {
    if (!tooltest::haveTools({"genisoimage", "isoinfo"})) {
        GTEST_SKIP() << "genisoimage or isoinfo is not installed";
    }
    tooltest::TempDir dir("dataproject");
    const std::string inner = pattern(5000, 6);
    stdfs::create_directories(dir.path / "src" / "DIR");
    tooltest::writeFile(dir.path / "src" / "DIR" / "A.TXT", inner);
    ASSERT_EQ(tooltest::run("genisoimage -quiet -J -o " + tooltest::quote(dir.path / "in.iso") +
                            " " + tooltest::quote(dir.path / "src")),
              0);
    auto manager = Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    auto project = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    const std::u16string image = vorx::engine::fileLocatorOf((dir.path / "in.iso").string());
    struct Entry {
        const char* name;
        std::u16string locator;
    };
    // The locator is nested: the outer part names the image file, and the part after '#' names a
    // path in the Joliet tree inside it. The second entry differs by a path that does not exist
    // there.
    const Entry entries[] = {{"copied.txt", u"embobj:" + image + u"#fs@0:/joliet/DIR/A.TXT"},
                             {"gone.txt", u"embobj:" + image + u"#fs@0:/joliet/DIR/NONE.TXT"}};
    for (const Entry& e : entries) {
        auto source = Ref<vorx::IString>::adopt(
            vorx::makeWideText(e.locator.c_str(), static_cast<int32_t>(e.locator.size())));
        // Both entries get the same size, and the missing one is accepted as well. Its absence
        // comes out when the project is built.
        ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
            root->AddFile(text(e.name).get(), text(e.name).get(), source.get(), inner.size())));
    }
    // The missing one fails the build with its message; without it the build reads the other.
    vorx::setThreadLastError(0, nullptr);
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({})));
    EXPECT_EQ(vorx::threadLastError(), vorx::engine::kMessageFileError);
    auto gone = Ref<vorx::IDataNode>::adopt(root->FindChild(text("gone.txt").get()));
    // The same project is built again after the failure, with no other change to its tree.
    ASSERT_TRUE(root->RemoveChild(gone.get()));
    project->AddFileSystem(text("Joliet").get());
    auto built = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(built);
    projecttest::writeDisc(built.get(), dir.path / "out.iso");
    EXPECT_TRUE(tooltest::captureAll("isoinfo -J -x '/copied.txt;1' -i " +
                                     tooltest::quote(dir.path / "out.iso")) == inner);
}

TEST(DataProjectFileSystems, NamesGiveTheVolumeFlags) {
    using vorx::engine::fileSystemFlagsOf;
    struct Case {
        std::vector<std::u16string> names;
        int32_t discType;
        int32_t flags;
    };
    // The rows show how names combine. Two ISO levels leave the lower one, two UDF revisions leave
    // the higher one, and case does not matter. "joliet" alone also brings the flag 0x1. A plain
    // "UDF" depends on the disc type: 0x80 for type 0, 0x800 for type 15. A disc type of -1 goes
    // with rows whose names settle the flags by themselves.
    const Case cases[] = {
        {{u"ISO9660-Level 1", u"ISO9660-Level 2", u"Joliet"}, -1, 0x1 | 0x8},
        {{u"UDF 1.50"}, -1, 0x100},
        {{u"joliet"}, -1, 0x1 | 0x8},
        {{u"UDF"}, 0, 0x80},
        {{u"UDF"}, 15, 0x800},                                    // a Blu-ray type
        {{}, 0, 0x2 | 0x8},                                       // nothing named: what a CD suits
        {{u"DiscTypeAppropriate.Primary"}, 5, 0x2 | 0x8 | 0x80},  // a DVD type
        {{u"DiscTypeAppropriate.Secondary"}, 5, 0x2 | 0x8},
        {{u"UDF 1.02", u"UDF 2.50", u"Romeo"}, -1, 0x4 | 0x800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileSystemFlagsOf(c.names, c.discType), c.flags)
            << ::testing::PrintToString(c.names.size()) << " names, type " << c.discType;
    }
}

// Counts the calls of each kind, so a test can tell that a change was reported and how often.
// Setting allowChanges to false makes it refuse changes.
class CountingListener final
    : public vorx::CInterface_Impl<vorx::IDataComponentListener, vorx::kIdDataComponentListener> {
public:
    void OnAttach(vorx::IInterface*) override { ++attached; }
    void OnDetach(vorx::IInterface*) override { ++detached; }
    void OnNodeAdded(int32_t, vorx::IDataNode*) override { ++added; }
    // The answer decides whether the change goes ahead: on false, SetName fails and leaves the
    // name alone.
    bool CanChange(int32_t, vorx::IDataNode*) override { return allowChanges; }
    void OnNodeInserted(int32_t, vorx::IDataNode*) override {}
    void OnNodeChanged(int32_t, vorx::IDataNode*) override { ++changed; }
    void OnNodeRemoved(int32_t, int32_t, vorx::IDataNode*) override { ++removed; }

    int attached = 0, detached = 0, added = 0, changed = 0, removed = 0;
    bool allowChanges = true;
};

TEST(DataProjectTree, NamesAreUniqueAndListenersHearOfChanges) {
    Project p;
    auto listener = Ref<CountingListener>::adopt(new CountingListener);
    ASSERT_TRUE(p.data->AddListener(listener.get()));
    EXPECT_EQ(listener->attached, 1);
    auto docs = addFolder(p.root.get(), "docs");
    ASSERT_TRUE(docs);
    // A second "docs" and an empty name are both refused. Neither may reach the listener, which is
    // why the count of added nodes below is two: the folder and the file.
    EXPECT_FALSE(addFolder(p.root.get(), "docs"));
    EXPECT_FALSE(addFolder(p.root.get(), ""));
    auto memory = Ref<vorx::IReadStream>::adopt(p.manager->CreatePaddingStream(10, nullptr));
    auto file = Ref<vorx::IDataNode>::adopt(docs->AddStreamFile(text("a.txt").get(), memory.get()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetType(), vorx::kDataFile);
    EXPECT_FALSE(vorx::query<vorx::IDataDirectory>(file.get(), vorx::kIdDataDirectory));
    // The folder's size is that of the file inside it, the 10 bytes of the padding stream.
    EXPECT_EQ(docs->GetSize(), 10u);
    auto parent = Ref<vorx::IDataDirectory>::adopt(file->GetParent());
    EXPECT_EQ(parent.get(), docs.get());
    // The root has no parent and gives null, which is also how code walking upwards can tell that
    // it has arrived.
    EXPECT_FALSE(Ref<vorx::IDataDirectory>::adopt(p.root->GetParent()));
    EXPECT_EQ(listener->added, 2);

    listener->allowChanges = false;
    // The listener refuses, so the name stays and no change is reported. The count of one after
    // the second attempt confirms that the refused one was not counted.
    EXPECT_FALSE(file->SetName(text("b.txt").get()));
    listener->allowChanges = true;
    EXPECT_TRUE(file->SetName(text("b.txt").get()));
    EXPECT_EQ(listener->changed, 1);
    auto found = Ref<vorx::IDataNode>::adopt(docs->FindChild(text("b.txt").get()));
    EXPECT_EQ(found.get(), file.get());
    // The original name stays the one the file was added with, whatever names follow.
    const auto nameOf = [](vorx::IString* name) {
        // The getters hand over a reference that the caller must release, so the Ref adopts it. A
        // null string or null text is read as an empty name.
        const Ref<vorx::IString> held = Ref<vorx::IString>::adopt(name);
        return std::u16string(held && held->GetWideText() ? held->GetWideText() : u"");
    };
    EXPECT_EQ(nameOf(file->GetOriginalName()), u"a.txt");
    EXPECT_TRUE(file->SetName(text("c.txt").get()));
    EXPECT_EQ(nameOf(file->GetName()), u"c.txt");
    EXPECT_EQ(nameOf(file->GetOriginalName()), u"a.txt");
    EXPECT_TRUE(file->SetName(text("b.txt").get()));

    // Enumeration covers direct children only. The root holds just the folder, so the filter for
    // files finds nothing although "docs" has a file. The mask 7 lets the folder through and gives
    // one.
    auto children = Ref<vorx::IEnum>::adopt(p.root->EnumerateChildren(vorx::kEnumDataFiles));
    EXPECT_EQ(children->GetCount(), 0);
    children = Ref<vorx::IEnum>::adopt(p.root->EnumerateChildren(7));
    EXPECT_EQ(children->GetCount(), 1);

    EXPECT_FALSE(p.root->RemoveChild(file.get()));  // not a child of the root
    EXPECT_TRUE(docs->RemoveChild(file.get()));
    EXPECT_EQ(listener->removed, 1);
    // The test's own reference keeps the removed file alive, but it must no longer name the folder
    // as its parent.
    EXPECT_FALSE(Ref<vorx::IDataDirectory>::adopt(file->GetParent()));
    EXPECT_TRUE(p.data->RemoveListener(listener.get()));
    EXPECT_EQ(listener->detached, 1);
}

TEST(DataProjectEntryPoint, MakesProjectsForTheProjectManager) {
    // Has to come before the lookup: the creation function is fetched by its exported name after
    // the engine is installed.
    vorx::engine::install();
    using Create = bool (*)(int32_t, vorx::IInterface**);
    // The name lookup loses the function's type, so it is cast back to the signature above. The
    // compiler cannot check this match, and a change of the exported function has to be repeated
    // here.
    auto create = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_Project_CreateDataProject"));
    ASSERT_TRUE(create);
    vorx::IInterface* out = nullptr;
    VORX_Project_SetManager(nullptr);
    // Without a manager no project can be made: the call returns false and leaves the output null.
    EXPECT_FALSE(create(vorx::kIdDataProject, &out));
    EXPECT_EQ(out, nullptr);
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    VORX_Project_SetManager(manager.get());
    // Each of the three ids yields a project, and whichever interface was asked for, the object
    // must also answer for the data component.
    for (int32_t id : {vorx::kIdDataProject, vorx::kIdProject, vorx::kIdDiscImageSource}) {
        ASSERT_TRUE(create(id, &out)) << id;
        auto project = Ref<vorx::IInterface>::adopt(out);
        EXPECT_TRUE(vorx::query<vorx::IDataComponent>(project.get(), vorx::kIdDataComponent));
    }
    // An id that a data project does not serve is refused even with a manager set, so this failure
    // comes from the id.
    EXPECT_FALSE(create(vorx::kIdDiscImageCreator, &out));
    // The setting is global. It is cleared while the manager still exists, so later tests do not
    // find a manager left over from this one.
    VORX_Project_SetManager(nullptr);
}

}  // namespace
