// Names that a Linux folder may hold and the disc forms treat specially ('\', ':', a leading
// "c:", the other characters Joliet forbids, a changed name that meets a valid one, trailing
// dots, no extension, dotless names at and past the Joliet length, level-2 names that collide at
// 31 characters, characters outside the basic plane), built into images and read back by the
// outside tools and by our own readers: every file's bytes must come back under its own name (or,
// where the form must change a name, under the name the form gives it, and never under another
// file's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/tests/HostileNames.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "legacy/fs/udf/tests/ImageReader.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;
using namespace tooltest;

using Files = std::map<std::string, std::string>;  // relative path -> bytes

std::string toUtf8(const std::u16string& wide) {
    return vanto::String(wide.data(), static_cast<int32_t>(wide.size())).toStdString();
}

// The characters Joliet replaces by '_'.
bool jolietForbids(char16_t c) {
    return c < 32 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' || c == u'\\';
}

// The Joliet identifier (without ";1") of a file name of this tree: the forbidden characters
// replaced, a name without extension cut at 64 UTF-16 units (a pair kept whole), and a name that
// ends in a dot with a second dot. A directory's name only has its characters replaced.
std::u16string jolietIdentifier(const std::u16string& wide, bool directory) {
    std::u16string id = wide;
    for (char16_t& c : id) {
        c = jolietForbids(c) ? u'_' : c;
    }
    if (directory) {
        return id;
    }
    if (id.find(u'.') == std::u16string::npos && id.size() > 64) {
        const bool pairCut = id[63] >= 0xD800 && id[63] <= 0xDBFF;
        id = id.substr(0, pairCut ? 63 : 64);
    }
    if (!id.empty() && id.back() == u'.') {
        id += u'.';
    }
    return id;
}

// The Joliet path of every source path: in each directory the names Joliet keeps come first,
// and a changed name that meets one of them takes the counter 2 before its extension (the first
// free one after the name itself; no name of the tree needs another).
using Changes = std::set<std::pair<std::string, std::string>>;  // path -> name readers show

std::string readerName(const std::string& identifier);

std::map<std::string, std::string> jolietPaths(const Files& source, Changes& changes) {
    struct Child {
        std::u16string name;
        bool directory;
    };
    std::map<std::string, std::vector<Child>> children;  // directory path -> its children
    for (const auto& [path, bytes] : source) {
        size_t from = 0;
        std::string parent;
        for (size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1) {
            const std::string folder = path.substr(from, slash - from);
            auto& list = children[parent];
            const std::u16string wide = isoharness::Utf8ToUtf16(folder);
            if (std::none_of(list.begin(), list.end(),
                             [&](const Child& c) { return c.name == wide; })) {
                list.push_back({wide, true});
            }
            parent += folder + "/";
        }
        children[parent].push_back({isoharness::Utf8ToUtf16(path.substr(from)), false});
    }
    std::map<std::string, std::string> idOf;              // source path -> Joliet path
    std::map<std::string, std::string> joliet{{"", ""}};  // directory path -> its Joliet path
    for (const auto& [parent, list] : children) {
        std::set<std::u16string> taken;
        for (const Child& c : list) {
            if (jolietIdentifier(c.name, c.directory) == c.name) {
                taken.insert(c.name);
            }
        }
        for (const Child& c : list) {
            std::u16string id = jolietIdentifier(c.name, c.directory);
            if (id != c.name && !taken.insert(id).second) {
                const size_t dot = c.directory ? std::u16string::npos : id.rfind(u'.');
                id.insert(dot == std::u16string::npos ? id.size() : dot, u"2");
                EXPECT_TRUE(taken.insert(id).second) << toUtf8(id);
            }
            const std::string path = parent + toUtf8(c.name);
            const std::string mapped = joliet[parent] + toUtf8(id);
            const std::string shown = c.directory ? toUtf8(id) : readerName(toUtf8(id));
            if (shown != toUtf8(c.name)) {
                changes.insert({path, shown});
            }
            if (c.directory) {
                joliet[path + "/"] = mapped + "/";
            } else {
                idOf[path] = mapped;
            }
        }
    }
    return idOf;
}

// isoinfo takes and prints Joliet names in ISO 8859-1, with '_' for each UTF-16 unit beyond.
std::string asIsoinfoNamesIt(const std::string& path) {
    std::string out;
    for (const char16_t c : isoharness::Utf8ToUtf16(path)) {
        out += c < 0x100 ? static_cast<char>(c) : '_';
    }
    return out;
}

// How readers that drop the dot before the version (7z, pycdlib's users, our reader) name it.
std::string readerName(const std::string& identifier) {
    return !identifier.empty() && identifier.back() == '.'
               ? identifier.substr(0, identifier.size() - 1)
               : identifier;
}

std::string readerPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos
               ? readerName(path)
               : path.substr(0, slash + 1) + readerName(path.substr(slash + 1));
}

// Every regular file below root.
Files readTree(const stdfs::path& root) {
    Files files;
    if (!stdfs::exists(root)) {
        return files;
    }
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[stdfs::relative(entry.path(), root).string()] =
                readFile<std::string>(entry.path());
        }
    }
    return files;
}

std::string readAll(vorx::IReadStream* stream) {
    std::string out;
    char buffer[65536];
    while (stream) {
        const uint32_t got = stream->Read(buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        out.append(buffer, got);
    }
    return out;
}

void walk(vorx::IDirectory* directory, const std::string& prefix, Files& files) {
    directory->Load(3);
    auto children = Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        auto node =
            Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        auto text = Ref<vorx::IString>::adopt(node->GetName());
        const std::string name = prefix + toUtf8(text->GetWideText());
        if (auto sub = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
            walk(sub.get(), name + "/", files);
        } else if (auto file = vorx::query<vorx::IFile>(node.get(), vorx::kIdFile)) {
            auto data = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
            files[name] = readAll(data.get());
        }
    }
}

// The files of the image through our own ISO reader: the ISO tree, or the Joliet tree with
// flag 0x8.
Files readIsoView(const stdfs::path& image, int32_t flags) {
    auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto fileSystem = Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), flags));
    auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(image.string()));
    auto volume = Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(stream.get(), nullptr));
    Files files;
    if (!volume) {
        ADD_FAILURE() << "our reader did not open " << image;
        return files;
    }
    auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    walk(root.get(), "", files);
    return files;
}

// The files of the UDF side through our own node reading.
Files readUdfView(const stdfs::path& image) {
    const auto bytes = readFile(image);
    Files files;
    for (const auto& [path, data] : fs::udf::testing::ImageReader(bytes).read().files) {
        files[toUtf8(path.substr(1))] = std::string(data.begin(), data.end());
    }
    return files;
}

// pycdlib opens the image and copies every file of the named views into out/<view>/, the
// version cut from the name.
constexpr char kPycdlibCopy[] = R"(
import os, sys, pycdlib
image, out, views = sys.argv[1], sys.argv[2], sys.argv[3:]
iso = pycdlib.PyCdlib()
iso.open(image)
for view in views:
    key = view + '_path'
    for folder, _, names in iso.walk(**{key: '/'}):
        for name in names:
            source = folder.rstrip('/') + '/' + name
            plain = name[:-2] if name.endswith(';1') else name
            target = os.path.join(out, view, folder.strip('/'), plain)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, 'wb') as f:
                iso.get_file_from_iso_fp(f, **{key: source})
iso.close()
)";

// One outside tool's or reader's view compared with what it must show.
void expectSameFiles(const Files& got, const Files& expected, const std::string& who) {
    for (const auto& [path, bytes] : expected) {
        const auto found = got.find(path);
        if (found == got.end()) {
            ADD_FAILURE() << who << ": missing " << path;
        } else {
            EXPECT_TRUE(found->second == bytes) << who << ": other bytes under " << path;
        }
    }
    for (const auto& [path, bytes] : got) {
        EXPECT_TRUE(expected.count(path)) << who << ": unexpected " << path;
    }
}

struct NameCase {
    const char* name;
    std::vector<std::string> options;
    int level;        // 0: no ISO 9660 and Joliet trees
    const char* udf;  // UDF revision beside (or instead of) them, or none
    // pycdlib opens the image and lists its views. The pycdlib of Debian 12 reads no extended
    // file entries, which UDF 2.00 and later use, and refuses a bridge that holds them (the
    // system tree tests check how far it gets).
    bool pycdlibOpens;
};

class ISONameToolTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ISONameToolTest, EveryFileComesBackUnderItsOwnName) {
    const NameCase& c = GetParam();
    TempDir tmp;
    const stdfs::path src = tmp.path / "src";
    const Files source = hostilenames::makeTree(src);
    const stdfs::path image = tmp.path / "image.iso";
    std::vector<std::string> args = c.options;
    args.push_back(src.string());
    args.push_back(image.string());
    std::ostringstream log, err;
    ASSERT_EQ(isoharness::Main(args, log, err), 0) << err.str();

    // What each view must show: the Joliet identifiers (isoinfo asks for them), the names
    // readers make of them, and the UDF names, which are the names themselves.
    Files jolietIds, jolietNames;
    Changes changes;
    const auto joliet = jolietPaths(source, changes);
    for (const auto& [path, bytes] : source) {
        jolietIds[joliet.at(path)] = bytes;
        jolietNames[readerPath(joliet.at(path))] = bytes;
    }
    int status = -1;
    std::vector<std::string> pycdlibViews;

    // The names the compilation's check lists before the write are those the readers below
    // show: the Joliet tree's changed names, and none of the UDF tree's.
    isoharness::Options options;
    std::string parseError;
    ASSERT_TRUE(isoharness::ParseArguments(args, options, parseError)) << parseError;
    Changes listedJoliet;
    for (const auto& changed : isoharness::ListChangedNames(options, err)) {
        EXPECT_NE(changed.tree, u"UDF") << toUtf8(changed.path);
        EXPECT_EQ(changed.tree, u"Joliet") << toUtf8(changed.path);
        listedJoliet.insert({toUtf8(changed.path), toUtf8(changed.name)});
    }
    if (c.level > 0) {
        EXPECT_EQ(listedJoliet, changes);
    } else {
        EXPECT_TRUE(listedJoliet.empty());
    }

    if (c.level > 0) {
        const std::string verify = captureAll("isovfy " + quote(image), &status);
        EXPECT_EQ(status, 0) << verify;
        EXPECT_NE(verify.find("No errors found"), std::string::npos) << verify;

        // The ISO tree renames every file: each identifier is valid for the level, and each
        // file's bytes are behind exactly one identifier, which isoinfo reads alike.
        const Files iso = readIsoView(image, c.level == 2 ? 0x2 : 0x1);
        std::multiset<std::string> isoBytes, sourceBytes;
        for (const auto& [path, bytes] : source) {
            sourceBytes.insert(bytes);
        }
        for (const auto& [path, bytes] : iso) {
            isoBytes.insert(bytes);
            const std::string id = path.substr(path.rfind('/') + 1);
            const size_t dot = id.rfind('.');
            for (char ch : id) {
                EXPECT_TRUE(fs::iso::IsDCharacter(ch) || ch == '.') << id;
            }
            if (c.level == 1) {
                EXPECT_LE(dot, 8u) << id;
                EXPECT_LE(id.size() - dot, 4u) << id;
            } else {
                EXPECT_LE(id.size(), 31u) << id;
            }
            const std::string out =
                capture("isoinfo -i " + quote(image) + " -x " + quote("/" + path + ";1"));
            EXPECT_TRUE(out == bytes) << "isoinfo -x " << path;
        }
        EXPECT_EQ(iso.size(), source.size());
        EXPECT_TRUE(isoBytes == sourceBytes) << "the ISO tree lost or doubled a file";

        // The Joliet tree keeps the names.
        for (const auto& [id, bytes] : jolietIds) {
            const std::string out = capture("isoinfo -J -i " + quote(image) + " -x " +
                                            quote("/" + asIsoinfoNamesIt(id) + ";1"));
            EXPECT_TRUE(out == bytes) << "isoinfo -J -x " << id;
        }
        expectSameFiles(readIsoView(image, 0x8 | (c.level == 2 ? 0x2 : 0x1)), jolietNames,
                        "our Joliet reader");
        const stdfs::path x7 = tmp.path / "x7iso";
        const std::string unpack =
            captureAll("7z x -tiso -y -o" + quote(x7) + " " + quote(image), &status);
        ASSERT_EQ(status, 0) << unpack;
        expectSameFiles(readTree(x7), jolietNames, "7z (Joliet)");
        const stdfs::path xo = tmp.path / "xorriso";
        const std::string extract = captureAll(
            "xorriso -osirrox on -indev " + quote(image) + " -extract / " + quote(xo), &status);
        ASSERT_EQ(status, 0) << extract;
        expectSameFiles(readTree(xo), jolietNames, "xorriso (Joliet)");
        if (c.pycdlibOpens) {
            pycdlibViews = {"iso", "joliet"};
        }
    }

    if (c.udf) {
        EXPECT_EQ(capture("udfinfo " + quote(image) + " 2>&1 >/dev/null"), "");
        const stdfs::path x7 = tmp.path / "x7udf";
        const std::string unpack =
            captureAll("7z x -tudf -y -o" + quote(x7) + " " + quote(image), &status);
        ASSERT_EQ(status, 0) << unpack;
        expectSameFiles(readTree(x7), source, "7z (UDF)");
        expectSameFiles(readUdfView(image), source, "our UDF reader");
        if (c.level > 0 && c.pycdlibOpens) {
            pycdlibViews.push_back("udf");
        }
    }

    if (!pycdlibViews.empty()) {
        const stdfs::path script = tmp.path / "copy.py";
        const stdfs::path out = tmp.path / "pycdlib";
        writeFile(script, kPycdlibCopy);
        std::string command =
            "/usr/bin/python3 " + quote(script) + " " + quote(image) + " " + quote(out);
        for (const std::string& view : pycdlibViews) {
            command += " " + view;
        }
        const std::string problems = captureAll(command, &status);
        ASSERT_EQ(status, 0) << problems;
        for (const std::string& view : pycdlibViews) {
            const Files got = readTree(out / view);
            if (view == "iso") {
                EXPECT_EQ(got.size(), source.size()) << "pycdlib (ISO)";
            } else {
                // pycdlib hands out the identifiers as they are written.
                expectSameFiles(got, view == "joliet" ? jolietIds : source, "pycdlib " + view);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ISONameToolTest,
    ::testing::Values(
        NameCase{"Level2Joliet", {"--joliet", "--level", "2"}, 2, nullptr, true},
        NameCase{"Level1Joliet", {"--joliet", "--level", "1"}, 1, nullptr, true},
        NameCase{"Bridge150", {"--joliet", "--level", "2", "--udf", "1.50"}, 2, "1.50", true},
        NameCase{"Bridge201", {"--joliet", "--level", "2", "--udf", "2.01"}, 2, "2.01", false},
        NameCase{"Udf250Only", {"--udf", "2.50", "--udf-only"}, 0, "2.50", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
