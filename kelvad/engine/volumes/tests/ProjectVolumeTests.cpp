/*
 * Tests a volume whose directory tree is backed by a data project, comparing the tree the volume
 * shows with the nodes the project holds. Most tests build a ProjectEngine, take a volume from its
 * filesystem, fill the tree by hand or with a directory populator, and then read it back through
 * both the volume and the project's component. The engine sets process-wide managers and its
 * destructor clears them, so engines live one at a time and outlive the volumes taken from them.
 * Small fakes of an image creator and its project replace the real ones where a volume is bound to
 * a disc image.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/engine/volumes/tests/TestEngine.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace stdfs = std::filesystem;
using namespace voltest;

namespace {

// A borrowed pointer, set and cleared by ProjectEngine, which owns the manager. It is global
// because testGetMan goes into the export table as a bare function pointer and has no other way to
// reach the engine.
vorx::IManager* g_manager = nullptr;
// Hands the caller a reference of its own: share takes one and detach leaves it to the caller to
// release. Returns null while no ProjectEngine exists.
vorx::IManager* testGetMan() {
    return g_manager ? Ref<vorx::IManager>::share(g_manager).detach() : nullptr;
}

// The engine with a test manager: real data projects, local files located by the test.
struct ProjectEngine {
    // The members are destroyed in reverse order, so the filesystem goes first and the manager
    // last, after the services offered through it.
    Ref<TestManager> manager = Ref<TestManager>::adopt(new TestManager);
    Ref<TestLocators> locators = Ref<TestLocators>::adopt(new TestLocators);
    Ref<TestStreamCreator> streams = Ref<TestStreamCreator>::adopt(new TestStreamCreator);
    // The entry points the filesystem may use. It has to be complete before the filesystem is
    // created from it.
    std::vector<vorx::ExportedName> table;
    Ref<vorx::IFilesystem> fs;

    // With withProjects false the table holds the manager entry alone, so the filesystem has no
    // way to create data projects and its volume calls return null.
    explicit ProjectEngine(bool withProjects = true) {
        vorx::engine::install();
        manager->offer(vorx::kIdLocatorService, locators.get());
        manager->offer(vorx::kIdReadStreamCreator, streams.get());
        g_manager = manager.get();
        VORX_Project_SetManager(manager.get());
        table.push_back({"VORX_GetMan", reinterpret_cast<vorx::EntryPoint>(&testGetMan)});
        if (withProjects) {
            // These entries are looked up in the real export list, so the volumes under test work
            // on real data projects while the manager stays the test's own.
            for (const char* name : {"VORX_Project_GetGlobalDiscImageCreatorFactory",
                                     "VORX_Project_CreateDataProject"}) {
                table.push_back({name, vorx::findExportedName(vorx::exportedNames(), name)});
            }
        }
        // Comes last because it needs the finished table, and the manager is already set by then.
        fs = Ref<vorx::IFilesystem>::adopt(CreateV2PFilesystem(table));
    }
    // The body runs before any member is released, so the globals stop pointing at the manager
    // while it still exists.
    ~ProjectEngine() {
        VORX_Project_SetManager(nullptr);
        g_manager = nullptr;
        // Resolves the entries from the full export list again, so that a later test does not
        // depend on the table of this engine, which may lack the project entries.
        volumes::resolveEngineEntries(vorx::exportedNames());
    }
    // The plain volume reference is a temporary that lasts until the end of the statement, so the
    // query takes its own reference before that one is dropped.
    Ref<vorx::IISOVolume> newVolume() {
        return vorx::query<vorx::IISOVolume>(
            Ref<vorx::IVolume>::adopt(fs->CreateVolume(nullptr)).get(), vorx::kIdISOVolume);
    }
};

// Returns an owned reference to the project behind the volume, or an empty one when the object has
// no IP2VLayer interface.
Ref<vorx::IInterface> projectOf(vorx::IInterface* volume) {
    const auto layer = vorx::query<IP2VLayer>(volume, kIdP2VLayer);
    return layer ? Ref<vorx::IInterface>::adopt(layer->GetProject()) : Ref<vorx::IInterface>();
}

// Goes from the volume to its project and on to the project's data component. The result is empty
// when the project is not a data project, which lets tests assert on it.
Ref<vorx::IDataComponent> componentOf(vorx::IInterface* volume) {
    const auto project =
        vorx::query<vorx::IDataProject>(projectOf(volume).get(), vorx::kIdDataProject);
    return project ? Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())
                   : Ref<vorx::IDataComponent>();
}

// "name size" lines of a data directory's tree, sorted; directories end in "/".
void dataListing(vorx::IDataDirectory* dir, const std::string& prefix,
                 std::vector<std::string>& lines) {
    auto children = Ref<vorx::IEnum>::adopt(dir->EnumerateChildren(7));
    // A missing enumerator counts as an empty directory, so the listing simply gets no lines from
    // it.
    while (children && children->HasMore()) {
        // The cast relies on the id passed to Next: the pointer that comes back is the interface
        // asked for. Adopting it takes over the reference.
        auto node = Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        const std::string name = prefix + utf8(Ref<vorx::IString>::adopt(node->GetName()).get());
        // Whether a node is a directory is decided by the interface it answers to. The recursion
        // passes the name with its slash as the new prefix, so a file two levels down reads
        // "docs/deep/notes.txt 1".
        if (auto sub = vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            lines.push_back(name + "/");
            dataListing(sub.get(), name + "/", lines);
        } else {
            lines.push_back(name + " " + std::to_string(node->GetSize()));
        }
    }
}

std::vector<std::string> dataListing(vorx::IDataComponent* component) {
    std::vector<std::string> lines;
    auto root = Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory());
    dataListing(root.get(), "", lines);
    // Sorting makes the expected lists independent of the order in which the project enumerates
    // its nodes.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The names keep the component's index order and are not sorted, so comparing the result also
// checks the order in which the file systems were added.
std::vector<std::string> fileSystemsOf(vorx::IDataComponent* component) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < component->GetFilesystemCount(); ++i) {
        names.push_back(utf8(Ref<vorx::IString>::adopt(component->GetFilesystem(i)).get()));
    }
    return names;
}

// A directory that exists as long as the object. Tests declare it before the engine, so the files
// are still there when the engine and its volumes are torn down.
struct TempFolder {
    stdfs::path path;
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string of its own.
        std::string pattern = (stdfs::temp_directory_path() / "twvolXXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        stdfs::remove_all(path, ignored);
    }
    // Creates the missing parent folders first, since opening a stream does not. An existing file
    // is overwritten, and the temporary stream closes at the end of its statement, so the content
    // is written out before the call returns.
    void file(const std::string& relative, const std::string& content) const {
        stdfs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << content;
    }
};

// Collects the command's standard output until it ends. The exit status is not reported, and a
// command that cannot be started gives an empty string, so callers judge by the text alone.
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

// Follows a folder from disk through the populator into the volume and its project, and then into
// an image whose content is read back with an outside tool.
TEST(ProjectVolume, PopulatedFolderFillsTheDataProjectAndIsWritten) {
    TempFolder t;
    t.file("readme.txt", "hello, disc");
    t.file("docs/manual.txt", std::string(5000, 'm'));
    t.file("docs/deep/notes.txt", "n");
    stdfs::create_directories(t.path / "src/empty");
    // Declared before the volume and the other references, so those are released before the
    // engine's destructor clears the manager.
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    ASSERT_TRUE(volume);
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    ASSERT_TRUE(root);
    const auto populator =
        Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
    ASSERT_TRUE(populator->Populate(text(t.path.string() + "/*").get(), root.get(), 0, nullptr,
                                    nullptr, true));

    const std::vector<std::string> tree{"docs/",           "docs/deep/", "docs/deep/notes.txt",
                                        "docs/manual.txt", "readme.txt", "src/",
                                        "src/empty/"};
    EXPECT_EQ(listing(root.get()), tree);
    // The total covers the whole subtree: 11 bytes of "hello, disc", 5000 of the manual and 1 of
    // the notes, 5012 in all. Directories add nothing.
    EXPECT_EQ(root->GetTotalSize(), 11u + 5000u + 1u);
    const auto component = componentOf(volume.get());
    ASSERT_TRUE(component);
    // The same tree must be in the project, now with sizes. The empty folder is there too, so
    // directories are nodes of their own and not merely parts of file paths.
    EXPECT_EQ(
        dataListing(component.get()),
        (std::vector<std::string>{"docs/", "docs/deep/", "docs/deep/notes.txt 1",
                                  "docs/manual.txt 5000", "readme.txt 11", "src/", "src/empty/"}));

    // Written by the engine, the image holds the same tree.
    const auto source = vorx::query<vorx::IDiscImageSource>(projectOf(volume.get()).get(),
                                                            vorx::kIdDiscImageSource);
    ASSERT_TRUE(source);
    // Has to come before SetFlags: while this is off, new flags do not reach the project's file
    // systems, and the image would not get the ones chosen below.
    vorx::query<IP2VLayer>(volume.get(), kIdP2VLayer)->SetApplyFileSystems(true);
    volume->SetFlags(kFsIsoLevel2 | kFsJoliet);
    const auto image = Ref<vorx::ISessionedDiscImage>::adopt(source->CreateDiscImage({}));
    ASSERT_TRUE(image);
    // The image lies beside the temporary folder and not in it, so the folder's destructor does
    // not delete it.
    const stdfs::path iso = t.path.string() + ".iso";
    projecttest::writeDisc(image.get(), iso);
    // The Joliet names, without their version numbers.
    const std::string listed = run("isoinfo -f -J -i '" + iso.string() + "' 2>&1 | sed 's/;1$//'");
    for (const char* path :
         {"/readme.txt", "/docs/manual.txt", "/docs/deep/notes.txt", "/src/empty"}) {
        // The newline in the search text makes the match stop at the end of a line, so
        // "/src/empty" is not satisfied by a longer name that begins the same way.
        EXPECT_NE(listed.find(std::string(path) + "\n"), std::string::npos) << path << "\n"
                                                                            << listed;
    }
    // After a failure the image stays on disk and can be examined.
    if (!HasFailure())
        stdfs::remove(iso);
}

TEST(ProjectVolume, TheEnginesPopulatorEntryMakesThePopulator) {
    ProjectEngine engine;
    const auto populator =
        Ref<vorx::IPopulateDirectory>::adopt(VORX_CreatePopulateDirectory(engine.manager.get()));
    ASSERT_TRUE(populator);
    // Both sides are compared as IInterface pointers, because the address of an object can differ
    // with the base class it is seen through.
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(populator->GetManager()).get(),
              static_cast<vorx::IInterface*>(engine.manager.get()));
    // Without a manager the entry returns null and makes no populator.
    EXPECT_FALSE(VORX_CreatePopulateDirectory(nullptr));
}

TEST(ProjectVolume, FileSystemFlagsBecomeProjectNames) {
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    ASSERT_TRUE(volume);
    const auto component = componentOf(volume.get());
    const auto layer = vorx::query<IP2VLayer>(volume.get(), kIdP2VLayer);
    struct Case {
        int32_t flags;
        std::vector<std::string> names;
        bool joliet;
    };
    // With both ISO level bits set, only "ISO9660-Level 1" is named, yet GetFlags must return both
    // bits unchanged. "UDF" is expected for 0x100 alone and also in the last case, which has
    // 0x800. Only the first case has a Joliet tree.
    const Case cases[] = {
        {kFsIsoLevel1 | kFsIsoLevel2 | kFsJoliet, {"Joliet", "ISO9660-Level 1"}, true},
        {0x100, {"UDF"}, false},
        {kFsRomeo | 0x800 | kFsDiscTypePrimary,
         {"Romeo", "UDF", "DiscTypeAppropriate.Primary"},
         false},
    };
    // Until the volume is told to, the project's file systems stay as they are.
    volume->SetFlags(kFsJoliet);
    EXPECT_TRUE(fileSystemsOf(component.get()).empty());
    layer->SetApplyFileSystems(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_TRUE(volume->SetFlags(c.flags));
        EXPECT_EQ(volume->GetFlags(), c.flags);
        // Each call replaces the names of the case before it: after the first case the list is
        // exactly "UDF", with no Joliet left over.
        EXPECT_EQ(fileSystemsOf(component.get()), c.names);
        EXPECT_EQ(volume->HasJolietTree(), c.joliet);
    }
    EXPECT_TRUE(volume->SetLabel(text("MYDISC").get()));
    EXPECT_EQ(utf8(Ref<vorx::IString>::adopt(volume->GetLabel()).get()), "MYDISC");
}

TEST(ProjectVolume, NodesCountEnumerateDateAndRemove) {
    TempFolder t;
    t.file("one.bin", "12345");
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    ASSERT_TRUE(volume);
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    {
        // An empty root: nothing to enumerate.
        auto all = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll));
        EXPECT_EQ(all->GetCount(), 0);
        EXPECT_FALSE(all->HasMore());
        // A filter the directory does not know gives null, unlike an empty directory, which gives
        // an enumerator with a count of 0.
        EXPECT_FALSE(Ref<vorx::IEnum>::adopt(root->Enumerate(4)));
        // The root is its own parent, so code that climbs the tree must stop by comparing nodes
        // and not by waiting for null.
        EXPECT_EQ(Ref<vorx::IDirectory>::adopt(root->GetParent()).get(), root.get());
    }
    const auto dir = Ref<vorx::IDirectory>::adopt(root->AddDirectory(text("dir").get()));
    ASSERT_TRUE(dir);
    auto locator = Ref<vorx::IReadStreamLocator>::adopt(engine.locators->CreateLocator(
        text("file://" + t.path.string() + "/one.bin").get(), nullptr, 1, 0, 0));
    // This stream comes from a locator and so names its source, which is what lets the file hand
    // out a locator again further down.
    auto source =
        Ref<vorx::IReadStream>::adopt(engine.locators->CreateFileSource(locator.get(), 0));
    const auto file = Ref<vorx::IFile>::adopt(dir->AddFile(text("one.bin").get(), source.get()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 5u);
    EXPECT_EQ(Ref<vorx::IDirectory>::adopt(file->GetParent()).get(), dir.get());
    // Only files can make a source locator. A directory does not answer to the interface at all.
    EXPECT_FALSE(
        vorx::query<vorx::IFilesystemObjectCreator>(dir.get(), vorx::kIdFilesystemObjectCreator));
    const auto fileLocator = Ref<vorx::IReadStreamLocator>::adopt(
        vorx::query<vorx::IFilesystemObjectCreator>(file.get(), vorx::kIdFilesystemObjectCreator)
            ->CreateSourceLocator());
    ASSERT_TRUE(fileLocator);
    EXPECT_EQ(utf8(Ref<vorx::IString>::adopt(fileLocator->GetSourceText()).get()),
              "file://" + t.path.string() + "/one.bin");
    // The file's bytes come through the manager's stream creator.
    auto stream = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
    ASSERT_TRUE(stream);
    char bytes[5] = {};
    EXPECT_TRUE(stream->ReadExact(bytes, 5));
    EXPECT_EQ(std::string(bytes, 5), "12345");

    // Dates: kinds 0 and 2 as they are, any other read as 1; only 0-2 can be set.
    EXPECT_TRUE(file->SetDate(1, 3600, 111));
    EXPECT_TRUE(file->SetDate(0, 0, 222));
    // No date of kind 5 exists, so the read falls back to kind 1 and returns 111, not the 222
    // stored for kind 0.
    EXPECT_EQ(file->GetDate(5).utcTime, 111u);
    EXPECT_EQ(file->GetDate(0).utcTime, 222u);
    // Setting has no such fallback. The refused 333 must not end up in kind 1, which still reads
    // 111 afterwards.
    EXPECT_FALSE(file->SetDate(5, 0, 333));
    EXPECT_EQ(file->GetDate(1).utcTime, 111u);
    EXPECT_EQ(root->GetTotalSize(), 5u);

    // A copy of a node shares its source; a stream that names none is kept as the data.
    const auto copy = Ref<vorx::IFile>::adopt(root->AddCopy(file.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSize(), 5u);
    auto plain = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream("xyz", 3));
    EXPECT_TRUE(Ref<vorx::IFile>::adopt(root->AddFile(text("plain.txt").get(), plain.get())));
    // Enumeration covers direct children only: the copy of one.bin and plain.txt make 2 files, and
    // the original inside "dir" is not counted.
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles))->GetCount(), 2);
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumDirectories))->GetCount(), 1);

    // Removing: a stranger changes nothing; a child leaves the project too.
    auto stranger = Ref<vorx::IDirectory>::adopt(dir->AddDirectory(text("x").get()));
    // The stranger is a child of "dir" and so a grandchild of the root. Remove accepts direct
    // children only, and the root keeps its 3 entries: "dir", one.bin and plain.txt.
    EXPECT_FALSE(root->Remove(stranger.get()));
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll))->GetCount(), 3);
    EXPECT_TRUE(root->Remove(dir.get()));
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll))->GetCount(), 2);
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumDirectories))->GetCount(), 0);
    // The whole subtree of "dir" is gone from the project. The "one.bin 5" that remains is the
    // copy in the root, which outlives the node it was copied from.
    EXPECT_EQ(dataListing(componentOf(volume.get()).get()),
              (std::vector<std::string>{"one.bin 5", "plain.txt 3"}));

    // Rebinding the project rebuilds the tree from the project's nodes.
    const auto layer = vorx::query<IP2VLayer>(volume.get(), kIdP2VLayer);
    // Holding the project here keeps it alive while the volume exchanges its binding for the same
    // object.
    const auto project = projectOf(volume.get());
    ASSERT_TRUE(layer->SetProject(project.get()));
    const auto rebuilt = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    // The old root is still referenced, so its address cannot have been reused, and a different
    // pointer really means a new node.
    EXPECT_NE(rebuilt.get(), root.get());
    EXPECT_EQ(listing(rebuilt.get()), (std::vector<std::string>{"one.bin", "plain.txt"}));
}

// The data nodes below dir whose stored name or original name is not the one they were added
// under (the last component of their source), as "path: name / original name" lines.
void misnamedNodes(vorx::IDataDirectory* dir, std::vector<std::string>& lines) {
    auto children = Ref<vorx::IEnum>::adopt(dir->EnumerateChildren(7));
    while (children && children->HasMore()) {
        auto node = Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        const std::string name = utf8(Ref<vorx::IString>::adopt(node->GetName()).get());
        const std::string original = utf8(Ref<vorx::IString>::adopt(node->GetOriginalName()).get());
        auto sub = vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory);
        const std::string source = utf8(Ref<vorx::IString>::adopt(node->GetSourceText()).get());
        const bool fromItsSource = sub || (source.size() > name.size() &&
                                           source.compare(source.size() - name.size() - 1,
                                                          std::string::npos, "/" + name) == 0);
        if (name != original || name.find('/') != std::string::npos || !fromItsSource) {
            lines.push_back(source + ": " + name + " / " + original);
        }
        if (sub) {
            // A directory's children are checked even when the directory itself was reported, so
            // one bad folder does not hide others below it.
            misnamedNodes(sub.get(), lines);
        }
    }
}

// The child of dir with that name, none when there is none.
Ref<vorx::INode> childNamed(vorx::IDirectory* dir, const std::string& name) {
    const auto all = Ref<vorx::IEnum>::adopt(dir->Enumerate(vorx::kEnumAll));
    while (all && all->HasMore()) {
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
        // The match is exact and case-sensitive, looks at direct children only and returns the
        // first hit.
        if (node && utf8(Ref<vorx::IString>::adopt(node->GetName()).get()) == name) {
            return node;
        }
    }
    return {};
}

// Answers the populator's replace questions, for a folder and for a file candidate apart, and
// records each as "existing <- candidate (existing|new file|new folder)".
class ReplaceAnswers final : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                                          vorx::kIdPopulateDirectoryFeedback> {
public:
    ReplaceAnswers(bool folders, bool files) : folders_(folders), files_(files) {}

    void OnPopulateStart() override {}
    void OnPopulateEnd() override {}
    bool OnFolder(vorx::IDirectory*) override { return true; }
    bool ConfirmReplace(vorx::INode* existing, vorx::INode* candidate) override {
        // The kind of the candidate picks the answer, not that of the existing node. A folder that
        // would replace the file "notes" is therefore answered with folders_.
        const bool folder =
            static_cast<bool>(vorx::query<vorx::IDirectory>(candidate, vorx::kIdDirectory));
        // Recorded before the cancel check, so the question that gets cancelled is in the list as
        // well. A candidate that is the existing node itself marks a merge into that folder.
        asked.push_back(utf8(Ref<vorx::IString>::adopt(existing->GetName()).get()) + " <- " +
                        utf8(Ref<vorx::IString>::adopt(candidate->GetName()).get()) +
                        (candidate == existing ? " (existing)"
                         : folder              ? " (new folder)"
                                               : " (new file)"));
        // The size already includes the current question, so it is at least 1 here and a cancelAt
        // of 0 never matches.
        if (cancelAt == static_cast<int>(asked.size())) {
            // The flag stays set, so IsCancelled reports the cancel from now on. The false
            // returned with it would otherwise look like a plain no.
            cancelled = true;
            return false;
        }
        return folder ? folders_ : files_;
    }
    bool IsCancelled() override { return cancelled; }
    bool IsFilteredOut(vorx::IString*) override { return false; }

    std::vector<std::string> asked;
    // The question (counted from 1) that is answered with Cancel; 0: none.
    int cancelAt = 0;
    bool cancelled = false;

private:
    bool folders_;
    bool files_;
};

// Adding into a project what it holds already: the project volume takes the second entry of a
// name, the feedback decides, and the project keeps one entry of each name, with its own name.
TEST(ProjectVolume, AddingWhatTheProjectHoldsAsksAndKeepsOneEntryOfEachName) {
    // The two folders cover the ways names can meet: file on file (a.txt), folder on folder
    // (photos), file on folder (sub2) and folder on file (notes), plus two.jpg as a newcomer
    // inside a merged folder.
    TempFolder before;
    before.file("a.txt", "old");
    before.file("photos/one.jpg", "old one");
    before.file("sub2/kept.txt", "kept");
    before.file("notes", "a file where the disk now has a folder");
    TempFolder now;
    now.file("a.txt", "new data!");
    now.file("photos/one.jpg", "one");
    now.file("photos/two.jpg", "two two");
    now.file("sub2", "a file where the project has a folder");
    now.file("notes/inner.txt", "inner");

    // The questions asked when merging is refused. "one.jpg" is missing because a folder that may
    // not be merged is not entered, so nothing inside it is compared.
    const std::vector<std::string> everyQuestion{
        "a.txt <- a.txt (new file)", "notes <- notes (new folder)", "photos <- photos (existing)",
        "sub2 <- sub2 (new file)"};
    struct Case {
        const char* what;
        bool feedback;
        bool folders;
        bool files;
        std::vector<std::string> asked;
        std::vector<std::string> tree;
    };
    // The sizes tell which entry won: a.txt has 3 bytes when the old one stays and 9 when it is
    // replaced, and photos/one.jpg has 7 or 3. With folders yes and files no, the file "notes"
    // gives way to a folder while the folder "sub2" stays, since the candidate's kind decides.
    const Case cases[] = {
        {"yes: folders merge, everything else replaces",
         true,
         true,
         true,
         {"a.txt <- a.txt (new file)", "notes <- notes (new folder)", "photos <- photos (existing)",
          "one.jpg <- one.jpg (new file)", "sub2 <- sub2 (new file)"},
         {"a.txt 9", "notes/", "notes/inner.txt 5", "photos/", "photos/one.jpg 3",
          "photos/two.jpg 7", "sub2 37"}},
        {"no: the project keeps what it had",
         true,
         false,
         false,
         everyQuestion,
         {"a.txt 3", "notes 38", "photos/", "photos/one.jpg 7", "sub2/", "sub2/kept.txt 4"}},
        // Only the new files come into the existing folder.
        {"folders yes, files no",
         true,
         true,
         false,
         {"a.txt <- a.txt (new file)", "notes <- notes (new folder)", "photos <- photos (existing)",
          "one.jpg <- one.jpg (new file)", "sub2 <- sub2 (new file)"},
         {"a.txt 3", "notes/", "notes/inner.txt 5", "photos/", "photos/one.jpg 7",
          "photos/two.jpg 7", "sub2/", "sub2/kept.txt 4"}},
        {"no feedback: folders merge, files replace",
         false,
         false,
         false,
         {},
         {"a.txt 9", "notes/", "notes/inner.txt 5", "photos/", "photos/one.jpg 3",
          "photos/two.jpg 7", "sub2 37"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and volume for each case, so that it starts from an empty project and not
        // from the result of the case before.
        ProjectEngine engine;
        const auto volume = engine.newVolume();
        ASSERT_TRUE(volume);
        const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        const auto populator =
            Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
        ASSERT_TRUE(populator->Populate(text(before.path.string() + "/*").get(), root.get(), 0,
                                        nullptr, nullptr, true));
        // Kept from before the second run, so that the node can be compared by identity after the
        // merge.
        const Ref<vorx::INode> photos = childNamed(root.get(), "photos");
        // Made even for the case without feedback. It is not passed on there, so its empty list
        // matches the expected one.
        auto answers = Ref<ReplaceAnswers>::adopt(new ReplaceAnswers(c.folders, c.files));
        EXPECT_TRUE(populator->Populate(text(now.path.string() + "/*").get(), root.get(), 0,
                                        c.feedback ? answers.get() : nullptr, nullptr, true));
        std::vector<std::string> asked = c.asked;
        // Both lists are sorted because the order of the questions follows the order in which the
        // disk returns its entries.
        std::sort(asked.begin(), asked.end());
        std::sort(answers->asked.begin(), answers->asked.end());
        EXPECT_EQ(answers->asked, asked);
        // The project holds each name once, under that name (no entry waits any more), and
        // the volume shows the same tree.
        EXPECT_EQ(dataListing(componentOf(volume.get()).get()), c.tree);
        std::vector<std::string> misnamed;
        misnamedNodes(
            Ref<vorx::IDataDirectory>::adopt(componentOf(volume.get())->GetRootDirectory()).get(),
            misnamed);
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(misnamed.empty()) << misnamed.front();
        std::vector<std::string> shown;
        for (const std::string& line : c.tree) {
            // Cuts the size off: "a.txt 9" becomes "a.txt". A directory line has no space, so find
            // returns npos and the whole line is kept. This works because no name in these trees
            // contains a space.
            shown.push_back(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(listing(root.get()), shown);
        // A merge fills the folder the project had.
        if (c.folders || !c.feedback) {
            // Identity shows that the new files went into the existing node and that it was not
            // swapped for another folder of the same name.
            EXPECT_EQ(childNamed(root.get(), "photos").get(), photos.get());
        }
    }
}

// A cancel in the replace question ends the walk: nothing after it is asked or added.
TEST(ProjectVolume, ACancelInTheReplaceQuestionEndsTheWalk) {
    TempFolder t;
    t.file("first/a.txt", "a");
    // The cancel has to work with either value of Populate's last argument.
    for (const bool progress : {true, false}) {
        SCOPED_TRACE(progress ? "with progress" : "without progress");
        ProjectEngine engine;
        const auto volume = engine.newVolume();
        const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        const auto populator =
            Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
        ASSERT_TRUE(populator->Populate(text(t.path.string() + "/*").get(), root.get(), 0, nullptr,
                                        nullptr, true));
        // Created after the first run, so these names are new to the project. "first" is then the
        // only name on both sides and leads to the only question.
        for (const char* name : {"b.txt", "c.txt", "d.txt"}) {
            t.file(name, "later");
        }
        t.file("second/e.txt", "later");
        auto answers = Ref<ReplaceAnswers>::adopt(new ReplaceAnswers(true, true));
        answers->cancelAt = 1;
        EXPECT_FALSE(populator->Populate(text(t.path.string() + "/*").get(), root.get(), 0,
                                         answers.get(), nullptr, progress));
        EXPECT_EQ(answers->asked, (std::vector<std::string>{"first <- first (existing)"}));
        // What the folder's search found before the question is added, nothing after it, and
        // no folder is entered.
        std::vector<std::string> expected{"first/", "first/a.txt"};
        // The standard leaves the order of directory entries open, so the expected tree is worked
        // out by walking the same folder up to "first". If the disk returns c.txt, first, b.txt,
        // then c.txt is expected and b.txt is not.
        for (const auto& item : stdfs::directory_iterator(t.path)) {
            const std::string name = item.path().filename().string();
            if (name == "first") {
                break;
            }
            // If "second" comes before "first" it is expected as an empty folder: the cancel comes
            // before any folder is entered, so e.txt is not added.
            expected.push_back(item.is_directory() ? name + "/" : name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(root.get()), expected);
        // Both passes share the temporary folder, so the later entries are removed again and the
        // next pass starts with "first" alone.
        stdfs::remove_all(t.path / "second");
        for (const char* name : {"b.txt", "c.txt", "d.txt"}) {
            stdfs::remove(t.path / name);
        }
    }
}

TEST(ProjectVolume, NoVolumeWithoutAnEngineThatMakesProjects) {
    ProjectEngine engine(false);
    EXPECT_FALSE(Ref<vorx::IVolume>::adopt(engine.fs->CreateVolume(nullptr)));
    EXPECT_FALSE(Ref<vorx::IVolume>::adopt(engine.fs->CreateSessionVolume(nullptr, nullptr)));
    // An unbound project volume has no tree.
    auto volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
    // Without a bound project the calls fail with null or false, so callers have to check the
    // results.
    EXPECT_FALSE(Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory()));
    EXPECT_FALSE(volume->SetLabel(text("x").get()));
    EXPECT_FALSE(volume->Build(0));
    EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(volume->GetImageStream()));
}

// A disc-image project of one source file, as an image creator shows it.
class FakeImageComponent final
    : public vorx::CInterface_Impl<vorx::IDiscImageComponent, vorx::kIdDiscImageComponent> {
public:
    explicit FakeImageComponent(std::string source) : source_(std::move(source)) {}
    // Both setters refuse, since the source is fixed when the component is made.
    bool SetSourceFile(vorx::IString*) override { return false; }
    bool SetSourceStream(vorx::IReadStream*) override { return false; }
    vorx::IString* GetSourceText() override { return text(source_).detach(); }

private:
    std::string source_;
};

// Offers just what a volume needs to find the source file of a disc-image project: its kind and
// the "DiscImage" component. Any other component name gives null.
class FakeImageProject final : public vorx::CInterface_Impl<vorx::IProject, vorx::kIdProject> {
public:
    explicit FakeImageProject(std::string source)
        : component_(Ref<FakeImageComponent>::adopt(new FakeImageComponent(std::move(source)))) {}
    vorx::IInterface* GetComponent(const char* name) override {
        return std::string(name) == "DiscImage"
                   ? Ref<vorx::IInterface>::share(component_.get()).detach()
                   : nullptr;
    }
    vorx::IFinalizePolicy* GetFinalizePolicy() override { return nullptr; }
    vorx::IFinalizeSetting* GetFinalizeSetting() override { return nullptr; }
    int32_t GetProjectKind() override { return vorx::kProjectDiscImage; }

private:
    Ref<FakeImageComponent> component_;
};

// An image creator with fixed answers that makes no image itself. A stream the volume returns
// while bound to it must therefore come from the project's source file.
class FakeCreator final
    : public vorx::CInterface_Impl<vorx::IDiscImageCreator, vorx::kIdDiscImageCreator> {
public:
    explicit FakeCreator(vorx::IInterface* project)
        : project_(Ref<vorx::IInterface>::share(project)) {}
    bool IsCompatible(vorx::IInterface* project) override {
        return static_cast<bool>(vorx::query<vorx::IProject>(project, vorx::kIdProject));
    }
    bool SetProject(vorx::IInterface* project) override {
        project_ = Ref<vorx::IInterface>::share(project);
        return true;
    }
    // Detaches a copy of the reference, so the caller gets one of its own and the creator keeps
    // the project.
    vorx::IInterface* GetProject() override { return Ref<vorx::IInterface>(project_).detach(); }
    // Agrees with the 2 sectors below at 2048 bytes each. It has nothing to do with the real file
    // size, so a volume that reports 4096 must have asked the creator.
    int64_t GetEstimatedSize() override { return 4096; }
    int64_t GetSizeSectors() override { return 2; }
    int64_t ConvertBlocksToBytes(int64_t blocks) override { return blocks * 2048; }
    bool CanWriteOnto(vorx::IInterface*) override { return true; }
    vorx::IMediumRequirements* GetRequirements() override { return nullptr; }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }

private:
    Ref<vorx::IInterface> project_;
};

TEST(ProjectVolume, SourceImageStreamSkipsTheLeadInAndRefusesShorterImages) {
    TempFolder t;
    ProjectEngine engine;
    struct Case {
        const char* what;
        uint64_t blocks;
        bool stream;
    };
    // The cases sit around the limit of 150 blocks: 149 is refused, 150 gives a stream of size 0,
    // and 200 gives 50 * 2048 = 102400 bytes.
    const Case cases[] = {
        {"149 blocks", 149, false},
        {"150 blocks", 150, true},
        {"200 blocks", 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(c.blocks * 2048, '\0');
        for (uint64_t b = 0; b < c.blocks; ++b) {
            // The first byte of each block holds the block's number. There are at most 200 blocks,
            // so the numbers stay distinct in one byte and the first byte read tells where the
            // stream starts.
            bytes[b * 2048] = static_cast<char>(b);
        }
        // Every case overwrites the same file, so its length is that of the current case.
        t.file("image.iso", bytes);
        auto project = Ref<FakeImageProject>::adopt(
            new FakeImageProject("file://" + (t.path / "image.iso").string()));
        auto creator = Ref<FakeCreator>::adopt(new FakeCreator(project.get()));
        auto volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
        ASSERT_TRUE(volume->SetImageCreator(creator.get()));
        EXPECT_EQ(volume->EstimateSize(0, 0), 4096u);
        ASSERT_TRUE(volume->Build(0));
        // Sets the thread's error beforehand, so that the code checked below must come from
        // GetImageStream and not from an earlier call.
        SetLastErrorForThread(-1, nullptr);
        auto stream = Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
        EXPECT_EQ(static_cast<bool>(stream), c.stream);
        if (stream) {
            EXPECT_EQ(stream->GetSize(), (c.blocks - 150) * 2048);
            char first = 0;
            // An image of exactly 150 blocks has a stream but nothing in it to read.
            if (c.blocks > 150) {
                ASSERT_TRUE(stream->ReadExact(&first, 1));
                // Both sides go through the same conversion to char, so they compare equal even
                // where char is signed and 150 becomes negative.
                EXPECT_EQ(first, static_cast<char>(150));
            }
        } else {
            EXPECT_EQ(GetLastErrorForThread(), kErrorSourceImageTooShort);
        }
        EXPECT_TRUE(volume->Reset());
        // After Reset the volume gives no stream any more, even for the images long enough to have
        // had one.
        EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(volume->GetImageStream()));
    }
}

}  // namespace
