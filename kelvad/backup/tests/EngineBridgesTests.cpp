// The engine's side of a backup archive: a part as a weak read stream over the part manager,
// its progress on the medium, its errors as engine reports, and the file-system modifier that
// registers the parts with a disc image and adds the complete ones as files.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/ArchivingStream2WeakReadStream.h"
#include "kelvad/backup/BackupFilesystemModifier.h"
#include "kelvad/backup/LoggedError.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/Objects.h"
#include "zubarc/Compressor.h"
#include "zubarc/tests/MemoryStreams.h"

namespace {

using namespace archivetest;
using vorx::Ref;
using Bytes = std::vector<std::uint8_t>;

// A part manager with counters set by the test; it begins the parts of the archive it is given
// (or of another top stream), or refuses.
class CTestPartManager final : public IBackupPartManager {
public:
    bool BeginNextPart(zubarc::CArchivingStream*& archiving,
                       zubarc::IMultiPartStream*& top) override {
        ++begun;
        if (refuse || this->top == nullptr || this->top->isEndOfStream()) {
            return false;
        }
        this->top->beginPart(limit);
        archiving = this->archiving;
        top = this->top;
        return true;
    }
    void AddBytesWritten(std::uint64_t count) override { written += count; }
    void OnPartEnded() override { ++ended; }
    std::uint64_t GetBytesWritten() override { return written; }
    std::uint64_t GetBytesWrittenAtDiscStart() override { return writtenAtDiscStart; }
    std::uint64_t GetSourcePositionAtDiscStart() override { return sourceAtDiscStart; }

    zubarc::CArchivingStream* archiving = nullptr;
    zubarc::IMultiPartStream* top = nullptr;
    std::int64_t limit = -1;
    bool refuse = false;
    int begun = 0;
    int ended = 0;
    std::uint64_t written = 0;
    std::uint64_t writtenAtDiscStart = 0;
    std::uint64_t sourceAtDiscStart = 0;
};

// A backup archive of a folder tree, made by the backup's item cursor.
struct SArchive {
    SArchive(const fs::path& root, bool compress, vorx::IMessageSink* sink)
        : cursor(sink, walkOf(root, nullptr)),
          archive(&cursor, compress ? static_cast<zubarc::ICompressor*>(&zlibData) : &xorData,
                  compress ? static_cast<zubarc::ICompressor*>(&zlibIndex) : &xorIndex,
                  settings()) {
        archive.setArchiveId(0x5EED);
    }
    static zubarc::ArchivingSettings settings() {
        zubarc::ArchivingSettings settings;
        settings.threads = 1;
        return settings;
    }

    CURIEnum2ArchiveItemCursor cursor;
    zubarc::CZLibCompressor zlibData, zlibIndex;
    zubarc::CXorCompressor xorData, xorIndex;
    zubarc::CArchivingStream archive;
};

Ref<CArchivingStream2WeakReadStream> partStream(IBackupPartManager& manager,
                                                vorx::IMessageSink* sink, std::uint64_t total,
                                                std::int64_t capacity) {
    return Ref<CArchivingStream2WeakReadStream>::adopt(
        new CArchivingStream2WeakReadStream(&manager, sink, total, capacity));
}

Bytes readToEnd(vorx::IWeakReadStream& stream, std::uint32_t chunk) {
    Bytes bytes;
    Bytes buffer(chunk);
    while (!stream.IsEndOfStream()) {
        const std::uint32_t got = stream.Read(buffer.data(), chunk);
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
    }
    return bytes;
}

// Random bytes; below 256 values they compress to about log2(values) / 8.
std::string randomText(std::size_t length, unsigned values = 256) {
    std::mt19937 random(7);
    std::string text(length, '\0');
    for (char& c : text) {
        c = static_cast<char>(random() % values);
    }
    return text;
}

// Archives the tree once: reading the sources sets the access times that reading leaves, so
// that two archives made after it hold equal items.
void settleAccessTimes(const fs::path& root) {
    SArchive once(root, false, nullptr);
    zubarc::test::readAllParts(once.archive, -1);
}

TEST(PartStream, DeliversOnePartOfTheArchiveAndTellsItsEnd) {
    CTempTree tree;
    tree.file("a.txt", std::string(5000, 'a'));
    tree.file("sub/b.bin", randomText(200000));
    settleAccessTimes(tree.root());
    const auto sink = newSink();
    SArchive viaStream(tree.root(), true, sink.get());
    SArchive direct(tree.root(), true, sink.get());
    CTestPartManager manager;
    manager.archiving = &viaStream.archive;
    manager.top = &viaStream.archive;
    const auto stream = partStream(manager, sink.get(), 205000, -1);

    EXPECT_EQ(stream->GetLength(), -1);
    EXPECT_FALSE(stream->IsEndOfStream());
    const Bytes bytes = readToEnd(*stream, 4096);
    // The bytes are the archive's own, and the manager counted them.
    const auto parts = zubarc::test::readAllParts(direct.archive, -1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0] == bytes);
    EXPECT_EQ(stream->state(), CArchivingStream2WeakReadStream::kEnded);
    EXPECT_FALSE(stream->HasError());
    EXPECT_EQ(stream->GetLength(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(stream->GetPosition(), bytes.size());
    EXPECT_EQ(manager.written, bytes.size());
    EXPECT_EQ(manager.begun, 1);
    EXPECT_EQ(manager.ended, 1);
    // Ended: nothing more, and the part manager is not asked again.
    Bytes buffer(100);
    EXPECT_EQ(stream->Read(buffer.data(), 100), 0u);
    EXPECT_EQ(manager.begun, 1);
    EXPECT_EQ(manager.ended, 1);
    // Compressible data: fewer archive bytes than source bytes per measurement.
    EXPECT_LT(stream->outputRatio(), 1.0);

    void* out = nullptr;
    EXPECT_FALSE(stream->QueryInterface(vorx::kIdReadStream, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(stream->QueryInterface(vorx::kIdWeakReadStream, &out));
    static_cast<vorx::IInterface*>(out)->Release();
    EXPECT_FALSE(stream->Seek(0));
    EXPECT_FALSE(stream->CanRestart(0));
    EXPECT_TRUE(sink->messages().empty());
}

TEST(PartStream, ARefusedFirstPartDeliversNothing) {
    CTestPartManager manager;
    manager.refuse = true;
    const auto stream = partStream(manager, nullptr, 1000, -1);
    Bytes buffer(64);
    EXPECT_EQ(stream->Read(buffer.data(), 64), 0u);
    EXPECT_TRUE(stream->IsEndOfStream());
    EXPECT_FALSE(stream->HasError());
    EXPECT_EQ(stream->GetLength(), 0);
    EXPECT_EQ(manager.ended, 0);
}

TEST(PartStream, TheRatioIsNotMeasuredAgainOnceAMegabyteWentByWithoutIt) {
    CTempTree tree;
    // Half the entropy of random bytes: about 1.5 MiB of archive for 3 MiB of source.
    tree.file("big.bin", randomText(3 << 20, 16));
    const auto sink = newSink();
    for (const std::uint32_t firstRead : {65536u, 1200000u}) {
        SCOPED_TRACE(firstRead);
        SArchive made(tree.root(), true, sink.get());
        CTestPartManager manager;
        manager.archiving = &made.archive;
        manager.top = &made.archive;
        const auto stream = partStream(manager, sink.get(), 3 << 20, -1);
        Bytes buffer(firstRead);
        stream->Read(buffer.data(), firstRead);
        readToEnd(*stream, 65536);
        if (firstRead >= 1048576) {
            // A first read of more than the window: the ratio keeps its start value.
            EXPECT_EQ(stream->outputRatio(), 1.0);
        } else {
            EXPECT_LT(stream->outputRatio(), 0.9);
        }
    }
}

TEST(PartStream, ProgressOnTheMedium) {
    // The archiving stream at source position 250 of an estimate of 1000.
    CTempTree tree;
    tree.file("quarter.bin", std::string(250, 'q'));
    const auto sink = newSink();
    SArchive made(tree.root(), true, sink.get());
    CTestPartManager atQuarter;
    atQuarter.archiving = &made.archive;
    atQuarter.top = &made.archive;
    const auto quarter = partStream(atQuarter, sink.get(), 1000, -1);
    readToEnd(*quarter, 4096);
    EXPECT_EQ(made.archive.getItemDataBytesWritten(), 250u);
    // Measured once: the ratio moved, but an unknown capacity reads the source position.
    EXPECT_DOUBLE_EQ(quarter->GetProgress(), 0.25);

    struct SCase {
        const char* what;
        std::uint64_t total;
        std::int64_t capacity;
        std::uint64_t written, writtenAtDiscStart, sourceAtDiscStart;
        double progress;
    };
    const SCase cases[] = {
        {"the rest of the backup fits: share of it", 2000, 10000, 500, 0, 0, 0.25},
        {"the medium is smaller: share of the medium", 2000, 1000, 500, 0, 0, 0.5},
        {"bytes of earlier discs do not count", 2000, 1000, 1500, 1000, 0, 0.5},
        {"the rest after this disc's start", 3000, 10000, 500, 0, 1000, 0.25},
        {"more written than the medium holds", 2000, 1000, 5000, 0, 0, 1.0},
        {"capacity 0", 2000, 0, 500, 0, 0, -1.0},
        {"no estimate, known capacity", 0, 1000, 500, 0, 0, -1.0},
        {"no estimate, unknown capacity", 0, -1, 500, 0, 0, -1.0},
        {"nothing expected any more", 2000, 1000, 500, 0, 2000, -1.0},
        {"estimate passed before this disc", 2000, -1, 500, 0, 2500, -1.0},
        {"unknown capacity before the first read", 2000, -1, 0, 0, 0, 0.0},
    };
    for (const SCase& test : cases) {
        CTestPartManager manager;
        manager.written = test.written;
        manager.writtenAtDiscStart = test.writtenAtDiscStart;
        manager.sourceAtDiscStart = test.sourceAtDiscStart;
        const auto stream = partStream(manager, nullptr, test.total, test.capacity);
        EXPECT_DOUBLE_EQ(stream->GetProgress(), test.progress) << test.what;
    }
}

// A top stream that fails on its first read.
class CFailingTop final : public zubarc::test::MemoryMultiPartStream {
public:
    explicit CFailingTop(bool logged) : MemoryMultiPartStream({{1, 2, 3}}), m_logged(logged) {}
    std::int32_t read(void*, std::int32_t) override {
        ++reads;
        const zubarc::CError error(zubarc::kReadFailed, "CWin32FileStream: read error");
        if (m_logged) {
            throw CLoggedError<zubarc::CError>(error);
        }
        throw error;
    }
    int reads = 0;

private:
    bool m_logged;
};

TEST(PartStream, ArchiveErrorsEndTheStreamAndAreReportedOnce) {
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged);
        const auto sink = newSink();
        CFailingTop top(logged);
        CTestPartManager manager;
        manager.top = &top;
        const auto stream = partStream(manager, sink.get(), 1000, -1);
        Bytes buffer(16);
        EXPECT_EQ(stream->Read(buffer.data(), 16), 0u);
        EXPECT_TRUE(stream->HasError());
        EXPECT_TRUE(stream->IsEndOfStream());
        EXPECT_EQ(stream->GetLength(), -1);
        EXPECT_EQ(stream->Read(buffer.data(), 16), 0u);
        EXPECT_EQ(top.reads, 1);
        EXPECT_EQ(manager.ended, 0);
        const auto reports = reportsOf(*sink);
        if (logged) {
            EXPECT_TRUE(reports.empty());
        } else {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].party, "zubarc::CError");
            EXPECT_EQ(reports[0].code, zubarc::kReadFailed);
            EXPECT_EQ(reports[0].message, "CWin32FileStream: read error");
            EXPECT_FALSE(reports[0].hasFileName);
        }
    }
}

// The part list as the backup manager keeps it.
class CTestPartList final : public IBackupReadStreamManager {
public:
    struct SPart {
        std::u16string name;
        std::u16string reference;
        bool complete = false;
        Ref<vorx::IWeakReadStream> stream;
    };

    void UpdateParts() override { ++updates; }
    std::u16string GetPartFolder(int) override { return u"/"; }
    std::u16string GetPartName(int part) override { return parts.at(part).name; }
    Ref<vorx::IWeakReadStream> GetPartStream(int part) override { return parts.at(part).stream; }
    double GetPartWeight(int) override { return 1.0; }
    std::u16string GetPartReference(int part) override { return parts.at(part).reference; }
    void SetPartReference(int part, const std::u16string& reference) override {
        parts.at(part).reference = reference;
    }
    bool IsPartComplete(int part) override { return parts.at(part).complete; }
    int GetPartCount() override { return static_cast<int>(parts.size()); }

    void add(const std::u16string& name, CTestPartManager& manager) {
        SPart part;
        part.name = name;
        part.stream = Ref<vorx::IWeakReadStream>(partStream(manager, nullptr, 0, -1));
        parts.push_back(part);
    }

    std::vector<SPart> parts;
    int updates = 0;
};

class CTestImageFilesystem final
    : public vorx::CInterface_Impl<vorx::IImageFilesystem, vorx::kIdImageFilesystem> {
public:
    bool Exists(vorx::IString* path) override {
        const std::string text = utf8(engineTextOf(path));
        return text == "/" || files.count(text) > 0;
    }
    bool CreateFolder(vorx::IString* path) override {
        folders.push_back(utf8(engineTextOf(path)));
        return true;
    }
    bool AddFile(vorx::IString* folder, vorx::IString* name, vorx::IString* reference) override {
        const std::string path = utf8(engineTextOf(folder)) + utf8(engineTextOf(name));
        adds.push_back(path);
        if (refuse) {
            return false;
        }
        files[path] = utf8(engineTextOf(reference));
        return true;
    }

    std::map<std::string, std::string> files;  // path -> reference
    std::vector<std::string> folders;
    std::vector<std::string> adds;
    bool refuse = false;
};

class CTestStreamRegistry final
    : public vorx::CInterface_Impl<vorx::IStreamRegistry, vorx::kIdStreamRegistry> {
public:
    vorx::IString* RegisterStream(vorx::IWeakReadStream* stream, double weight) override {
        streams.push_back(Ref<vorx::IWeakReadStream>::share(stream));
        weights.push_back(weight);
        const std::u16string text = u"stream:" + utf16(std::to_string(streams.size()));
        return vorx::makeWideText(text.c_str(), -1);
    }
    std::vector<Ref<vorx::IWeakReadStream>> streams;
    std::vector<double> weights;
};

TEST(BackupFilesystemModifier, RegistersEveryPartAndAddsTheCompleteOnes) {
    CTestPartManager manager;
    CTestPartList list;
    list.add(u"Backup.001.zubbak", manager);
    list.add(u"Backup.002.zubbak", manager);
    const auto modifier =
        Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(&list));
    const auto image = Ref<CTestImageFilesystem>::adopt(new CTestImageFilesystem);
    const auto registry = Ref<CTestStreamRegistry>::adopt(new CTestStreamRegistry);

    // No part complete yet: both streams registered, no file added.
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(list.updates, 1);
    EXPECT_TRUE(image->adds.empty());
    ASSERT_EQ(registry->streams.size(), 2u);
    EXPECT_EQ(registry->streams[0].get(), list.parts[0].stream.get());
    EXPECT_EQ(registry->weights, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(list.parts[0].reference, u"stream:1");
    EXPECT_EQ(list.parts[1].reference, u"stream:2");

    // The first part complete and a third begun: the file comes, the new part is registered,
    // nothing is registered twice.
    list.parts[0].complete = true;
    list.add(u"Backup.003.zubbak", manager);
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(image->files,
              (std::map<std::string, std::string>{{"/Backup.001.zubbak", "stream:1"}}));
    EXPECT_EQ(image->folders, std::vector<std::string>{"/"});
    EXPECT_EQ(registry->streams.size(), 3u);
    EXPECT_EQ(list.parts[2].reference, u"stream:3");
    EXPECT_EQ(modifier->registeredParts(), 3);

    // A file already in the image is not added again.
    list.parts[1].complete = true;
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(image->adds, (std::vector<std::string>{"/Backup.001.zubbak", "/Backup.002.zubbak"}));
    EXPECT_EQ(registry->streams.size(), 3u);

    void* out = nullptr;
    EXPECT_TRUE(modifier->QueryInterface(vorx::kIdDiscImageFilesystemModifier, &out));
    static_cast<vorx::IInterface*>(out)->Release();
    EXPECT_FALSE(modifier->QueryInterface(vorx::kIdWeakReadStream, &out));
}

TEST(BackupFilesystemModifier, StopsAtThePartTheImageRefuses) {
    CTestPartManager manager;
    CTestPartList list;
    list.add(u"Backup.zubbak", manager);
    const auto modifier =
        Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(&list));
    const auto image = Ref<CTestImageFilesystem>::adopt(new CTestImageFilesystem);
    const auto registry = Ref<CTestStreamRegistry>::adopt(new CTestStreamRegistry);
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    list.parts[0].complete = true;
    list.add(u"Backup.002.zubbak", manager);
    image->refuse = true;
    EXPECT_FALSE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(image->adds, std::vector<std::string>{"/Backup.zubbak"});
    // Nothing further is registered after the refusal.
    EXPECT_EQ(registry->streams.size(), 1u);
}

}  // namespace

namespace {

// A part complete before it is registered (a file of known length) is added in the round after
// its registration; a path the image holds already that the modifier did not add refuses the
// image instead of leaving the part out behind it.
TEST(BackupFilesystemModifier, AddsRegisteredPartsAndRefusesAPathItDidNotAdd) {
    CTestPartManager manager;
    CTestPartList list;
    list.add(u"config.xml", manager);
    list.parts[0].complete = true;
    const auto modifier =
        Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(&list));
    const auto image = Ref<CTestImageFilesystem>::adopt(new CTestImageFilesystem);
    const auto registry = Ref<CTestStreamRegistry>::adopt(new CTestStreamRegistry);
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_TRUE(image->adds.empty());
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(image->adds, std::vector<std::string>{"/config.xml"});
    // Its own file again is no stranger.
    EXPECT_TRUE(modifier->ModifyFilesystem(image.get(), registry.get()));

    CTestPartList other;
    other.add(u"config.xml", manager);
    other.parts[0].complete = true;
    const auto second =
        Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(&other));
    EXPECT_TRUE(second->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_FALSE(second->ModifyFilesystem(image.get(), registry.get()));
    EXPECT_EQ(image->files.at("/config.xml"), "stream:1");
}

}  // namespace
