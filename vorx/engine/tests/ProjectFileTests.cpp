// Data projects through the serializer: a folder's tree written to an ISO file that the disc
// tools accept, and project files that load with the same tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using projecttest::utf8Text;
using vorx::Ref;
using namespace vorx::engine;

// The length is passed along with the text, so the locator does not have to be measured again from
// its terminator.
Ref<vorx::IString> locator(const stdfs::path& path) {
    const std::u16string l = fileLocatorOf(path.string());
    return Ref<vorx::IString>::adopt(vorx::makeWideText(l.c_str(), static_cast<int32_t>(l.size())));
}

// Adds the folder's entries to directory, folders first, each level in name order.
void addFolder(vorx::IDataDirectory* directory, const stdfs::path& folder) {
    // Nested folders are handled by recursion, and the source files must already have their final
    // content because file sizes are taken here.
    std::vector<stdfs::path> entries;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    // directory_iterator gives entries in no fixed order; sorting the paths makes the tree the
    // same on each run and file system.
    std::sort(entries.begin(), entries.end());
    for (const stdfs::path& path : entries) {
        // The name is decoded as UTF-8, so the bytes C3 A9 become the one code unit U+00E9 instead
        // of two characters.
        const auto name = utf8Text(path.filename().string());
        if (stdfs::is_directory(path)) {
            const auto sub = Ref<vorx::IDataDirectory>::adopt(
                directory->CreateDirectory(name.get(), name.get(), locator(path).get()));
            // A fatal assertion returns only from the current call. After a failure in a nested
            // folder the caller's loop goes on with its next entry, though the test is already
            // marked as failed.
            ASSERT_TRUE(sub) << path;
            addFolder(sub.get(), path);
        } else {
            ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(directory->AddFile(
                name.get(), name.get(), locator(path).get(), stdfs::file_size(path))))
                << path;
        }
    }
}

// Makes test content whose bytes depend on both position and seed. The i / 2048 term is needed
// because 2048 * 29 is a multiple of 256: without it each 2048-byte block would be equal and
// swapped blocks would go unnoticed. With seed 1, byte 0 is 11 and byte 2048 is 12. The term wraps
// too, so blocks 256 apart are equal again.
std::string pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 29 + static_cast<size_t>(seed) * 11 + i / 2048) & 0xFF);
    }
    return bytes;
}

std::string wide(vorx::IString* s) {
    const auto held = Ref<vorx::IString>::adopt(s);
    return held ? vanto::String(held->GetWideText()).toStdString() : std::string("<none>");
}

// One line per node: path, type, original name, source, size and modification time.
void describe(vorx::IDataDirectory* directory, const std::string& prefix,
              std::vector<std::string>& lines) {
    // The three flags are combined so that imported nodes are listed beside folders and files; a
    // kind left out here would drop out of the comparison unnoticed.
    const auto children = Ref<vorx::IEnum>::adopt(directory->EnumerateChildren(
        vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported));
    while (children->HasMore()) {
        // The id handed to Next has to name the same interface as the static_cast, since the cast
        // itself checks nothing.
        const auto node = Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        // The first prefix is empty, so a file in the root is listed as "/readme.txt". The root
        // itself gets no line.
        const std::string path = prefix + "/" + wide(node->GetName());
        lines.push_back(path + " " + std::to_string(node->GetType()) + " " +
                        wide(node->GetOriginalName()) + " " + wide(node->GetSourceText()) + " " +
                        std::to_string(node->GetSize()) + " " +
                        std::to_string(node->GetTime(vorx::kDateModified).utcTime));
        // The query doubles as the test for a folder: a node that does not answer it ends the
        // recursion. A folder's own line comes before those of its children, so the order of the
        // lines is compared as well.
        if (const auto sub =
                vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            describe(sub.get(), path, lines);
        }
    }
}

// Serializer and project are made from the same manager, whose recording sink is where errors()
// looks for failures. The members are declared in the order they are created, so destruction runs
// backwards and lets go of the root directory first and the manager last.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = Ref<vorx::IManager>::adopt(vorx::createManager());
        serializer_ = Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(manager_.get()));
        project_ = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager_.get()));
        root_ = Ref<vorx::IDataDirectory>::adopt(project_->GetRootDirectory());
    }
    Ref<vorx::IString> url(const stdfs::path& path) {
        return Ref<vorx::IString>::adopt(
            vorx::makeNarrowText(("file://" + path.string()).c_str(), -1));
    }
    Ref<vorx::IFileFormat> format(const char* identifier) {
        return Ref<vorx::IFileFormat>::adopt(serializer_->FindFileFormat(text(identifier).get()));
    }
    // Going through IDataProject fixes which base the IInterface pointer is taken from.
    vorx::IInterface* projectObject() { return static_cast<vorx::IDataProject*>(project_.get()); }
    // Keeps the ids of zero or below in the order they were reported and drops positive ones. The
    // sink collects until it is cleared, so a test that checks several failures clears it between
    // them.
    std::vector<int32_t> errors() const {
        std::vector<int32_t> ids;
        for (const auto& m : vorx::recordingSinkOf(manager_.get())->messages()) {
            if (m.id <= 0) {
                ids.push_back(m.id);
            }
        }
        return ids;
    }
    // Builds the tree of the test folder with Joliet, UDF and an isolinux boot entry.
    void makeBootableProject(const stdfs::path& source) {
        // The sizes cover different block endings: nothing at all, a few bytes, exactly one
        // 2048-byte block, and 5000 bytes, which fill two blocks and leave 904 for a third. The
        // names add spaces, length and non-ASCII letters.
        const std::map<std::string, std::string> files = {
            {"readme.txt", "a small text\n"},
            {"empty.dat", ""},
            {"docs/A long name with spaces.text", pattern(5000, 1)},
            {"docs/deeper/data.bin", pattern(700000, 2)},
            {"docs/deeper/\xC3\xA9t\xC3\xA9.txt", pattern(2048, 3)},
            {"isolinux/isolinux.cfg", "default linux\n"},
        };
        for (const auto& [relative, bytes] : files) {
            stdfs::create_directories((source / relative).parent_path());
            tooltest::writeFile(source / relative, bytes);
        }
        // An empty folder has to be made on its own, as the loop above creates only the parents of
        // files.
        stdfs::create_directories(source / "nothing here");
        addFolder(root_.get(), source);
        ASSERT_TRUE(project_->SetLabel(text("TW_IMAGE").get()));
        for (const char* fs : {"ISO9660-Level 2", "Joliet", "UDF 1.02"}) {
            ASSERT_TRUE(project_->AddFileSystem(text(fs).get())) << fs;
        }
        ASSERT_TRUE(project_->SetBootImage(locator(kIsolinux).get()));
        // The ISO test later expects xorriso to list this entry as a BIOS image with emulation
        // "none".
        ASSERT_TRUE(project_->SetBootImageType(text("bootimage.raw:x86;noemulation;4;0").get()));
    }

    static inline const stdfs::path kIsolinux = "/usr/lib/ISOLINUX/isolinux.bin";
    Ref<vorx::IManager> manager_;
    Ref<vorx::IMultiUrlSerializer> serializer_;
    Ref<CDataProject_Impl> project_;
    Ref<vorx::IDataDirectory> root_;
};

// Each tool checks another side of the image: isovfy its structure, isoinfo the Joliet names,
// xorriso the boot entry, and 7z the file contents.
TEST_F(ProjectFileTest, AFolderWrittenToAnIsoFilePassesTheDiscTools) {
    if (!tooltest::haveTools({"isovfy", "isoinfo", "xorriso", "7z"}) || !stdfs::exists(kIsolinux)) {
        GTEST_SKIP() << "isovfy, isoinfo, xorriso, 7z or isolinux is not installed";
    }
    tooltest::TempDir dir("imagefile-project");
    makeBootableProject(dir.path / "src");
    const stdfs::path iso = dir.path / "project.iso";
    ASSERT_TRUE(serializer_->Save(projectObject(), url(iso).get(), format(kFormatIso).get(), 0))
        << ::testing::PrintToString(errors());
    int status = 0;
    // Exit code and message are both required, so a run that ends normally but lists problems
    // still fails.
    const std::string vfy = tooltest::captureAll("isovfy " + tooltest::quote(iso), &status);
    EXPECT_EQ(tooltest::exitCode(status), 0) << vfy;
    EXPECT_NE(vfy.find("No errors found"), std::string::npos) << vfy;
    // -J lists the Joliet tree, where the long name keeps its spaces and case. "nothing here"
    // shows that a folder without files is written too.
    const std::string listing =
        tooltest::captureAll("isoinfo -l -J -i " + tooltest::quote(iso), &status);
    EXPECT_EQ(tooltest::exitCode(status), 0);
    for (const char* name : {"A long name with spaces.text", "nothing here", "data.bin"}) {
        EXPECT_NE(listing.find(name), std::string::npos) << name << "\n" << listing;
    }
    const std::string torito = tooltest::captureAll("xorriso -indev " + tooltest::quote(iso) +
                                                    " -report_el_torito plain 2>&1");
    EXPECT_NE(torito.find("El Torito boot img :   1  BIOS  y   none"), std::string::npos) << torito;
    // 7z wants the output folder joined to -o without a space; -y answers its prompts, which would
    // otherwise stall the test.
    ASSERT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(dir.path / "out") + " " +
                            tooltest::quote(iso) + " >/dev/null"),
              0);
    // The walk goes over the source, so a file missing from the image fails, while extra entries
    // that 7z extracts do not matter.
    for (const auto& entry : stdfs::recursive_directory_iterator(dir.path / "src")) {
        if (entry.is_regular_file()) {
            const stdfs::path relative = stdfs::relative(entry.path(), dir.path / "src");
            // EXPECT_TRUE on the comparison keeps up to 700000 bytes of content out of a failure
            // message.
            EXPECT_TRUE(tooltest::readFile<std::string>(dir.path / "out" / relative) ==
                        tooltest::readFile<std::string>(entry.path()))
                << relative;
        }
    }
}

TEST_F(ProjectFileTest, ASavedProjectLoadsWithTheSameTree) {
    tooltest::TempDir dir("imagefile-project");
    makeBootableProject(dir.path / "src");
    const auto file = Ref<vorx::IDataNode>::adopt(root_->FindChild(text("readme.txt").get()));
    ASSERT_TRUE(file);
    // The new name and time differ from those of the source file, so after loading they can only
    // have come from the project file.
    ASSERT_TRUE(file->SetName(text("READ_ME.TXT").get()));
    // Of this time, describe compares the utcTime field.
    ASSERT_TRUE(file->SetTime(vorx::kDateModified,
                              vorx::SNodeTime{3600'000'000'000, 133'000'000'000'000'000}));
    project_->SetValue(1);
    ASSERT_TRUE(project_->SetSubType(text("project.subtype.pp.music").get()));
    project_->SetMultisessionValue(1);
    project_->SetSessionImported(true);
    const stdfs::path saved = dir.path / "my project.zubprj";
    // No format is given here or to Load below, so the serializer has to settle on the project
    // format itself.
    ASSERT_TRUE(serializer_->Save(projectObject(), url(saved).get(), nullptr, 0))
        << ::testing::PrintToString(errors());

    const auto loaded = Ref<vorx::IInterface>::adopt(
        serializer_->Load(url(saved).get(), vorx::kIdProject, nullptr, 0));
    ASSERT_TRUE(loaded) << ::testing::PrintToString(errors());
    // The implementation class is needed for getters such as label() and bootImage(). The pointer
    // is used without a reference of its own, so loaded must stay alive as long as back is used.
    CDataProject_Impl* back = CDataProject_Impl::from(loaded.get());
    ASSERT_NE(back, nullptr);
    std::vector<std::string> before;
    std::vector<std::string> after;
    describe(root_.get(), "", before);
    // The temporary reference lives until the end of the whole statement, which keeps the root
    // valid throughout describe.
    describe(Ref<vorx::IDataDirectory>::adopt(back->GetRootDirectory()).get(), "", after);
    EXPECT_EQ(after, before);
    // Two empty lists would also be equal. The source folder gives ten nodes: four folders and six
    // files.
    EXPECT_GT(before.size(), 8u);
    EXPECT_TRUE(back->label() == project_->label());
    EXPECT_TRUE(back->fileSystems() == project_->fileSystems());
    EXPECT_TRUE(back->bootImage() == project_->bootImage());
    EXPECT_TRUE(back->bootImageType() == project_->bootImageType());
    EXPECT_EQ(back->GetValue(), 1);
    EXPECT_TRUE(back->subType() == u"project.subtype.pp.music");
    const auto multisession = Ref<vorx::IInterface>::adopt(back->GetComponent("Multisession"));
    const auto part = vorx::query<vorx::IMultisessionComponent>(multisession.get(),
                                                                vorx::kIdMultisessionComponent);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetMultisessionValue(), 1);
    EXPECT_TRUE(part->HasImportedSession());
    // Covers saving and loading together, as the sink has not been cleared in between.
    EXPECT_TRUE(errors().empty());

    // The formats offered for a data project include the project file.
    const auto formats = Ref<vorx::IEnum>::adopt(serializer_->GetFileFormatsFor(projectObject()));
    std::vector<std::string> ids;
    while (formats->HasMore()) {
        const auto f = Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        // The text is copied into the vector before the temporary reference to it ends with the
        // statement.
        ids.push_back(Ref<vorx::IString>::adopt(f->GetIdentifier())->GetText());
    }
    // Comparing vectors checks the order of the offered formats as well as their presence.
    EXPECT_EQ(ids, (std::vector<std::string>{kFormatIso, kFormatCueBin, kFormatOwnImage,
                                             kFormatProject}));
}

TEST_F(ProjectFileTest, ProjectFilesThatCannotBeKeptOrReadFailClearly) {
    tooltest::TempDir dir("imagefile-project");
    tooltest::writeFile(dir.path / "a.txt", "text");
    addFolder(root_.get(), dir.path);
    const stdfs::path good = dir.path / "good.zubprj";
    // The intact copy is saved first, because the project can no longer be saved once the memory
    // file has been added below. The damaged cases are cut from its bytes.
    ASSERT_TRUE(serializer_->Save(projectObject(), url(good).get(), nullptr, 0));
    const std::string bytes = tooltest::readFile<std::string>(good);

    // A file over the program's memory cannot be kept: nothing is written.
    const auto stream = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream("abc", 3));
    ASSERT_TRUE(
        Ref<vorx::IDataNode>::adopt(root_->AddStreamFile(text("mem.txt").get(), stream.get())));
    EXPECT_FALSE(
        serializer_->Save(projectObject(), url(dir.path / "mem.zubprj").get(), nullptr, 0));
    EXPECT_FALSE(stdfs::exists(dir.path / "mem.zubprj"));
    // Comparing the whole list demands exactly one error, so a second message for the same failure
    // would be noticed.
    EXPECT_EQ(errors(), std::vector<int32_t>{-57});
    vorx::recordingSinkOf(manager_.get())->clear();

    struct Case {
        const char* name;
        std::string content;
        int32_t error;
    };
    // The cut case loses its last 20 bytes and keeps its start, so it is recognised and fails
    // later with a different id. The last case replaces just the first 8 bytes, the length of
    // "ZUBDISC1", and leaves the rest in place.
    const std::vector<Case> cases = {
        {"no project file", std::string(100, 'p'), -19},
        {"cut short", bytes.substr(0, bytes.size() - 20), -27},
        {"an image file", "ZUBDISC1" + bytes.substr(8), -19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tooltest::writeFile(dir.path / "bad.zubprj", c.content);
        // The format is named, so the choice of a format from the content plays no part in the
        // refusal.
        EXPECT_FALSE(Ref<vorx::IInterface>::adopt(
            serializer_->Load(url(dir.path / "bad.zubprj").get(), vorx::kIdProject,
                              format(kFormatProject).get(), 0)));
        EXPECT_EQ(errors(), std::vector<int32_t>{c.error});
        vorx::recordingSinkOf(manager_.get())->clear();
    }
}

}  // namespace

namespace {

// The program's named resources (its modules' projects) travel with the project file; a file
// written before any resource was set opens with none.
TEST_F(ProjectFileTest, NamedResourcesAreKeptInTheProjectFile) {
    tooltest::TempDir dir("imagefile-resources");
    const stdfs::path plain = dir.path / "plain.zubprj";
    // Saved before the first SetResource, so this copy holds no resources when it is loaded
    // further down.
    ASSERT_TRUE(serializer_->Save(projectObject(), url(plain).get(), nullptr, 0));

    const auto project = vorx::query<vorx::IProject>(projectObject(), vorx::kIdProject);
    ASSERT_TRUE(project);
    const std::vector<uint8_t> xml = {'<', 'a', '/', '>'};
    // 70000 is more than 65535, so a length kept in 16 bits would not survive the round trip.
    std::vector<uint8_t> zip(70000);
    for (size_t i = 0; i < zip.size(); ++i) {
        zip[i] = static_cast<uint8_t>(i * 7);
    }
    EXPECT_FALSE(project->SetResource(text("").get(), xml.data(), xml.size(), 0));
    // The same name is set twice with different bytes; loading must give the second value, which
    // shows that setting replaces and does not append.
    ASSERT_TRUE(project->SetResource(text("MOD_RESSOURCE_XML").get(), zip.data(), 3, 0));
    ASSERT_TRUE(project->SetResource(text("MOD_RESSOURCE_XML").get(), xml.data(), xml.size(), 0));
    ASSERT_TRUE(
        project->SetResource(text("MOD_RESSOURCE_ATTACHMENTS").get(), zip.data(), zip.size(), 0));
    const stdfs::path saved = dir.path / "with resources.zubprj";
    ASSERT_TRUE(serializer_->Save(projectObject(), url(saved).get(), nullptr, 0));

    const auto loaded = Ref<vorx::IInterface>::adopt(
        serializer_->Load(url(saved).get(), vorx::kIdProject, nullptr, 0));
    const auto back = vorx::query<vorx::IProject>(loaded.get(), vorx::kIdProject);
    ASSERT_TRUE(back) << ::testing::PrintToString(errors());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(back->GetResource(text("MOD_RESSOURCE_XML").get(), bytes));
    EXPECT_EQ(bytes, xml);
    // The vector still holds the XML bytes, so equality also shows that GetResource replaces the
    // earlier content.
    ASSERT_TRUE(back->GetResource(text("MOD_RESSOURCE_ATTACHMENTS").get(), bytes));
    EXPECT_EQ(bytes, zip);
    // Resource names are matched with regard to case.
    EXPECT_FALSE(back->GetResource(text("mod_ressource_xml").get(), bytes));

    const auto old = Ref<vorx::IInterface>::adopt(
        serializer_->Load(url(plain).get(), vorx::kIdProject, nullptr, 0));
    const auto oldProject = vorx::query<vorx::IProject>(old.get(), vorx::kIdProject);
    ASSERT_TRUE(oldProject);
    EXPECT_FALSE(oldProject->GetResource(text("MOD_RESSOURCE_XML").get(), bytes));

    // A resource cut short is reported, not read as a shorter one.
    const std::string whole = tooltest::readFile<std::string>(saved);
    std::string name;
    // The name is searched for as UTF-16 with the low byte first, so each ASCII letter is followed
    // by a zero byte: 'M' is 4D 00, and the 25 letters take 50 bytes.
    for (const char c : std::string("MOD_RESSOURCE_ATTACHMENTS")) {
        name += c;
        name += '\0';
    }
    const size_t at = whole.find(name);
    ASSERT_NE(at, std::string::npos);
    // The size field after the name claims more bytes than the chunk holds.
    std::string damaged = whole;
    // With the low byte first, 70000 is stored as 70 11 01 00. Setting the byte at offset 3 turns
    // that into 7F011170 hex, over two billion bytes.
    damaged[at + name.size() + 3] = '\x7f';
    tooltest::writeFile(dir.path / "damaged.zubprj", damaged);
    // Drops what the earlier calls may have reported, so the last check sees only messages from
    // this load.
    vorx::recordingSinkOf(manager_.get())->clear();
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(
        serializer_->Load(url(dir.path / "damaged.zubprj").get(), vorx::kIdProject, nullptr, 0)));
    EXPECT_FALSE(errors().empty());
}

}  // namespace
