// The file systems and boot entries the expert data disc can choose, written into an image and
// read back with the outside disc tools: Romeo names, every UDF revision of the choice and
// every El Torito emulation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/tests/ElToritoReport.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::reportFields;
using projecttest::text;
using projecttest::utf8Text;
using vorx::Ref;
using vorx::engine::CDataProject_Impl;

// The length is passed along in UTF-16 units, and the Ref adopts the new string, so it is released
// with the last Ref.
Ref<vorx::IString> wide(const std::u16string& value) {
    return Ref<vorx::IString>::adopt(
        vorx::makeWideText(value.c_str(), static_cast<int32_t>(value.size())));
}

// A data project over files of a temporary folder, written to "disc.iso" there.
class CChoiceProject {
public:
    // The project is cast to one named interface before the query, which asks that pointer for the
    // boot component. The names of file systems and the boot image can then be set through
    // separate interfaces of the same project.
    explicit CChoiceProject(const char* name)
        : dir(name),
          manager(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()))),
          data(Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())),
          boot(vorx::query<vorx::IElToritoComponent>(
              static_cast<vorx::IDataProject*>(project.get()), vorx::kIdElToritoComponent)) {}

    // Writes the bytes below "src" first, because file_size needs the finished file, and then adds
    // a node to the root that refers to it by locator. The ASSERT leaves this method, not the
    // calling test.
    void addFile(const std::string& name, const std::string& bytes) {
        const stdfs::path path = dir.path / "src" / name;
        stdfs::create_directories(path.parent_path());
        tooltest::writeFile(path, bytes);
        auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        auto n = utf8Text(name);
        const auto source = wide(vorx::engine::fileLocatorOf(path.string()));
        ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
            root->AddFile(n.get(), n.get(), source.get(), stdfs::file_size(path))))
            << name;
    }
    void useFileSystems(std::initializer_list<const char*> names) {
        // Clearing first makes the list the whole choice, whatever was named before.
        data->ClearFilesystems();
        for (const char* name : names) {
            ASSERT_TRUE(data->AddFileSystem(text(name).get())) << name;
        }
    }
    void bootFrom(const stdfs::path& image, const char* type) {
        ASSERT_TRUE(boot->SetBootImage(wide(vorx::engine::fileLocatorOf(image.string())).get()));
        ASSERT_TRUE(boot->SetBootImageType(text(type).get())) << type;
    }
    // The image written to disc.iso; its path.
    stdfs::path write() {
        // The method returns a value, so it cannot use ASSERT, which returns nothing. A failed
        // build is recorded by the EXPECT, the writing is skipped, and the path is still returned.
        auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
        EXPECT_TRUE(image);
        const stdfs::path iso = dir.path / "disc.iso";
        if (image) {
            EXPECT_GT(projecttest::writeDisc(image.get(), iso), 0u);
        }
        return iso;
    }

    // Declared first and so destroyed last: the folder outlives the project and the components
    // that refer to files in it.
    tooltest::TempDir dir;
    Ref<vorx::IManager> manager;
    Ref<CDataProject_Impl> project;
    Ref<vorx::IDataComponent> data;
    Ref<vorx::IElToritoComponent> boot;
};

TEST(DataFileSystemChoice, RomeoKeepsBlanksAndNamesOfUpTo128Characters) {
    if (!tooltest::haveTools({"isoinfo", "isovfy"})) {
        GTEST_SKIP() << "isoinfo or isovfy is not installed";
    }
    CChoiceProject p("romeo");
    const std::string fits =
        "Quarterly report of the northern region with all its figures, notes "
        "and the appendix about next year.txt";
    // The name has 104 characters: too long for Joliet's 64 but within Romeo's 128, so it must
    // come back whole.
    ASSERT_LE(fits.size(), 128u);
    const std::string tooLong(140, 'x');
    p.addFile(fits, "fits\n");
    p.addFile(tooLong + ".dat", "long\n");
    p.useFileSystems({"Romeo"});
    const stdfs::path iso = p.write();

    // Without a Joliet tree, isoinfo reads the names below from the primary volume, which is where
    // Romeo names have to stand.
    const std::string volume = tooltest::captureAll("isoinfo -d -i " + tooltest::quote(iso));
    EXPECT_NE(volume.find("NO Joliet present"), std::string::npos) << volume;
    const std::string listing = tooltest::captureAll("isoinfo -f -i " + tooltest::quote(iso));
    std::string upper = fits;
    for (char& c : upper) {
        // The names come back in upper case, so the expected one is folded too. The cast to
        // unsigned char matters because toupper is undefined for negative values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The newline in the search text ties the match to the end of the name, so a shortened name or
    // one with a version suffix such as ";1" does not pass.
    EXPECT_NE(listing.find("/" + upper + "\n"), std::string::npos) << listing;
    // The long name is cut to 128 characters, its extension kept.
    EXPECT_NE(listing.find("/" + std::string(124, 'X') + ".DAT\n"), std::string::npos) << listing;
    EXPECT_EQ(tooltest::captureAll("isoinfo -x " + tooltest::quote("/" + upper) + " -i " +
                                   tooltest::quote(iso)),
              "fits\n");
}

TEST(DataFileSystemChoice, EachUdfRevisionIsTheOneTheVolumeCarries) {
    if (!tooltest::haveTools({"udfinfo"})) {
        GTEST_SKIP() << "udfinfo (udftools) is not installed";
    }
    // A 2.60 volume can be read by a 2.50 reader: its read revision stays 2.50.
    struct Case {
        const char* name;
        const char* readRevision;
        const char* writeRevision;
    };
    for (const Case& c : {Case{"UDF 1.02", "1.02", "1.02"}, Case{"UDF 1.50", "1.50", "1.50"},
                          Case{"UDF 2.50", "2.50", "2.50"}, Case{"UDF 2.60", "2.50", "2.60"}}) {
        SCOPED_TRACE(c.name);
        CChoiceProject p("udf");
        p.addFile("Some file with a long name.txt", "udf data\n");
        p.useFileSystems({c.name});
        const stdfs::path iso = p.write();
        int status = 0;
        // The tool's error output is joined to the text so that a failed check can print it.
        const std::string info =
            tooltest::captureAll("udfinfo " + tooltest::quote(iso) + " 2>&1", &status);
        EXPECT_EQ(tooltest::exitCode(status), 0) << info;
        // The line breaks on both sides make this a match of one whole line, so the value has to
        // be exactly the expected revision.
        EXPECT_NE(info.find("\nudfrev=" + std::string(c.readRevision) + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("\nudfwriterev=" + std::string(c.writeRevision) + "\n"),
                  std::string::npos)
            << info;
        // One file was added, so a count of one also shows that nothing else in the image is
        // listed as a file.
        EXPECT_NE(info.find("\nnumfiles=1\n"), std::string::npos) << info;
    }
}

TEST(DataFileSystemChoice, EveryBootEmulationReachesTheBootCatalog) {
    if (!tooltest::haveTools({"xorriso"})) {
        GTEST_SKIP() << "xorriso is not installed";
    }
    struct Case {
        const char* type;
        std::size_t imageBytes;
        const char* emulation;
    };
    // The third field of the type is the load size, read back below as entry[6]: 4 for no
    // emulation and 1 for the others. The floppy images have the exact sizes of their formats, for
    // example 1440 * 1024 = 1474560 bytes for "144disk".
    const Case cases[] = {
        {"bootimage.raw:x86;noemulation;4;0", 2048, "none"},
        {"bootimage.raw:x86;120disk;1;0", 1228800, "fd1.2"},
        {"bootimage.raw:x86;144disk;1;0", 1474560, "fd1.4"},
        {"bootimage.raw:x86;288disk;1;0", 2949120, "fd2.8"},
        {"bootimage.raw:x86;harddisk;1;0", 512 * 1024, "hd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CChoiceProject p("boot");
        p.addFile("readme.txt", "boot disc\n");
        p.useFileSystems({"ISO9660-Level 1", "Joliet"});
        std::string image(c.imageBytes, '\0');
        // Bytes 510 and 511 hold the usual boot sector signature, 0x55 then 0xAA. The rest of the
        // image stays zero.
        image[510] = '\x55';
        image[511] = '\xAA';
        const stdfs::path bootImage = p.dir.path / "boot.img";
        tooltest::writeFile(bootImage, image);
        p.bootFrom(bootImage, c.type);
        const stdfs::path iso = p.write();
        const std::string torito = tooltest::captureAll("xorriso -indev " + tooltest::quote(iso) +
                                                        " -report_el_torito plain 2>&1");
        // Number, platform, bootable, emulation, load segment, partition type, load size.
        const std::vector<std::string> entry = reportFields(torito, "El Torito boot img :");
        // The checks below index up to entry[6], so fewer than seven fields must end the test
        // here.
        ASSERT_GE(entry.size(), 7u) << torito;
        EXPECT_EQ(entry[1], "BIOS");
        EXPECT_EQ(entry[2], "y");
        EXPECT_EQ(entry[3], c.emulation) << torito;
        // The std::string makes this a comparison of text. Two const char pointers would be
        // compared by address.
        EXPECT_EQ(entry[6], c.emulation == std::string("none") ? "4" : "1");
        // xorriso measures the image (in the tree under no name) up to the next item on the
        // disc: all of it is there, in 2048-byte blocks.
        const std::vector<std::string> blocks = reportFields(torito, "El Torito img blks :");
        ASSERT_EQ(blocks.size(), 2u) << torito;
        // Rounds up to whole blocks: 2048 bytes give 1, the 1.2 MB floppy gives 600 and the hard
        // disk image of 524288 bytes gives 256.
        EXPECT_EQ(blocks[1], std::to_string((c.imageBytes + 2047) / 2048));
    }
}

}  // namespace
