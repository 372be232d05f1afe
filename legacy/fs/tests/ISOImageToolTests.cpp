// Images of folder trees built by the isoharness code, checked with the outside tools: isovfy,
// isoinfo listings of both trees, xorriso's view of the tree, and byte-identical extraction with
// 7z and xorriso.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"
#include "vorx/NameConverter.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

using namespace tooltest;

void writeRandom(const stdfs::path& p, uint64_t size, uint32_t seed) {
    stdfs::create_directories(p.parent_path());
    // The generator is seeded by the caller, so a file has the same bytes in every run.
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data) {
        c = static_cast<char>(random());
    }
    std::ofstream(p, std::ios::binary) << data;
}

std::string toUtf8(const std::u16string& wide) {
    return vanto::String(wide.data(), static_cast<int32_t>(wide.size())).toStdString();
}

// isoinfo prints Joliet names in ISO 8859-1 with '_' for every UTF-16 unit beyond it.
std::string asIsoinfoShowsIt(const std::u16string& wide) {
    std::u16string shown;
    for (char16_t c : wide) {
        // Units below 0x100 stay as they are. A character outside the basic plane is two units and
        // becomes two underscores, so the emoji name is listed as "smile__.txt".
        shown += c < 0x100 ? c : u'_';
    }
    return toUtf8(shown);
}

std::string latin1ToUtf8(const std::string& text) {
    std::u16string wide;
    // ISO 8859-1 bytes equal the first 256 code points, so widening is enough. The loop variable
    // must be unsigned: a signed 0xE9 would become 0xFFE9.
    for (unsigned char c : text) {
        wide += static_cast<char16_t>(c);
    }
    return toUtf8(wide);
}

std::string withoutVersion(const std::string& name) {
    // Only a final ";1" is cut, and a name that consists of nothing else is left whole.
    return name.size() > 2 && name.compare(name.size() - 2, 2, ";1") == 0
               ? name.substr(0, name.size() - 2)
               : name;
}

// The test tree: deep nesting, long names, names beyond ASCII, hundreds of names that are
// equal in 8.3 form, empty files and folders, and files around the sector size.
void makeTree(const stdfs::path& root) {
    // Every file gets its own seed, so two files of the same size normally differ and a mix-up of
    // their data shows in the byte comparison.
    uint32_t seed = 1;
    stdfs::path deep = root;
    // With the root as the first level, the eighth folder is on the ninth, deeper than the eight
    // levels of plain ISO 9660.
    for (int i = 1; i <= 8; ++i) {
        deep /= "level" + std::to_string(i);
    }
    writeRandom(deep / "bottom.txt", 100, seed++);
    // This name has 112 characters and the folder below 110, so both must be shortened to fit the
    // ISO identifiers checked later.
    writeRandom(root / ("a_long_file_name_" + std::string(90, 'n') + ".data"), 300, seed++);
    writeRandom(root / std::string(110, 'L') / "inside.txt", 10, seed++);
    // The second name is split into two literals because a hex escape takes every hex digit that
    // follows, and the "be" of "ber" would be read as part of it. The last entry contains a slash
    // and so puts a file into a folder with a non-ASCII name.
    for (const char* name : {"\xC3\xA9t\xC3\xA9.txt",
                             "\xC3\xBC"
                             "ber.doc",
                             "\xE6\x97\xA5\xE6\x9C\xAC.txt", "smile\xF0\x9F\x98\x80.txt",
                             "\xE6\x97\xA5\xE6\x9C\xAC/na\xC3\xAFve.txt"}) {
        writeRandom(root / name, 40, seed++);
    }
    for (int i = 0; i < 300; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "collision_name_%03d.txt", i);
        // All 300 names share their first 15 characters, so cutting them to eight gives the same
        // text each time and the converter has to tell them apart. Sizes run from 0 to 6 bytes,
        // which mixes empty files in.
        writeRandom(root / "same83" / name, static_cast<uint64_t>(i % 7), seed++);
    }
    stdfs::create_directories(root / "empty" / "inner");
    // The sizes sit on both sides of one 2048-byte sector; the largest needs 1537 sectors, the
    // last of them holding 5 bytes.
    for (uint64_t size : {0ull, 1ull, 2047ull, 2048ull, 2049ull, 3ull * 1024 * 1024 + 5}) {
        writeRandom(root / "sizes" / ("size" + std::to_string(size) + ".bin"), size, seed++);
    }
}

// What the image must hold for one source entry, as each tree names it.
struct Entry {
    stdfs::path source;
    bool directory = false;
    uint64_t size = 0;
    std::string isoPath;         // ISO identifiers, files with their version
    std::string jolietPath;      // UTF-8, without version
    // Kept apart from jolietPath because the listing loses characters: it can be compared with
    // isoinfo's output but not with extracted names.
    std::string jolietAsListed;  // as isoinfo prints it, without version
};

// Walks the source in the order the harness adds it and names every entry with a fresh
// converter per folder, as the directory records are named.
void expectEntries(const stdfs::path& folder, const Entry& parent, vorx::INameConverterFactory* iso,
                   vorx::INameConverterFactory* joliet, vorx::IManager* engine,
                   std::vector<Entry>& out) {
    std::vector<stdfs::path> children;
    for (const auto& e : stdfs::directory_iterator(folder)) {
        children.push_back(e.path());
    }
    // Directory iteration has no defined order, and the name given to a colliding entry can depend
    // on the names converted before it, so the children are sorted first.
    std::sort(children.begin(), children.end(), [](const stdfs::path& a, const stdfs::path& b) {
        return a.filename() < b.filename();
    });
    auto isoNames = Ref<vorx::INameConverter>::adopt(iso->CreateNameConverter());
    auto jolietNames =
        Ref<vorx::INameConverter>::adopt(joliet ? joliet->CreateNameConverter() : nullptr);
    // Collects this folder's entries first, so that they all go into out before any entry of a
    // subfolder.
    std::vector<Entry> here;
    for (const stdfs::path& child : children) {
        Entry e;
        e.source = child;
        e.directory = stdfs::is_directory(child);
        e.size = e.directory ? 0 : stdfs::file_size(child);
        const std::u16string wide = isoharness::Utf8ToUtf16(child.filename().string());
        auto name = Ref<vorx::IString>::adopt(engine->CreateString(wide.c_str(), -1));
        const int32_t kind = e.directory ? vorx::kNameDirectory : vorx::kNameFile;
        const void* key = &out + out.size() + here.size() + 1;  // any distinct identity
        auto isoName = Ref<vorx::IString>::adopt(isoNames->GetNameString(key, name.get(), kind));
        e.isoPath = parent.isoPath + "/" + isoName->GetText();
        if (jolietNames) {
            auto j = Ref<vorx::IString>::adopt(jolietNames->GetNameString(key, name.get(), kind));
            const std::u16string id = j->GetWideText();
            e.jolietPath = parent.jolietPath + "/" + withoutVersion(toUtf8(id));
            e.jolietAsListed = parent.jolietAsListed + "/" + withoutVersion(asIsoinfoShowsIt(id));
        }
        here.push_back(e);
    }
    // The loop runs over here and not over out, because the recursion appends to out and may move
    // its elements, which would leave the parent reference dangling.
    for (const Entry& e : here) {
        out.push_back(e);
        if (e.directory) {
            expectEntries(e.source, e, iso, joliet, engine, out);
        }
    }
}

// "path<TAB>size" for files, "path/" for folders.
std::string key(const std::string& path, bool directory, uint64_t size) {
    // A folder's size is left out: the listing gives the length of its directory extent, for which
    // the source tree has no counterpart.
    return directory ? path + "/" : path + "\t" + std::to_string(size);
}

// Entries of `isoinfo -l` output in the form of key(); names pass through rename.
template <typename Rename>
std::set<std::string> parseIsoinfo(const std::string& listing, Rename rename) {
    std::set<std::string> out;
    std::istringstream in(listing);
    std::string line;
    std::string folder;
    while (std::getline(in, line)) {
        if (line.rfind("Directory listing of ", 0) == 0) {
            // The heading text is 21 characters long. Taking off the final slash turns the root
            // "/" into an empty string and "/A/" into "/A", so joining with "/" and a name gives
            // the same form as the expected paths.
            folder = line.substr(21);
            folder.pop_back();  // its trailing "/"
            continue;
        }
        // Entry lines start with a mode string, and their name follows the bracketed extent field.
        // Lines that do not have both are skipped.
        const size_t bracket = line.find("]  ");
        if (line.empty() || (line[0] != 'd' && line[0] != '-') || bracket == std::string::npos) {
            continue;
        }
        std::string name = line.substr(bracket + 3);
        // Takes off one trailing space at most, which the listing puts after a name.
        if (!name.empty() && name.back() == ' ') {
            name.pop_back();
        }
        if (name == "." || name == "..") {
            continue;
        }
        std::istringstream fields(line);
        std::string skip, size;
        // The size is the fifth column, after the mode, link count, owner and group.
        for (int i = 0; i < 4; ++i) {
            fields >> skip;
        }
        fields >> size;
        const bool directory = line[0] == 'd';
        out.insert(
            key(rename(folder) + "/" + rename(name), directory, directory ? 0 : std::stoull(size)));
    }
    return out;
}

// Relative paths ("/a/b") of an extracted tree, folders with a trailing "/".
std::set<std::string> listTree(const stdfs::path& root) {
    std::set<std::string> out;
    for (const auto& e : stdfs::recursive_directory_iterator(root)) {
        // The leading slash gives the same form as the expected paths, which start from an empty
        // parent path.
        const std::string rel = "/" + stdfs::relative(e.path(), root).string();
        out.insert(e.is_directory() ? rel + "/" : rel);
    }
    return out;
}

// One image configuration. The level goes to the harness and also picks the factory for the
// expected names, so both sides must support it; the name becomes the suffix of the test's name.
struct ImageCase {
    const char* name;
    bool joliet;
    int level;
};

class ISOImageToolTest : public ::testing::TestWithParam<ImageCase> {};

// The harness program writes the image, while the expected names come from running the converter
// factories in this process over the same source. Each tool's view is then compared with them as a
// set, so neither a missing nor an extra entry passes.
TEST_P(ISOImageToolTest, OutsideToolsSeeTheTreeThatWasAdded) {
    const ImageCase& c = GetParam();
    TempDir tmp;
    const stdfs::path src = tmp.path / "src";
    makeTree(src);
    const stdfs::path image = tmp.path / "out.iso";
    std::string command = quote(ISOHARNESS_PATH) + (c.joliet ? " --joliet" : "") + " --level " +
                          std::to_string(c.level) + " --label TREE " + quote(src) + " " +
                          quote(image);
    // Starts at a failing value, so a status that is never filled in cannot pass for success.
    int status = -1;
    const std::string log = captureAll(command, &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("building: 100%"), std::string::npos) << log;

    auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    // Used here only as a source of converter factories; no volume is created from it.
    auto fileSystem = Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), 0));
    auto iso = Ref<vorx::INameConverterFactory>::adopt(
        c.level == 2 ? fileSystem->CreateLevel2Factory() : fileSystem->CreateLevel1Factory());
    auto joliet = Ref<vorx::INameConverterFactory>::adopt(
        c.joliet ? fileSystem->CreateJolietFactory() : nullptr);
    std::vector<Entry> entries;
    // The empty parent has empty paths, so entries at the top become "/name".
    expectEntries(src, Entry{}, iso.get(), joliet.get(), engine.get(), entries);

    std::set<std::string> isoKeys, jolietKeys, jolietListed, visible;
    std::map<std::string, stdfs::path> sourceOf;  // extracted path -> source file
    for (const Entry& e : entries) {
        isoKeys.insert(key(e.isoPath, e.directory, e.size));
        jolietKeys.insert(key(e.jolietPath, e.directory, e.size));
        jolietListed.insert(key(e.jolietAsListed, e.directory, e.size));
        // Extraction shows one tree: the Joliet names when the image has them, otherwise the ISO
        // names, in both cases without the version.
        const std::string path = c.joliet ? e.jolietPath : withoutVersion(e.isoPath);
        visible.insert(e.directory ? path + "/" : path);
        if (!e.directory) {
            sourceOf[path] = e.source;
        }
        // Every ISO identifier is made of d-characters within the level's lengths.
        const std::string id = e.isoPath.substr(e.isoPath.rfind('/') + 1);
        const std::string bare = withoutVersion(id);
        // For level 1 the part before the dot may have 8 characters and the dot with the extension
        // 4: in an identifier such as ABCDEFGH.TXT, dot is 8 and 12 - 8 is 4. A file without a dot
        // leaves npos here and fails the first check, so files need one.
        const size_t dot = bare.find('.');
        for (char ch : bare) {
            EXPECT_TRUE(fs::iso::IsDCharacter(ch) || ch == '.') << id;
        }
        if (c.level == 1) {
            EXPECT_LE(e.directory ? bare.size() : dot, 8u) << id;
            EXPECT_TRUE(e.directory || bare.size() - dot <= 4) << id;
        } else {
            // The limit of 31 counts the dot but not the version, which was removed above.
            EXPECT_LE(bare.size(), 31u) << id;
        }
    }
    EXPECT_EQ(isoKeys.size(), entries.size()) << "identifiers must be unique within a folder";

    const std::string verify = captureAll("isovfy " + quote(image));
    // The verdict is taken from isovfy's text, which is also printed when the check fails.
    EXPECT_NE(verify.find("No errors found"), std::string::npos) << verify;

    const std::string isoListing = capture("isoinfo -l -i " + quote(image));
    // The names pass through unchanged, because isoKeys holds the identifiers with their versions,
    // just as the ISO tree lists them.
    EXPECT_EQ(parseIsoinfo(isoListing, [](const std::string& s) { return s; }), isoKeys);
    if (c.joliet) {
        // The Joliet listing arrives in ISO 8859-1 with versions, so each name is converted and
        // cut before it is compared with the expected listing form.
        const std::string listing = capture("isoinfo -J -l -i " + quote(image));
        EXPECT_EQ(
            parseIsoinfo(listing,
                         [](const std::string& s) { return withoutVersion(latin1ToUtf8(s)); }),
            jolietListed);
    }

    // xorriso names the Joliet tree when there is one, else the ISO tree without versions.
    std::set<std::string> found;
    std::istringstream xorrisoFind(
        capture("xorriso -indev " + quote(image) + " -find / 2>/dev/null"));
    for (std::string line; std::getline(xorrisoFind, line);) {
        // Paths are printed between single quotes; other lines are ignored. The root is left out
        // because the expected entries begin below it.
        if (line.size() > 2 && line.front() == '\'' && line.back() == '\'' && line != "'/'") {
            found.insert(line.substr(1, line.size() - 2));
        }
    }
    // The search output does not mark folders, so the trailing slash that marks them in visible
    // has to go before the comparison.
    std::set<std::string> visibleWithoutSlash;
    for (const std::string& p : visible) {
        visibleWithoutSlash.insert(p.back() == '/' ? p.substr(0, p.size() - 1) : p);
    }
    EXPECT_EQ(found, visibleWithoutSlash);

    struct Extractor {
        const char* name;
        std::string command;
        bool needsJoliet;
    };
    const stdfs::path x7 = tmp.path / "x7", xo = tmp.path / "xo";
    const Extractor extractors[] = {
        {"7z", "7z x -y -o" + quote(x7) + " " + quote(image), true},
        {"xorriso", "xorriso -osirrox on -indev " + quote(image) + " -extract / " + quote(xo),
         false},
    };
    for (const Extractor& x : extractors) {
        if (x.needsJoliet && !c.joliet) {
            continue;
        }
        ASSERT_EQ(run(x.command), 0) << x.name;
        const stdfs::path root = x.name == std::string("7z") ? x7 : xo;
        // Compares names and kinds of all entries, empty folders included, before the contents of
        // the files are read.
        EXPECT_EQ(listTree(root), visible) << x.name;
        for (const auto& [path, source] : sourceOf) {
            // The leading slash must go: joining with an absolute path would drop root and point
            // at the top of the host's file system.
            const stdfs::path extracted = root / path.substr(1);
            ASSERT_TRUE(stdfs::exists(extracted)) << x.name << " " << path;
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files in full
            // on a difference.
            EXPECT_TRUE(readFile<std::string>(extracted) == readFile<std::string>(source))
                << x.name << " " << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, ISOImageToolTest,
                         ::testing::Values(ImageCase{"Level1", false, 1},
                                           ImageCase{"Level1Joliet", true, 1},
                                           ImageCase{"Level2Joliet", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sparse file of size bytes whose last byte is 'Z'; false when the disk cannot hold it.
bool makeSparse(const stdfs::path& p, uint64_t size) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    // Writing one byte at the last offset sets the length, and everything before it reads as zeros
    // without taking up space. The size must be at least 1, since 0 - 1 would wrap. A refusal by
    // the file system shows as a result other than 1.
    const bool ok = ::pwrite(fd, "Z", 1, static_cast<off_t>(size - 1)) == 1;
    ::close(fd);
    return ok;
}

TEST(ISOHarnessTest, AnswersItsExitCodes) {
    TempDir tmp;
    const stdfs::path src = tmp.path / "src";
    writeRandom(src / "a.txt", 10, 1);
    const stdfs::path tooLarge = tmp.path / "large";
    stdfs::create_directories(tooLarge / "sub");
    ASSERT_TRUE(makeSparse(tooLarge / "sub" / "huge.bin", 0x100000001ull));
    const std::string out = quote(tmp.path / "out.iso");
    // The message only has to occur somewhere in the output, and an empty one always does. Code 1
    // stands for bad arguments, 2 for a build that was refused and 3 for an image that could not
    // be written.
    struct Case {
        const char* name;
        std::string arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"ok", "--joliet --level 2 --label X " + quote(src) + " " + out, 0, ""},
        {"no arguments", "", 1, "usage"},
        {"one argument", quote(src), 1, "usage"},
        {"bad level", "--level 3 " + quote(src) + " " + out, 1, "--level"},
        {"level without value", quote(src) + " " + out + " --level", 1, "needs a value"},
        {"unknown option", "--rock " + quote(src) + " " + out, 1, "unknown option"},
        {"source is no folder", quote(src / "a.txt") + " " + out, 1, "not a folder"},
        {"output folder missing", quote(src) + " " + quote(tmp.path / "none" / "x.iso"), 3,
         "write failed"},
        // The failure names the file and says why; a bridge fails alike, before its data.
        {"file beyond 4 GiB", quote(tooLarge) + " " + out, 2,
         "\"sub/huge.bin\" is 4 GiB or larger: ISO 9660 cannot hold files of 4 GiB or more"},
        {"file beyond 4 GiB in a bridge", "--joliet --udf 2.01 " + quote(tooLarge) + " " + out, 2,
         "UDF-only"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string log = captureAll(quote(ISOHARNESS_PATH) + " " + c.arguments, &status);
        EXPECT_EQ(status, c.code) << c.name << "\n" << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << "\n" << log;
        // No case may end in the fallback text, so a failure has to come with a reason.
        EXPECT_EQ(log.find("reported no message"), std::string::npos) << c.name << "\n" << log;
    }
}

// A link to a folder is not followed (a loop back up the tree would never end, and a second
// path to a folder would add it twice); a link to a file is read as that file.
TEST(ISOHarnessTest, DoesNotFollowLinksToFolders) {
    TempDir tmp;
    const stdfs::path src = tmp.path / "src";
    writeFile(src / "a" / "f.txt", "file bytes");
    // The target is relative to the link's own folder, so "up" leads back to src and closes the
    // loop.
    stdfs::create_directory_symlink("..", src / "a" / "up");
    stdfs::create_directory_symlink(src / "a", src / "again");
    stdfs::create_symlink("f.txt", src / "a" / "link.txt");
    // The target does not exist, so this link is neither a file nor a folder; it must be left out
    // without failing the run.
    stdfs::create_symlink("nowhere", src / "dangling");
    const stdfs::path image = tmp.path / "out.iso";
    int status = -1;
    // The time limit turns an endless walk into a failed status instead of a test that hangs.
    const std::string log = captureAll(
        "timeout 60 " + quote(ISOHARNESS_PATH) + " --joliet " + quote(src) + " " + quote(image),
        &status);
    ASSERT_EQ(status, 0) << log;
    // The ten bytes are counted twice, once for f.txt and once for link.txt. The only folder is
    // "a"; the root is not counted.
    EXPECT_NE(log.find("added 2 files (20 bytes) in 1 folders"), std::string::npos) << log;
    // The exact listing also proves that "up", "again" and "dangling" left no entry behind.
    EXPECT_EQ(capture("isoinfo -J -f -i " + quote(image)), "/a\n/a/f.txt;1\n/a/link.txt;1\n");
    EXPECT_EQ(capture("isoinfo -J -i " + quote(image) + " -x " + quote("/a/link.txt;1")),
              "file bytes");
}

// UDF-only volumes are the way to write such a file: the build takes it. The image is not read.
TEST(ISOLargeFileTest, UdfOnlyVolumesTakeFilesOf4GiBAndMore) {
    TempDir tmp;
    // 4 GiB plus one byte, the size that the harness test above expects to be refused in a plain
    // image and in a bridge.
    const uint64_t size = 0x100000001ull;
    const stdfs::path big = tmp.path / "big.bin";
    ASSERT_TRUE(makeSparse(big, size));
    auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto fileSystem = Ref<CISOFilesystem>::adopt(
        new CISOFilesystem(engine.get(), isoharness::UdfRevisionFlag("2.01")));
    auto volume = Ref<vorx::IVolume>::adopt(fileSystem->CreateVolume(nullptr));
    auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    auto name = Ref<vorx::IString>::adopt(engine->CreateStringA("big.bin", -1));
    auto data = Ref<vorx::IReadStream>::adopt(isoharness::CreateLazyFileStream(big, size));
    // The returned file object is not needed again, so the temporary that holds it is dropped at
    // the end of the statement.
    Ref<vorx::IFile>::adopt(root->AddFile(name.get(), data.get()));
    ASSERT_TRUE(volume->Build(0));
    auto image = Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
    ASSERT_TRUE(image);
    // The image holds the file's data and the volume's own structures, so it has to be larger than
    // the file.
    EXPECT_GT(image->GetSize(), size);
}

// The largest file a directory record can describe is 4 GiB - 1 byte; one byte more fails the
// build rather than recording a wrapped size. The image is not read in full: its descriptors
// and directory come first, the file data is skipped over.
TEST(ISOLargeFileTest, RecordsUpTo4GiBMinusOneAndRefusesMore) {
    struct Case {
        uint64_t size;
        bool builds;
    };
    // The sizes lie on both sides of the 32-bit limit: 4 GiB - 1 still fits the field, while 4 GiB
    // would be recorded as 0.
    for (const Case& c : {Case{0xFFFFFFFFull, true}, Case{0x100000000ull, false}}) {
        TempDir tmp;
        const stdfs::path big = tmp.path / "big.bin";
        ASSERT_TRUE(makeSparse(big, c.size));
        auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
        auto fileSystem = Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), 0x9));
        auto volume = Ref<vorx::IVolume>::adopt(fileSystem->CreateVolume(nullptr));
        auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        auto name = Ref<vorx::IString>::adopt(engine->CreateStringA("big.bin", -1));
        auto data = Ref<vorx::IReadStream>::adopt(isoharness::CreateLazyFileStream(big, c.size));
        Ref<vorx::IFile>::adopt(root->AddFile(name.get(), data.get()));
        // Clears the thread's error first, so that the -1 expected below must come from this
        // build.
        SetLastErrorForThread(0, nullptr);
        ASSERT_EQ(volume->Build(0), c.builds) << c.size;
        if (!c.builds) {
            // The host learns of the failure (its text is checked through the harness).
            EXPECT_EQ(GetLastErrorForThread(), -1);
            EXPECT_FALSE(volume->IsBuilt());
            // A refused build must leave no image to read, not even a partial one.
            EXPECT_EQ(volume->GetImageStream(), nullptr);
            continue;
        }
        auto image = Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
        ASSERT_TRUE(image);
        // The first 32 sectors must cover the descriptors and both root directories; the assertion
        // on rootExtent below guards the reads into this buffer.
        std::vector<uint8_t> head(32 * 2048);
        ASSERT_TRUE(image->ReadExact(head.data(), static_cast<uint32_t>(head.size())));
        // Both trees: the root's extent from each descriptor, the file's record in that root.
        uint32_t fileExtent = 0;
        for (uint32_t descriptor : {16u, 17u}) {
            const uint8_t* d = head.data() + descriptor * 2048;
            // The root's directory record starts at byte 156 of the descriptor, and its extent is
            // stored at offset 2, little-endian half first.
            const uint8_t* rootRecord = d + 156;
            const uint32_t rootExtent = fs::iso::readLE32(rootRecord + 2);
            ASSERT_LT(rootExtent, 32u);
            const uint8_t* r = head.data() + rootExtent * 2048;
            // The first byte of a record is its length, so adding it leads to the next one.
            r += r[0];  // "."
            r += r[0];  // ".."
            // A record has 33 fixed bytes before its identifier, so a real entry is longer. A zero
            // here would mean that the directory holds no file.
            ASSERT_GT(r[0], 33) << descriptor;
            // The size is stored twice, little-endian at offset 10 and big-endian at 14, and both
            // halves have to agree.
            EXPECT_EQ(fs::iso::readLE32(r + 10), 0xFFFFFFFFu) << descriptor;
            EXPECT_EQ(fs::iso::readBE32(r + 14), 0xFFFFFFFFu) << descriptor;
            // Flags of zero mean an ordinary file in a single extent: neither the directory bit
            // nor the multi-extent bit is set.
            EXPECT_EQ(r[25], 0) << descriptor;
            fileExtent = fs::iso::readLE32(r + 2);
        }
        ASSERT_GE(fileExtent, 18u);
        // Rounds up to whole sectors: 4 GiB - 1 byte takes 2097152 of them.
        const uint64_t dataSectors = (c.size + 2047) / 2048;
        // The file's data comes last, so the image ends with its final sector. The primary
        // descriptor must give the same number of sectors at offset 80.
        EXPECT_EQ(image->GetSize(), (fileExtent + dataSectors) * 2048);
        EXPECT_EQ(fs::iso::readLE32(head.data() + 16 * 2048 + 80), fileExtent + dataSectors);
        // The last sector of the image ends the file: its last byte, then one byte of padding.
        uint64_t rest = image->GetSize() - head.size() - 2048;
        while (rest > 0) {
            // Steps of at most 1 GiB keep the count within 32 bits.
            const auto step = static_cast<uint32_t>(std::min<uint64_t>(rest, 1u << 30));
            ASSERT_TRUE(image->Skip(step));
            rest -= step;
        }
        std::vector<uint8_t> last(2048);
        ASSERT_TRUE(image->ReadExact(last.data(), 2048));
        // The last sector holds 2047 bytes of the file, so its final byte is at index 2046 and the
        // padding at 2047.
        EXPECT_EQ(last[2046], 'Z');
        EXPECT_EQ(last[2047], 0);
        EXPECT_TRUE(image->IsEnd());
    }
}

}  // namespace
