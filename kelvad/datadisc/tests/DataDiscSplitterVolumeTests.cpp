// The volume splitter over real engine data projects: the walk's items and sizes, the parts
// copied into target volumes with and without folder splitting, the folder-splitting setting
// and the part that could take nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/datadisc/tests/SplitterTestSupport.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"

namespace {

using datadisctest::ProjectEngine;
using datadisctest::TempFolder;
using splittertest::CBytesAddedCreator;
using splittertest::CTestSplitterHost;
using vorx::Ref;

constexpr std::int64_t kReserve = CDataDiscSplitterBase::kDiscReserve;
constexpr std::int64_t kFile = CDataDiscSplitterBase::kFileCost;
constexpr std::int64_t kFolder = CDataDiscSplitterBase::kFolderCost;
constexpr std::int64_t kMargin = CDataDiscSplitterBase::kPartSafetyMargin;
constexpr std::int64_t kGB = 1000000000;

// The engine's disc-image creator of the volume's data project.
Ref<vorx::IDiscImageCreator> engineCreator(vorx::IVolume* volume) {
    const auto layer = vorx::query<IP2VLayer>(volume, kIdP2VLayer);
    const auto project =
        layer ? Ref<vorx::IInterface>::adopt(layer->GetProject()) : Ref<vorx::IInterface>();
    vorx::IDiscImageCreatorFactory* raw = nullptr;
    if (!project ||
        !VORX_Project_GetGlobalDiscImageCreatorFactory(vorx::kIdDiscImageCreatorFactory, &raw) ||
        !raw) {
        return {};
    }
    const auto factory = Ref<vorx::IDiscImageCreatorFactory>::adopt(raw);
    return vorx::query<vorx::IDiscImageCreator>(
        Ref<vorx::IInterface>::adopt(factory->CreateDiscImageCreator(project.get(), 0)).get(),
        vorx::kIdDiscImageCreator);
}

// A file of the size without its bytes on disk.
void sparseFile(const TempFolder& folder, const std::string& relative, std::int64_t size) {
    folder.file(relative, "");
    std::filesystem::resize_file(folder.path / relative, static_cast<std::uintmax_t>(size));
}

struct SplitBed {
    ProjectEngine engine;
    TempFolder files;
    CTestSplitterHost host;
    Ref<vorx::IVolume> source;

    explicit SplitBed(const std::u16string& label = u"Data") {
        host.SetCdDvd(kReserve + 4700 * 1000000LL, 4700 * 1000000LL);
        source = engine.newVolume();
        source->SetLabel(voltest::text(std::string(label.begin(), label.end())).get());
    }
    // Adds the file to the source volume after those added before (the walk's order), its
    // folders made as needed.
    void Add(const std::string& relative, const std::string& content) {
        files.file(relative, content);
        Populate(relative);
    }
    void AddSparse(const std::string& relative, std::int64_t size) {
        sparseFile(files, relative, size);
        Populate(relative);
    }
    void Populate(const std::string& relative) {
        auto folder = Ref<vorx::IDirectory>::adopt(source->GetRootDirectory());
        const std::filesystem::path path(relative);
        for (const auto& part : path.parent_path()) {
            folder = CDataDiscSplitterBase::FindOrCreateFolder(folder.get(), part.u16string());
        }
        const auto populator =
            Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
        ASSERT_TRUE(populator->Populate(voltest::text((files.path / relative).string()).get(),
                                        folder.get(), vorx::kPopulateNoRecursion, nullptr, nullptr,
                                        false));
    }
    // Parts copied into new volumes until the queue is empty or a part fails.
    std::vector<std::map<std::u16string, std::uint64_t>> Parts(
        CDataDiscSplitterVolume& splitter, std::int64_t capacity,
        std::vector<std::u16string>* labels) {
        std::vector<std::map<std::u16string, std::uint64_t>> parts;
        while (splitter.GetRemainingItemCount() > 0 && parts.size() < 10) {
            const Ref<vorx::IVolume> target = engine.newVolume();
            const auto creator =
                Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(target.get()));
            if (!splitter.CopyDataPartToVolume(target.get(), creator.get(), capacity)) {
                break;
            }
            parts.push_back(splittertest::treeOf(target.get()));
            if (labels) {
                labels->push_back(splittertest::labelOf(target.get()));
            }
        }
        return parts;
    }
};

// The walk gives folders before their contents, each folder at its cost and each file at its
// size and cost, and the names of the folders above each item.
TEST(VolumeSplitter, WalkCountsFoldersAndFilesWithTheirCosts) {
    SplitBed bed;
    bed.Add("a/one.txt", std::string(100, 'x'));
    bed.Add("a/b/two.txt", std::string(200, 'y'));
    bed.Add("three.txt", std::string(300, 'z'));
    CDataDiscSplitterVolume splitter(bed.host);
    splitter.SetSourceVolume(bed.source.get());
    ASSERT_EQ(bed.host.waitTexts.size(), 1u);
    EXPECT_EQ(bed.host.waitTexts[0], u"One moment please...\nAnalyzing data.");
    EXPECT_EQ(splitter.GetName(), u"Data");
    EXPECT_EQ(splitter.GetItemCount(), 5);
    EXPECT_EQ(splitter.GetFileCount(), 3);
    EXPECT_EQ(splitter.GetTotalSize(), 2 * kFolder + 600 + 3 * kFile);
    EXPECT_EQ(splitter.GetMaxFileSize(), 300 + kFile);
    std::map<std::u16string, std::pair<std::int64_t, std::vector<std::u16string>>> items;
    for (const auto& item : splitter.GetItems()) {
        items[item->name] = {item->size, item->ancestors};
        EXPECT_EQ(item->isFile, static_cast<bool>(item->file))
            << std::string(item->name.begin(), item->name.end());
    }
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(items[u"a"], std::make_pair(kFolder, Names{}));
    EXPECT_EQ(items[u"b"], std::make_pair(kFolder, Names{u"a"}));
    EXPECT_EQ(items[u"two.txt"], std::make_pair(200 + kFile, Names{u"b", u"a"}));
    EXPECT_EQ(items[u"three.txt"], std::make_pair(300 + kFile, Names{}));
    // All of it fits one CD; the queue holds every item, the next one last.
    EXPECT_EQ(splitter.DiscsNeeded(1, -1), 1);
    EXPECT_EQ(splitter.GetRemainingItemCount(), 5);
}

// Files of 1, 4 and 2 GB in walk order onto discs of 4.7 GB: in walk order the 4 GB file
// ends the first part; largest first it takes the first part alone.
TEST(VolumeSplitter, OneFourTwoGigabytesWithAndWithoutFolderSplitting) {
    struct SCase {
        bool split;
        std::vector<std::vector<std::u16string>> parts;
    };
    const SCase cases[] = {
        {false, {{u"f1.bin"}, {u"f2.bin"}, {u"f3.bin"}}},
        {true, {{u"f2.bin"}, {u"f3.bin", u"f1.bin"}}},
    };
    for (const SCase& c : cases) {
        SplitBed bed;
        bed.AddSparse("f1.bin", 1 * kGB);
        bed.AddSparse("f2.bin", 4 * kGB);
        bed.AddSparse("f3.bin", 2 * kGB);
        bed.host.settings[u"DiscSpanning\\SortingMode"] = c.split ? 1 : 0;
        CDataDiscSplitterVolume splitter(bed.host);
        splitter.SetSourceVolume(bed.source.get());
        EXPECT_EQ(splitter.GetFolderSplitting(), c.split);
        std::vector<std::u16string> labels;
        const auto parts = bed.Parts(splitter, 4700 * 1000000LL, &labels);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.split;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::vector<std::u16string> names;
            for (const auto& [path, size] : parts[i]) {
                names.push_back(path);
            }
            std::vector<std::u16string> expected = c.parts[i];
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << c.split << " part " << i;
            EXPECT_EQ(labels[i],
                      CDataDiscSplitterBase::PartLabel(u"Data", static_cast<int>(i) + 1));
        }
        EXPECT_EQ(splitter.GetPlacedItemCount(), 3);
        EXPECT_EQ(splitter.GetPlacedSize(), 7 * kGB + 3 * kFile);
        EXPECT_TRUE(bed.host.errors.empty());
    }
}

// Folders are made on the target as needed, at every depth, and a folder met again is reused;
// the third part of a volume named Backup is "Backup (#3)".
TEST(VolumeSplitter, PartsRebuildTheFoldersAboveTheirItems) {
    SplitBed bed(u"Backup");
    bed.Add("a/b/one.txt", std::string(3000, '1'));
    bed.Add("a/b/two.txt", std::string(3000, '2'));
    bed.Add("a/c.txt", std::string(3000, '3'));
    CDataDiscSplitterVolume splitter(bed.host);
    splitter.SetSourceVolume(bed.source.get());
    // Room for one file of each part beside the margin.
    std::vector<std::u16string> labels;
    const auto parts = bed.Parts(splitter, 3000 + kFile + kMargin + 2999, &labels);
    ASSERT_EQ(parts.size(), 3u);
    using Tree = std::map<std::u16string, std::uint64_t>;
    EXPECT_EQ(parts[0], (Tree{{u"a/", 0}, {u"a/b/", 0}, {u"a/b/one.txt", 3000}}));
    EXPECT_EQ(parts[1], (Tree{{u"a/", 0}, {u"a/b/", 0}, {u"a/b/two.txt", 3000}}));
    EXPECT_EQ(parts[2], (Tree{{u"a/", 0}, {u"a/c.txt", 3000}}));
    EXPECT_EQ(labels[2], u"Backup (#3)");
}

// The mode comes from the project's settings, is stored when changed before the first part,
// and is fixed once an item went into a part.
TEST(VolumeSplitter, FolderSplittingIsStoredUntilTheFirstPart) {
    SplitBed bed;
    bed.Add("small.txt", std::string(10, 's'));
    bed.Add("zlarge.txt", std::string(2000, 'l'));
    CDataDiscSplitterVolume splitter(bed.host);
    splitter.SetSourceVolume(bed.source.get());
    EXPECT_FALSE(splitter.GetFolderSplitting());
    EXPECT_EQ(splitter.GetQueue().back()->name, u"small.txt");
    splitter.SetFolderSplitting(false);
    EXPECT_TRUE(bed.host.writes.empty());
    splitter.SetFolderSplitting(true);
    ASSERT_EQ(bed.host.writes.size(), 1u);
    EXPECT_EQ(bed.host.writes[0], std::make_pair(std::u16string(u"DiscSpanning\\SortingMode"), 1));
    // Largest first.
    EXPECT_EQ(splitter.GetQueue().back()->name, u"zlarge.txt");
    const Ref<vorx::IVolume> target = bed.engine.newVolume();
    const auto creator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(target.get()));
    ASSERT_TRUE(splitter.CopyDataPartToVolume(target.get(), creator.get(), 2000 + kFile + kMargin));
    EXPECT_EQ(splitter.GetPartCount(), 1);
    splitter.SetFolderSplitting(false);
    EXPECT_TRUE(splitter.GetFolderSplitting());
    EXPECT_EQ(bed.host.writes.size(), 1u);
}

// Without folder splitting the next item decides whether another part can follow. A part that
// could take nothing fails, naming the item, instead of making an empty disc after empty disc.
TEST(VolumeSplitter, APartThatWouldStayEmptyFailsNamingTheItem) {
    SplitBed bed;
    bed.Add("a.txt", std::string(100, 'a'));
    bed.Add("b.txt", std::string(30000, 'b'));
    bed.Add("c.txt", std::string(100, 'c'));
    CDataDiscSplitterVolume splitter(bed.host);
    splitter.SetSourceVolume(bed.source.get());
    const std::int64_t capacity = 1000 + kFile + kMargin;
    EXPECT_TRUE(splitter.HasItemSmallerThan(capacity));
    const Ref<vorx::IVolume> first = bed.engine.newVolume();
    const auto creator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(first.get()));
    ASSERT_TRUE(splitter.CopyDataPartToVolume(first.get(), creator.get(), capacity));
    EXPECT_EQ(splittertest::treeOf(first.get()).size(), 1u);
    // b.txt is next and larger than a disc; c.txt, small, lies at the queue's front.
    ASSERT_EQ(splitter.GetQueue().front()->name, u"c.txt");
    EXPECT_FALSE(splitter.HasItemSmallerThan(capacity));
    const Ref<vorx::IVolume> second = bed.engine.newVolume();
    const auto secondCreator = Ref<CBytesAddedCreator>::adopt(new CBytesAddedCreator(second.get()));
    EXPECT_FALSE(splitter.CopyDataPartToVolume(second.get(), secondCreator.get(), capacity));
    EXPECT_EQ(splitter.GetPartCount(), 1);
    EXPECT_EQ(splitter.GetRemainingItemCount(), 2);
    ASSERT_EQ(bed.host.errors.size(), 1u);
    EXPECT_NE(bed.host.errors[0].find(u"b.txt"), std::u16string::npos);
    EXPECT_TRUE(splittertest::treeOf(second.get()).empty());
    // Missing target or part project: nothing happens.
    EXPECT_FALSE(splitter.CopyDataPartToVolume(nullptr, secondCreator.get(), capacity));
    EXPECT_FALSE(splitter.CopyDataPartToVolume(second.get(), nullptr, capacity));
    EXPECT_EQ(splitter.GetPartCount(), 1);
}

// The engine's own estimate of the part's image bounds it: no part exceeds the capacity, and
// every file lands on exactly one part, byte for byte the same size.
TEST(VolumeSplitter, EnginePartsStayWithinTheirCapacity) {
    SplitBed bed;
    for (int i = 0; i < 12; ++i) {
        bed.Add("d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".bin",
                std::string(static_cast<std::size_t>(40000 + 7000 * i), 'q'));
    }
    const std::int64_t capacity = 400000;
    for (const bool split : {false, true}) {
        bed.host.settings[u"DiscSpanning\\SortingMode"] = split ? 1 : 0;
        CDataDiscSplitterVolume splitter(bed.host);
        splitter.SetSourceVolume(bed.source.get());
        std::map<std::u16string, int> seen;
        int parts = 0;
        while (splitter.GetRemainingItemCount() > 0 && parts < 20) {
            const Ref<vorx::IVolume> target = bed.engine.newVolume();
            const auto creator = engineCreator(target.get());
            ASSERT_TRUE(creator);
            ASSERT_TRUE(splitter.CopyDataPartToVolume(target.get(), creator.get(), capacity));
            EXPECT_LE(creator->GetEstimatedSize(), capacity);
            for (const auto& [path, size] : splittertest::treeOf(target.get())) {
                if (path.back() != u'/') {
                    ++seen[path];
                }
            }
            ++parts;
        }
        EXPECT_EQ(seen.size(), 12u) << split;
        for (const auto& [path, count] : seen) {
            EXPECT_EQ(count, 1) << split;
        }
        EXPECT_GE(parts, 2);
    }
}

}  // namespace
