/*
 * Exercises the trees of directory and file nodes, plain and CD-XA, through their interfaces and
 * through the implementing classes. The first fixture starts from an empty root on a test volume;
 * its tests add, rename, copy and remove nodes and then compare the sizes and counts that the
 * change should have passed on to parents and volume. The second builds a small image in memory
 * and loads its root from there, which shows what differs for nodes read from disc: they have a
 * sector and fixed dates, and they cannot be removed.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/tests/TestVolume.h"
#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorx::Ref;
using vorxtest::Text;

std::vector<std::string> names(vorx::IEnum* e, int32_t id) {
    std::vector<std::string> out;
    e->Reset();
    while (e->HasMore()) {
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(e->Next(id)));
        if (!node) {
            out.push_back("<none>");
            continue;
        }
        auto name = Ref<vorx::IString>::adopt(node->GetName());
        out.emplace_back(name->GetText());
    }
    return out;
}

class ISOTree : public ::testing::Test {
protected:
    // Each member uses the one before it, so this order must stay: the root is released first,
    // then the volume, then the engine.
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    testing_fs::TreeVolume volume{engine.get(), 0x1};
    Ref<CISODirectory> root = Ref<CISODirectory>::adopt(new CISODirectory(&volume));
    vorx::IDirectory* rootView() { return root->directoryView(); }
    // The content is the given number of bytes of value 7; the caller holds its own reference to
    // the file, apart from the tree's.
    Ref<vorx::IFile> addFile(vorx::IDirectory* dir, const std::string& name, size_t size) {
        return Ref<vorx::IFile>::adopt(
            dir->AddFile(Text(name).get(), vorxtest::Bytes(std::vector<uint8_t>(size, 7)).get()));
    }
};

TEST_F(ISOTree, NewNodesAreDatedNowInTheLocalZone) {
    auto file = addFile(rootView(), "a.txt", 1);
    const auto d0 = file->GetDate(0);
    EXPECT_EQ(file->GetDate(1), d0);
    EXPECT_EQ(file->GetDate(2), d0);
    // Taken after the file was made, so the two clocks may differ by a little; the check below
    // allows 5 seconds.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(d0.zoneOffset, static_cast<int64_t>(local.tm_gmtoff) * 1000000000LL);
    // File times count nanoseconds from 1601, and 11644473600 seconds lie between that and the
    // Unix epoch of 1970.
    const uint64_t unixSeconds = d0.utcTime / 1000000000ULL - 11644473600ULL;
    // Both values are unsigned here, so the smaller is taken from the larger; the other way round
    // the difference would wrap to a huge number.
    EXPECT_LE(unixSeconds > static_cast<uint64_t>(t) ? unixSeconds - t : t - unixSeconds, 5u);
    EXPECT_TRUE(file->SetDate(0, 0, 42));
    EXPECT_EQ(file->GetDate(0).utcTime, 42u);
    // The dates have the indices 0 to 2, so 3 is refused.
    EXPECT_FALSE(file->SetDate(3, 0, 42));
}

TEST_F(ISOTree, RecordSizesReachTheParentsAndGrandparents) {
    auto sub = Ref<vorx::IDirectory>::adopt(rootView()->AddDirectory(Text("sub").get()));
    auto subDir = CISONode::queryObject<CISODirectory>(sub.get(), kIdDirectoryObject);
    // Measured after the subdirectory was added, so its own record is already counted and later
    // growth comes from its contents alone.
    const int64_t rootBefore = root->content();
    auto file = addFile(sub.get(), "f", 10);
    // "f" with flags 0x1: min(1, 12) + 34.
    EXPECT_EQ(subDir->content(), 35);
    // The subdirectory grew from nothing to one sector.
    EXPECT_EQ(root->content(), rootBefore + 2048);

    // Six characters give 6 + 34 = 40 instead of 35. The subdirectory still fits one sector, so
    // nothing changes for the root.
    ASSERT_TRUE(file->SetName(Text("longer").get()));
    EXPECT_EQ(subDir->content(), 40);
    EXPECT_EQ(root->content(), rootBefore + 2048);

    // Crossing a multiple of 2048 in the subdirectory grows the root by one more sector.
    std::vector<Ref<vorx::IFile>> more;
    // Names of two characters count 36 and names of three count 37. From 40, the files n0 to n9
    // lead to 400 and 45 more to 2065, the first value above 2048.
    for (int i = 0; subDir->content() <= 2048; ++i) {
        more.push_back(addFile(sub.get(), "n" + std::to_string(i), 1));
    }
    EXPECT_EQ(root->content(), rootBefore + 4096);
    EXPECT_EQ(subDir->GetDirectorySize(), 4096);

    // Renaming a node changes its record by the difference of the name lengths.
    const int64_t before = subDir->content();
    // The name grows from 2 to 9 characters, still below the limit of 12 at which longer names
    // stop adding to the size.
    ASSERT_TRUE(more[0]->SetName(Text("n0_longer").get()));
    EXPECT_EQ(subDir->content(), before + 7);
}

TEST_F(ISOTree, RemovingFilesAdjustsTheVolume) {
    auto file = addFile(rootView(), "data.bin", 5000);
    // 5000 bytes occupy three sectors, 3 * 2048 = 6144; the volume counts whole sectors, not
    // bytes.
    EXPECT_EQ(volume.fileBytes, 6144);
    EXPECT_EQ(volume.files, 1);
    auto placeholder =
        Ref<vorx::IFile>::adopt(root->AddPlaceholderFile(Text("old.bin").get(), 100, 5000));
    EXPECT_TRUE(placeholder->IsImported());
    EXPECT_EQ(volume.files, 2);

    EXPECT_TRUE(rootView()->Remove(file.get()));
    // Zero although the placeholder of 5000 bytes is still in the tree: it is in the file count
    // but not in the bytes.
    EXPECT_EQ(volume.fileBytes, 0);
    EXPECT_EQ(volume.files, 1);
    // The test still holds the file, but it is no longer a child of the root, so a second removal
    // fails.
    EXPECT_FALSE(rootView()->Remove(file.get()));

    // An imported file's data lies on an earlier session and never counted.
    EXPECT_TRUE(rootView()->Remove(placeholder.get()));
    EXPECT_EQ(volume.fileBytes, 0);
    EXPECT_EQ(root->fileCount(), 0);
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(ISOTree, EnumeratorsYieldChildrenOfTheirKind) {
    auto f1 = addFile(rootView(), "one", 1);
    auto d = Ref<vorx::IDirectory>::adopt(rootView()->AddDirectory(Text("dir").get()));
    auto f2 = addFile(rootView(), "two", 1);
    struct Case {
        int32_t kind;
        int32_t id;
        std::vector<std::string> expected;
        int32_t count;
    };
    // The last two rows ask the same enumerator kind for different ids. The directory cannot
    // answer as a file, yet it keeps its place and still counts, so the count stays 3.
    const Case cases[] = {
        {vorx::kEnumFiles, vorx::kIdNode, {"one", "two"}, 2},
        {vorx::kEnumDirectories, vorx::kIdNode, {"dir"}, 1},
        {vorx::kEnumAll, vorx::kIdNode, {"one", "dir", "two"}, 3},
        {vorx::kEnumAll, vorx::kIdFile, {"one", "<none>", "two"}, 3},
    };
    for (const auto& c : cases) {
        auto e = Ref<vorx::IEnum>::adopt(rootView()->Enumerate(c.kind));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetCount(), c.count);
        EXPECT_EQ(names(e.get(), c.id), c.expected) << c.kind;
    }
    // An unknown kind gives no enumerator at all.
    EXPECT_FALSE(rootView()->Enumerate(4));

    // A clone goes on from where its original stands.
    auto e = Ref<vorx::IEnum>::adopt(rootView()->Enumerate(vorx::kEnumAll));
    e->Reset();
    // Moves past "one"; the temporary reference releases the node that Next hands out.
    Ref<vorx::IInterface>::adopt(e->Next(vorx::kIdNode));
    auto clone = Ref<vorx::IEnum>::adopt(e->Clone());
    auto next = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(clone->Next(vorx::kIdNode)));
    EXPECT_EQ(std::string(Ref<vorx::IString>::adopt(next->GetName())->GetText()), "dir");

    // Removing the first child leaves a gap that Unload closes.
    ASSERT_TRUE(rootView()->Remove(f1.get()));
    auto all = Ref<vorx::IEnum>::adopt(rootView()->Enumerate(vorx::kEnumAll));
    EXPECT_EQ(names(all.get(), vorx::kIdNode), (std::vector<std::string>{"dir", "two"}));
    // Three slots for two children: the removed one leaves its slot in the list, and enumerators
    // step over it.
    EXPECT_EQ(root->children().size(), 3u);
    EXPECT_TRUE(rootView()->Unload());
    EXPECT_EQ(root->children().size(), 2u);
}

TEST_F(ISOTree, InterfaceIdsOfTheNodeClasses) {
    // Declared before its root so that it is destroyed after it.
    testing_fs::TreeVolume xaVolume{engine.get(), 0x21};
    auto xaRoot = Ref<CXADirectory>::adopt(new CXADirectory(&xaVolume));
    auto xaFile =
        Ref<vorx::IFile>::adopt(xaRoot->AddFile(Text("x").get(), vorxtest::Bytes({1}).get()));
    auto plainFile = addFile(rootView(), "p", 1);
    auto xaView = static_cast<vorx::IXADirectory*>(xaRoot.get());
    struct Case {
        const char* what;
        vorx::IInterface* object;
        std::vector<int32_t> answered;
        std::vector<int32_t> refused;
    };
    // Ids 0, 16 and -2 are answered by all four objects, 17 and -1 by files, 15 and -3 by
    // directories. 143 belongs to the plain kinds, while the XA kinds answer 116 or 115 in its
    // place.
    const Case cases[] = {
        {"file", plainFile.get(), {0, 16, 17, 143, -1, -2}, {15, 116, -3, -6}},
        {"xa file", xaFile.get(), {0, 16, 17, 116, -1, -2, -6}, {143, 15, -3}},
        {"directory", rootView(), {0, 15, 16, 143, -2, -3}, {17, 115, -1}},
        {"xa directory", xaView, {0, 15, 16, 115, -2, -3}, {143, 17, -1}},
    };
    for (const auto& c : cases) {
        for (int32_t id : c.answered) {
            void* out = nullptr;
            EXPECT_TRUE(c.object->QueryInterface(id, &out)) << c.what << " " << id;
            if (out) {
                // A successful query hands over a reference, which has to be given back.
                static_cast<vorx::IInterface*>(out)->Release();
            }
        }
        for (int32_t id : c.refused) {
            // Starts as a non-null value, so the check below proves that a refused query clears
            // the pointer.
            void* out = reinterpret_cast<void*>(1);
            EXPECT_FALSE(c.object->QueryInterface(id, &out)) << c.what << " " << id;
            EXPECT_EQ(out, nullptr);
        }
    }
}

TEST_F(ISOTree, CdXaDirectoriesMakeXaNodes) {
    testing_fs::TreeVolume xaVolume{engine.get(), 0x21};
    auto xaRoot = Ref<CXADirectory>::adopt(new CXADirectory(&xaVolume));
    auto* view = static_cast<vorx::IXADirectory*>(xaRoot.get());
    auto sub = Ref<vorx::IDirectory>::adopt(view->AddDirectory(Text("s").get()));
    EXPECT_TRUE(vorx::query<vorx::IXADirectory>(sub.get(), vorx::kIdXADirectory));

    auto file = Ref<vorx::IFile>::adopt(
        view->AddFile(Text("f").get(), vorxtest::Bytes(std::vector<uint8_t>(2048, 5)).get()));
    auto xa = vorx::query<vorx::IXAFile>(file.get(), vorx::kIdXAFile);
    ASSERT_TRUE(xa);
    // Files added without XA details get the attributes 0x100 and the file number 0.
    EXPECT_EQ(xa->GetXAAttributes(), 0x100);
    EXPECT_EQ(xa->GetFileNumber(), 0);
    auto object = CISONode::queryObject<CXAFile>(file.get(), kIdXAFileObject);
    auto data = Ref<vorx::IReadStream>::adopt(object->GetDataStream());
    const auto sector = vorxtest::ReadAll(data.get());
    // One sector of 2048 data bytes becomes 2336: 8 bytes of subheader, the data, 4 of error
    // detection and 276 of error correction.
    ASSERT_EQ(sector.size(), 2336u);
    EXPECT_EQ(sector[2], 0x88);  // data, and end of file on the last sector

    // Copies: an XA directory takes only XA files, a plain directory any file.
    EXPECT_FALSE(view->AddCopy(addFile(rootView(), "plain", 1).get()));
    auto copy = Ref<vorx::IFile>::adopt(view->AddCopy(file.get()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsImported());
    EXPECT_EQ(std::string(Ref<vorx::IString>::adopt(copy->GetName())->GetText()), "f");
    // The subdirectory is a node too, but AddCopy takes files only.
    EXPECT_FALSE(rootView()->AddCopy(sub.get()));
}

TEST_F(ISOTree, NewFilesReadTheirSourceAndArePlacedByTheBuild) {
    // The source holds two of the four bytes it claims: a read that runs into the gap fails
    // (never zeros in place of the missing bytes), with or without guarded data (0x40), and the
    // source is read again after a rewind.
    for (int32_t flags : {0x1, 0x41}) {
        SCOPED_TRACE(flags);
        testing_fs::TreeVolume v{engine.get(), flags};
        auto r = Ref<CISODirectory>::adopt(new CISODirectory(&v));
        auto source = vorxtest::ByteReadStream::make({1, 2});
        source->claimSize(4);
        auto file = Ref<vorx::IFile>::adopt(r->AddFile(Text("g").get(), source.get()));
        auto object = CISONode::queryObject<CISOFile>(file.get(), kIdFileObject);
        auto data = Ref<vorx::IReadStream>::adopt(object->GetDataStream());
        ASSERT_TRUE(data);
        uint8_t bytes[4] = {9, 9, 9, 9};
        EXPECT_FALSE(data->ReadExact(bytes, 4));
        // After the failed read the buffer may hold the old nines or the two bytes that exist, but
        // not four zeros, which would pass for real content.
        EXPECT_NE(std::vector<uint8_t>(bytes, bytes + 4), std::vector<uint8_t>(4, 0));
        ASSERT_TRUE(data->Rewind());
        ASSERT_TRUE(data->ReadExact(bytes, 1));
        EXPECT_EQ(bytes[0], 1);
        // No build has run, so the file has no sector yet; its size is what the source claims, not
        // the two bytes it holds.
        EXPECT_EQ(object->GetSector(), -1);
        EXPECT_FALSE(object->IsPlaced());
        EXPECT_EQ(file->GetSize(), 4u);
        // Changes the reported size along with the content, so both must show 10 afterwards.
        object->ReplaceWithZeros(10);
        EXPECT_EQ(file->GetSize(), 10u);
        EXPECT_EQ(vorxtest::ReadAll(Ref<vorx::IReadStream>::adopt(file->GetSourceStream()).get()),
                  std::vector<uint8_t>(10, 0));
    }
}

// A medium with a root directory at sector 20 holding a subdirectory (sector 21) and a file
// (sector 22).
class ISOTreeFromDisc : public ::testing::Test {
protected:
    static std::vector<uint8_t> record(const std::string& id, uint32_t extent, uint32_t size,
                                       bool directory) {
        const size_t length = 33 + id.size() + (id.size() % 2 == 0 ? 1 : 0);
        std::vector<uint8_t> r(length, 0);
        r[0] = static_cast<uint8_t>(length);
        fs::iso::SetRecordExtent(r.data(), extent, size, directory);
        // The first three date bytes are years since 1900, month and day: 7 March 2004. The time
        // and the zone stay zero.
        r[18] = 104;
        r[19] = 3;
        r[20] = 7;
        r[32] = static_cast<uint8_t>(id.size());
        std::copy(id.begin(), id.end(), r.begin() + 33);
        return r;
    }
    void SetUp() override {
        // Sector 22, with the file's content, is the last one. The root's four records take 34 +
        // 34 + 36 + 44 = 148 bytes, so they stay within sector 20.
        std::vector<uint8_t> image(23 * 2048, 0);
        size_t at = 20 * 2048;
        for (const auto& r : {record(std::string(1, '\0'), 20, 2048, true),
                              record(std::string(1, '\1'), 20, 2048, true),
                              record("SUB", 21, 2048, true), record("FILE.TXT;1", 22, 5, false)}) {
            std::copy(r.begin(), r.end(), image.begin() + static_cast<ptrdiff_t>(at));
            at += r.size();
        }
        const char content[] = "hello";
        // Copies five characters without the closing zero, to match the size 5 in the record.
        std::copy(content, content + 5, image.begin() + 22 * 2048);
        medium = vorxtest::Bytes(image);
        root = Ref<CISODirectory>::adopt(
            new CISODirectory(&volume, medium.get(), record(std::string(1, '\0'), 20, 2048, true)));
    }
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    testing_fs::TreeVolume volume{engine.get(), 0x1};
    Ref<vorx::IReadStream> medium;
    Ref<CISODirectory> root;
};

TEST_F(ISOTreeFromDisc, LoadReadsTheKindsAsked) {
    struct Case {
        int32_t flags;
        std::vector<std::string> expected;
    };
    // Bit 1 asks for directories and bit 2 for files. The two dot records do not appear, and the
    // version is cut from the name.
    const Case cases[] = {
        {1, {"SUB"}},
        {2, {"FILE.TXT"}},
        {3, {"SUB", "FILE.TXT"}},
        {0, {}},
    };
    // The same root is loaded again and again, so each row also shows that Load replaces the
    // children of the row before: after {"SUB"} the second row expects the file alone.
    for (const auto& c : cases) {
        ASSERT_TRUE(root->Load(c.flags));
        auto e = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll));
        EXPECT_EQ(names(e.get(), vorx::kIdNode), c.expected) << c.flags;
    }
    ASSERT_TRUE(root->Load(2));
    auto files = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
    files->Reset();
    auto file = Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(files->Next(vorx::kIdFile)));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->IsFromDisc());
    EXPECT_EQ(vorxtest::ReadAll(Ref<vorx::IReadStream>::adopt(file->GetSourceStream()).get()),
              (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(CISONode::queryObject<CISOFile>(file.get(), kIdFileObject)->GetSector(), 22);
    // Dates come from the record and cannot be changed.
    const DirectoryDate date =
        ToDirectoryDate(SZonedTime{file->GetDate(1).zoneOffset, file->GetDate(1).utcTime});
    EXPECT_EQ(date[0], 104);
    EXPECT_EQ(date[1], 3);
    EXPECT_EQ(date[2], 7);
    EXPECT_FALSE(file->SetDate(1, 0, 0));
    // A tree read from disc is not changed.
    EXPECT_FALSE(root->Remove(file.get()));
}

TEST_F(ISOTreeFromDisc, UnreadableExtentFailsToLoad) {
    // Extent 40 lies beyond the medium's 23 sectors.
    auto broken = Ref<CISODirectory>::adopt(
        new CISODirectory(&volume, medium.get(), record(std::string(1, '\0'), 40, 2048, true)));
    EXPECT_FALSE(broken->Load(3));
    // A directory made here has nothing to read.
    auto fresh = Ref<CISODirectory>::adopt(new CISODirectory(&volume));
    EXPECT_TRUE(fresh->Load(3));
}

}  // namespace
