// The backup splitter on a file list: folders entered once, the status file of every disc and
// its room in the plan, the sync tool's file removed, files that cannot be read reported and
// the run not ending as a success, and the temporary copies deleted after their part.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kelvad/datadisc/DataDiscSplitterMobileBackup.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/datadisc/tests/SplitterTestSupport.h"
#include "kelvad/util/FileHelpers.h"

namespace {

using datadisctest::ProjectEngine;
using datadisctest::TempFolder;
using splittertest::CBytesAddedCreator;
using splittertest::CTestSplitterHost;
using vorx::Ref;
using Splitter = CDataDiscSplitterMobileBackup;

constexpr std::int64_t kReserve = CDataDiscSplitterBase::kDiscReserve;
constexpr std::int64_t kFile = CDataDiscSplitterBase::kFileCost;
constexpr std::int64_t kFolder = CDataDiscSplitterBase::kFolderCost;
constexpr std::int64_t kMargin = CDataDiscSplitterBase::kPartSafetyMargin;

// Status files "status<n>.xml" with a body of a chosen size; records what it was asked.
class CTestStatusProvider : public IMobileBackupStatusProvider {
public:
    explicit CTestStatusProvider(std::size_t bodySize) : m_bodySize(bodySize) {}
    std::optional<SMobileBackupStatus> GetStatus(std::int32_t part, bool last) override {
        asked.emplace_back(part, last);
        const std::string number = std::to_string(part);
        return SMobileBackupStatus{
            u"status" + std::u16string(number.begin(), number.end()) + u".xml",
            std::string(m_bodySize, last ? 'L' : 'p')};
    }
    std::vector<std::pair<std::int32_t, bool>> asked;

private:
    std::size_t m_bodySize;
};

struct BackupBed {
    ProjectEngine engine;
    TempFolder device;
    TempFolder temp;
    CTestSplitterHost host;
    std::vector<SMobileBackupSource> sources;

    BackupBed() {
        host.tempFolder = temp.path;
        host.SetCdDvd(kReserve + 1000000, kReserve + 4000000);
    }
    // A file of the device listed under its path on the disc.
    void Add(const std::string& diskPath, std::size_t size) {
        device.file(diskPath, std::string(size, static_cast<char>('a' + sources.size() % 26)));
        SMobileBackupSource source;
        source.file = fileObjectFromPath((device.path / diskPath).u16string());
        source.path = std::filesystem::path(diskPath).u16string();
        source.size = static_cast<std::int64_t>(size);
        sources.push_back(source);
    }
    // A listed file of the device that is gone by the time it is copied.
    void AddGone(const std::string& diskPath, std::size_t size) {
        Add(diskPath, size);
        std::filesystem::remove(device.path / diskPath);
    }
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Folders of the paths are items of their own, each once, whatever separator the list uses;
// one trailing separator of the folder part is dropped; entries of other kinds are skipped.
TEST(MobileBackupSplitter, FoldersOfThePathsAreEnteredOnce) {
    struct SCase {
        const char* name;
        std::vector<std::u16string> paths;
        std::vector<std::u16string> folders;
        std::vector<std::vector<std::u16string>> fileFolders;
    };
    const SCase cases[] = {
        {"two files in one folder",
         {u"m/a/x.jpg", u"m/a/y.jpg"},
         {u"m", u"m/a"},
         {{u"m", u"a"}, {u"m", u"a"}}},
        {"three levels", {u"a/b/c/f.txt"}, {u"a", u"a/b", u"a/b/c"}, {{u"a", u"b", u"c"}}},
        {"backslashes and a trailing separator",
         {u"a\\b\\\\f.txt", u"a/b/g.txt"},
         {u"a", u"a/b"},
         {{u"a", u"b"}, {u"a", u"b"}}},
        {"a file in the root", {u"f.txt"}, {}, {{}}},
    };
    for (const SCase& c : cases) {
        CTestSplitterHost host;
        host.SetCdDvd(kReserve + 1000000, 0);
        Splitter splitter(host);
        std::vector<SMobileBackupSource> sources;
        for (const std::u16string& path : c.paths) {
            sources.push_back({SMobileBackupSource::kKindFile, {}, path, 100});
        }
        sources.push_back({2, {}, u"skipped/folder", 0});
        splitter.SetSources(sources, u"Phone", nullptr);
        std::vector<std::u16string> folders;
        std::vector<std::vector<std::u16string>> fileFolders;
        for (const auto& item : splitter.GetFolderItems()) {
            if (item->isFolder) {
                folders.push_back(item->name);
            } else {
                fileFolders.push_back(item->folderNames);
            }
        }
        EXPECT_EQ(folders, c.folders) << c.name;
        EXPECT_EQ(fileFolders, c.fileFolders) << c.name;
        const auto count = static_cast<std::int64_t>(c.paths.size());
        EXPECT_EQ(splitter.GetFileCount(), count) << c.name;
        EXPECT_EQ(splitter.GetTotalSize(),
                  count * (100 + kFile) + static_cast<std::int64_t>(folders.size()) * kFolder)
            << c.name;
        EXPECT_EQ(splitter.GetStatusReserve(), Splitter::kDefaultStatusReserve) << c.name;
    }
}

// The status file is measured before the plan: twice its size stays free on every disc, and
// the plan opens a disc more when the files would fill the disc to the last byte.
TEST(MobileBackupSplitter, StatusFileRoomIsKeptFreeOnEveryDisc) {
    struct SCase {
        std::size_t statusSize;
        bool provider;
        std::int64_t reserve;
    };
    const SCase cases[] = {{3000, true, 6000}, {10, true, 20}, {3000, false, 5000}};
    for (const SCase& c : cases) {
        CTestSplitterHost host;
        TempFolder temp;
        host.tempFolder = temp.path;
        host.capacities[{1, 0}] = kReserve + 100000;
        Splitter splitter(host);
        CTestStatusProvider provider(c.statusSize);
        std::vector<SMobileBackupSource> sources;
        // Two files that fill a disc but for 5999 bytes.
        const std::int64_t half = (100000 - 5999) / 2 - kFile;
        sources.push_back({1, {}, u"a.bin", half});
        sources.push_back({1, {}, u"b.bin", 100000 - 5999 - 2 * kFile - half});
        splitter.SetSources(sources, u"Phone", c.provider ? &provider : nullptr);
        EXPECT_EQ(splitter.GetStatusReserve(), c.reserve) << c.statusSize;
        EXPECT_EQ(splitter.GetExtraReserve(), c.reserve) << c.statusSize;
        EXPECT_EQ(splitter.DiscsNeeded(1, -1), c.reserve >= 5999 ? 2 : 1) << c.statusSize;
        if (c.provider) {
            ASSERT_EQ(provider.asked.size(), 1u);
            EXPECT_EQ(provider.asked[0], std::make_pair(Splitter::kMeasuredPart, true));
        }
        // The measuring copy is gone.
        EXPECT_EQ(host.ExistingTempFiles(), 0u);
    }
}

// Every disc gets its status file (the last one knowing it is last), the parts are filled
// largest first, the sync tool's file goes from the root, and each part's temporary copies are
// deleted once the next part is made or the part's disc is released.
TEST(MobileBackupSplitter, PartsWithStatusFilesAndTemporaryCopies) {
    BackupBed bed;
    bed.Add("DCIM/a.jpg", 300000);
    bed.Add("DCIM/b.jpg", 500000);
    bed.Add("Music/c.mp3", 400000);
    bed.Add("notes.txt", 1000);
    CTestStatusProvider provider(100);
    Splitter splitter(bed.host);
    splitter.SetSources(bed.sources, u"Phone", &provider);
    ASSERT_EQ(splitter.GetStatusReserve(), 200);
    const std::int64_t capacity = 900000;
    std::vector<std::map<std::u16string, std::uint64_t>> parts;
    std::vector<std::u16string> labels;
    std::vector<Ref<vorx::IVolume>> targets;
    std::vector<std::u16string> previousCopies;
    while (splitter.GetRemainingItemCount() > 0 && parts.size() < 5) {
        const Ref<vorx::IVolume> target = bed.engine.newVolume();
        const auto root = Ref<vorx::IDirectory>::adopt(target->GetRootDirectory());
        bed.device.file("sync/ZubSync.CFG", "sync");
        ASSERT_TRUE(bed.engine.populate(bed.device.path / "sync", root.get()));
        const auto creator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(target.get()));
        ASSERT_TRUE(
            splitter.CopyDataPartToVolume(target.get(), creator.get(), capacity, &provider));
        // The copies of the part before went when this one was made.
        for (const std::u16string& path : previousCopies) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path)));
        }
        previousCopies.clear();
        for (const auto& [key, path] : bed.host.tempFiles) {
            previousCopies.push_back(path);
        }
        EXPECT_LE(creator->GetEstimatedSize(), capacity);
        parts.push_back(splittertest::treeOf(target.get()));
        labels.push_back(splittertest::labelOf(target.get()));
        targets.push_back(target);
        // The copies the part reads exist until the part is released, with the source's bytes.
        EXPECT_GE(bed.host.ExistingTempFiles(), 1u);
    }
    using Tree = std::map<std::u16string, std::uint64_t>;
    ASSERT_EQ(parts.size(), 2u);
    // Largest first: b; c does not fit beside it, a and notes.txt do.
    EXPECT_EQ(parts[0], (Tree{{u"DCIM/", 0},
                              {u"DCIM/a.jpg", 300000},
                              {u"DCIM/b.jpg", 500000},
                              {u"notes.txt", 1000},
                              {u"status1.xml", 100}}));
    EXPECT_EQ(parts[1], (Tree{{u"Music/", 0}, {u"Music/c.mp3", 400000}, {u"status2.xml", 100}}));
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"Phone (#1)", u"Phone (#2)"}));
    const std::vector<std::pair<std::int32_t, bool>> asked = {
        {Splitter::kMeasuredPart, true}, {1, false}, {2, true}};
    EXPECT_EQ(provider.asked, asked);
    // What the last part's files read is the device's bytes.
    const auto root = Ref<vorx::IDirectory>::adopt(targets[1]->GetRootDirectory());
    const auto music = datadisc::findChildDirectory(root.get(), u"Music");
    ASSERT_TRUE(music);
    const auto files = datadisc::childrenOf(music.get(), vorx::kEnumFiles);
    ASSERT_EQ(files.size(), 1u);
    const auto file = vorx::query<vorx::IFile>(files[0].get(), vorx::kIdFile);
    const auto stream = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
    ASSERT_TRUE(stream);
    std::string bytes;
    char buffer[65536];
    while (const std::uint32_t read = stream->Read(buffer, sizeof buffer)) {
        bytes.append(buffer, read);
    }
    EXPECT_EQ(bytes, readFile(bed.device.path / "Music/c.mp3"));
    splitter.ReleasePartCopies();
    EXPECT_EQ(bed.host.ExistingTempFiles(), 0u);
    EXPECT_TRUE(splitter.GetTemporaryCopies().empty());
    EXPECT_FALSE(splitter.HasMissingFiles());
    EXPECT_TRUE(bed.host.errors.empty());
}

// A file that cannot be read is left out of its part, named in the run report and in the list
// of missing files; the part still gets its status file, and the last part answers that the
// run did not succeed.
TEST(MobileBackupSplitter, AnUnreadableFileIsReportedAndTheRunFails) {
    BackupBed bed;
    bed.Add("DCIM/a.jpg", 3000);
    bed.AddGone("DCIM/gone.jpg", 2000);
    const std::u16string gone = u"DCIM/gone.jpg";
    CTestStatusProvider provider(50);
    Splitter splitter(bed.host);
    splitter.SetSources(bed.sources, u"Phone", &provider);
    const Ref<vorx::IVolume> target = bed.engine.newVolume();
    const auto creator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(target.get()));
    EXPECT_FALSE(splitter.CopyDataPartToVolume(target.get(), creator.get(), 1000000, &provider));
    EXPECT_EQ(splitter.GetRemainingItemCount(), 0);
    EXPECT_EQ(splitter.GetPartCount(), 1);
    using Tree = std::map<std::u16string, std::uint64_t>;
    EXPECT_EQ(splittertest::treeOf(target.get()),
              (Tree{{u"DCIM/", 0}, {u"DCIM/a.jpg", 3000}, {u"status1.xml", 50}}));
    ASSERT_TRUE(splitter.HasMissingFiles());
    EXPECT_EQ(splitter.GetMissingFiles(), std::vector<std::u16string>{gone});
    ASSERT_EQ(bed.host.errors.size(), 1u);
    EXPECT_EQ(bed.host.errors[0],
              u"CDataDiscSplitterMobileBackup::CopyDataPartToVolume - Could not read input file: " +
                  gone);
}

// A part that nothing queued can fit is not made.
TEST(MobileBackupSplitter, NoEmptyPartWhenNothingFits) {
    BackupBed bed;
    bed.Add("big.bin", 50000);
    Splitter splitter(bed.host);
    splitter.SetSources(bed.sources, u"Phone", nullptr);
    const Ref<vorx::IVolume> target = bed.engine.newVolume();
    const auto creator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(target.get()));
    EXPECT_FALSE(splitter.CopyDataPartToVolume(target.get(), creator.get(), 50000, nullptr));
    EXPECT_EQ(splitter.GetPartCount(), 0);
    EXPECT_EQ(splitter.GetRemainingItemCount(), 1);
    ASSERT_EQ(bed.host.errors.size(), 1u);
    EXPECT_NE(bed.host.errors[0].find(u"big.bin"), std::u16string::npos);
    EXPECT_FALSE(splitter.CopyDataPartToVolume(nullptr, creator.get(), 50000, nullptr));
}

}  // namespace
