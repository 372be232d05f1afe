// Large real trees of the system (/usr/include, /usr/share/doc) built as ISO level 2 + Joliet,
// as an ISO level 2 + Joliet + UDF 2.01 bridge and as UDF 2.50 alone, then read back: every
// file's bytes under its own name from 7z (one extraction of the whole tree), from our own
// readers (the Joliet tree through the file system object, the UDF tree through the node
// reading) and, for a fixed sample, from isoinfo -J -x (a process per file); isovfy and
// udfinfo must have nothing to say; pycdlib lists the Joliet tree. The source is a mirror of
// the system tree without its links (hard links where the file system allows, else copies), so
// that the check does not depend on how the image harness treats links.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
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

constexpr int32_t kIsoWithJoliet = 0x1 | 0x8;
// isoinfo runs once per file: a sample of about this many files of each tree is read with it.
constexpr size_t kIsoinfoSample = 60;

std::string toUtf8(const std::u16string& wide) {
    return vanto::String(wide.data(), static_cast<int32_t>(wide.size())).toStdString();
}

std::string bytesOf(const stdfs::path& path) {
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The regular files of a tree that can be read, mirrored into target; relative paths, sorted.
std::vector<std::string> mirrorTree(const stdfs::path& from, const stdfs::path& target) {
    std::vector<std::string> files;
    std::error_code error;
    stdfs::create_directories(target);
    auto it =
        stdfs::recursive_directory_iterator(from, stdfs::directory_options::skip_permission_denied);
    for (; it != stdfs::recursive_directory_iterator(); it.increment(error)) {
        const stdfs::directory_entry& entry = *it;
        const stdfs::path relative = entry.path().lexically_relative(from);
        if (entry.is_symlink()) {
            continue;  // links to folders are not followed; links to files are left out
        }
        if (entry.is_directory()) {
            stdfs::create_directories(target / relative);
        } else if (entry.is_regular_file() && access(entry.path().c_str(), R_OK) == 0) {
            stdfs::create_hard_link(entry.path(), target / relative, error);
            if (error) {
                stdfs::copy_file(entry.path(), target / relative);
            }
            files.push_back(relative.generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Compares what a reader handed back, relative path -> bytes, with the source: the same names,
// the same bytes. Reports at most a few differences of each kind.
class TreeCheck {
public:
    TreeCheck(const stdfs::path& source, const std::vector<std::string>& files, std::string who)
        : source_(source), expected_(files.begin(), files.end()), who_(std::move(who)) {}

    void file(const std::string& path, const std::string& bytes) {
        seen_.insert(path);
        if (expected_.count(path) == 0) {
            note(unexpected_, path);
        } else if (bytes != bytesOf(source_ / path)) {
            note(differing_, path);
        }
    }

    void expectComplete() const {
        std::vector<std::string> missing;
        std::set_difference(expected_.begin(), expected_.end(), seen_.begin(), seen_.end(),
                            std::back_inserter(missing));
        EXPECT_TRUE(missing.empty()) << who_ << ": " << missing.size() << " files missing, e.g. "
                                     << (missing.empty() ? "" : missing.front());
        EXPECT_TRUE(unexpected_.empty()) << who_ << ": names not in the source, e.g. "
                                         << (unexpected_.empty() ? "" : unexpected_.front());
        EXPECT_TRUE(differing_.empty())
            << who_ << ": " << differing_.size() << " files with other bytes, e.g. "
            << (differing_.empty() ? "" : differing_.front());
    }

private:
    static void note(std::vector<std::string>& list, const std::string& path) {
        list.push_back(path);
    }

    stdfs::path source_;
    std::set<std::string> expected_;
    std::set<std::string> seen_;
    std::vector<std::string> unexpected_;
    std::vector<std::string> differing_;
    std::string who_;
};

// Every regular file of an extracted tree.
void checkExtracted(const stdfs::path& root, TreeCheck& check) {
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            check.file(entry.path().lexically_relative(root).generic_string(),
                       bytesOf(entry.path()));
        }
    }
}

std::string nameOf(vorx::INode* node) {
    auto name = Ref<vorx::IString>::adopt(node->GetName());
    const char16_t* wide = name ? name->GetWideText() : nullptr;
    return wide ? toUtf8(wide) : std::string();
}

std::string readStream(vorx::IReadStream* stream) {
    std::string bytes;
    if (!stream || !stream->Rewind()) {
        return bytes;
    }
    bytes.resize(stream->GetSize());
    size_t done = 0;
    while (done < bytes.size()) {
        const uint64_t got = stream->Read(bytes.data() + done, bytes.size() - done);
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

// Every file of a tree read through the file system object.
void checkOurTree(vorx::IDirectory* directory, const std::string& path, TreeCheck& check) {
    directory->Load(3);
    auto children = Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        auto node =
            Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        const std::string name = path + nameOf(node.get());
        if (auto sub = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
            checkOurTree(sub.get(), name + "/", check);
        } else if (auto file = vorx::query<vorx::IFile>(node.get(), vorx::kIdFile)) {
            auto stream = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
            check.file(name, readStream(stream.get()));
        }
    }
}

// Lists every file of the Joliet tree, one path a line; or the complaint that stopped it.
constexpr char kPycdlibList[] = R"(
import sys, pycdlib
iso = pycdlib.PyCdlib()
try:
    iso.open(sys.argv[1])
except Exception as error:
    print('refused:', error)
    sys.exit(0)
for folder, _, names in iso.walk(joliet_path='/'):
    for name in names:
        name = name[:-2] if name.endswith(';1') else name
        print((folder.rstrip('/') + '/' + name)[1:])
iso.close()
)";

struct SystemTree {
    const char* name;
    const char* path;
};

struct ImageKind {
    const char* name;
    std::vector<std::string> options;
    bool iso;          // an ISO 9660 + Joliet tree
    bool udf;          // a UDF tree
    bool pycdlibList;  // pycdlib reads every file (no extended file entries)
};

class SystemTreeImageTest : public ::testing::TestWithParam<std::tuple<SystemTree, ImageKind>> {};

TEST_P(SystemTreeImageTest, EveryFileComesBackUnderItsOwnName) {
    const auto& [tree, kind] = GetParam();
    if (!stdfs::is_directory(tree.path) || !haveTools({"7z", "isovfy", "isoinfo", "udfinfo"})) {
        GTEST_SKIP() << tree.path << " or one of the image tools is missing";
    }
    TempDir dir;
    const stdfs::path source = dir.path / "source";
    const std::vector<std::string> files = mirrorTree(tree.path, source);
    ASSERT_GT(files.size(), 100u) << tree.path;

    const stdfs::path image = dir.path / "image.iso";
    std::vector<std::string> args = kind.options;
    args.push_back(source.string());
    args.push_back(image.string());
    std::ostringstream log, err;
    ASSERT_EQ(isoharness::Main(args, log, err), 0) << err.str();

    int status = 0;
    if (kind.iso) {
        // Nothing but the statistics lines.
        std::istringstream verify(captureAll("isovfy " + quote(image), &status));
        EXPECT_EQ(status, 0);
        for (std::string line; std::getline(verify, line);) {
            const bool statistics = line.rfind("Root at extent", 0) == 0 ||
                                    line.rfind('[', 0) == 0 || line == "No errors found";
            EXPECT_TRUE(statistics) << "isovfy: " << line;
        }

        const stdfs::path joliet = dir.path / "joliet";
        const std::string unpack =
            captureAll("7z x -tiso -y -o" + quote(joliet) + " " + quote(image), &status);
        ASSERT_EQ(status, 0) << unpack;
        TreeCheck sevenZip(source, files, "7z (Joliet)");
        checkExtracted(joliet, sevenZip);
        sevenZip.expectComplete();
        stdfs::remove_all(joliet);

        auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
        auto fileSystem =
            Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), kIsoWithJoliet));
        auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(image.string()));
        auto volume = Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(stream.get(), nullptr));
        ASSERT_TRUE(volume);
        auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        ASSERT_TRUE(root);
        TreeCheck ours(source, files, "our Joliet reader");
        checkOurTree(root.get(), "", ours);
        ours.expectComplete();

        const size_t step = std::max<size_t>(1, files.size() / kIsoinfoSample);
        for (size_t i = 0; i < files.size(); i += step) {
            const stdfs::path out = dir.path / "isoinfo.out";
            const std::string expected = bytesOf(source / files[i]);
            bool same = false;
            for (const char* version : {";1", ".;1"}) {
                run("isoinfo -J -i " + quote(image) + " -x " + quote("/" + files[i] + version) +
                    " > " + quote(out));
                same = same || bytesOf(out) == expected;
            }
            EXPECT_TRUE(same) << "isoinfo -J -x " << files[i];
        }

        if (stdfs::exists("/usr/bin/python3")) {
            const stdfs::path script = dir.path / "list.py";
            writeFile(script, kPycdlibList);
            const std::string listing =
                capture("/usr/bin/python3 " + quote(script) + " " + quote(image), &status);
            if (kind.pycdlibList) {
                std::istringstream lines(listing);
                std::set<std::string> listed;
                for (std::string line; std::getline(lines, line);) {
                    listed.insert(line);
                }
                EXPECT_EQ(listed, std::set<std::string>(files.begin(), files.end()))
                    << listing.substr(0, 300);
            } else {
                // This pycdlib reads no extended file entries (UDF 2.00 on); it must get past
                // the anchor, the partition and the file set descriptor to the root's entry.
                EXPECT_NE(listing.find("File Entry Tag identifier not 261"), std::string::npos)
                    << listing.substr(0, 300);
            }
        }
    }

    if (kind.udf) {
        const std::string info = captureAll("udfinfo " + quote(image), &status);
        EXPECT_EQ(status, 0) << info;
        EXPECT_EQ(info.find("Warning"), std::string::npos) << info;
        EXPECT_EQ(info.find("Error"), std::string::npos) << info;

        const stdfs::path udf = dir.path / "udf";
        const std::string unpack =
            captureAll("7z x -tudf -y -o" + quote(udf) + " " + quote(image), &status);
        ASSERT_EQ(status, 0) << unpack;
        TreeCheck sevenZip(source, files, "7z (UDF)");
        checkExtracted(udf, sevenZip);
        sevenZip.expectComplete();
        stdfs::remove_all(udf);

        const auto bytes = readFile(image);
        TreeCheck ours(source, files, "our UDF reader");
        fs::udf::testing::ImageReader reader(
            bytes, 2048, {64, files.size()},
            [&](const std::u16string& path, std::vector<uint8_t> data) {
                ours.file(toUtf8(path.substr(1)), std::string(data.begin(), data.end()));
            });
        ASSERT_NO_THROW(reader.read());
        ours.expectComplete();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, SystemTreeImageTest,
    ::testing::Combine(
        ::testing::Values(SystemTree{"include", "/usr/include"},
                          SystemTree{"doc", "/usr/share/doc"}),
        ::testing::Values(
            ImageKind{"level2_joliet", {"--joliet", "--level", "2"}, true, false, true},
            ImageKind{
                "bridge201", {"--joliet", "--level", "2", "--udf", "2.01"}, true, true, false},
            ImageKind{"udf250", {"--udf", "2.50", "--udf-only"}, false, true, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
