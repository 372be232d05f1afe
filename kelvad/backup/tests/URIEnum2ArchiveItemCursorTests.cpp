// The backup's archive item cursor over a project's rule walk: replays from its cache, vetoes,
// the questions about files and folders that cannot be read, and the names a restore reads.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <tuple>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/BackupURIEnumControl.h"
#include "kelvad/backup/LoggedError.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "zubarc/ArchiveReader.h"
#include "zubarc/Compressor.h"
#include "zubarc/FileItems.h"
#include "zubarc/tests/MemoryStreams.h"

namespace {

using namespace archivetest;
using Cursor = CURIEnum2ArchiveItemCursor;

// Everything the writer reads of an item.
struct SSeen {
    std::int32_t kind;
    std::string name;
    std::uint64_t size;
    std::uint64_t created;
    std::uint64_t written;
    std::uint64_t accessed;
    std::uint32_t attributes;
    std::size_t extraBlocks;
    bool operator==(const SSeen&) const = default;
};

SSeen seen(const Cursor& cursor) {
    return {cursor.getKind(),
            cursor.getName(),
            cursor.getSize(),
            cursor.getCreationTime(),
            cursor.getLastWriteTime(),
            cursor.getLastAccessTime(),
            zubarc::readItemFacts(cursor.getExtraData()).attributes,
            cursor.getExtraData().entries().size()};
}

std::vector<SSeen> walkAll(Cursor& cursor) {
    std::vector<SSeen> items;
    while (cursor.moveNext()) {
        items.push_back(seen(cursor));
    }
    return items;
}

std::vector<std::string> namesOf(const std::vector<SSeen>& items) {
    std::vector<std::string> names;
    for (const SSeen& item : items) {
        names.push_back(item.name);
    }
    return names;
}

std::string streamText(Cursor& cursor) {
    zubarc::IStream* stream = cursor.createStream();
    std::string text(static_cast<std::size_t>(stream->getSize()), '\0');
    std::int32_t got = 0;
    while (got < static_cast<std::int32_t>(text.size())) {
        const std::int32_t step =
            stream->read(text.data() + got, static_cast<std::int32_t>(text.size()) - got);
        if (step <= 0) {
            break;
        }
        got += step;
    }
    stream->release();
    return text;
}

// Counts the steps of the walk it wraps.
class CCountingEnum final : public bckprj::CBase, public bckprj::IURIEnum {
public:
    explicit CCountingEnum(vanto::P<bckprj::IURIEnum> inner) : m_inner(std::move(inner)) {}
    bool next() override {
        ++steps;
        return m_inner->next();
    }
    void reset() override { m_inner->reset(); }
    vanto::P<bckprj::IURI> getCurrentUri() const override { return m_inner->getCurrentUri(); }
    vanto::P<bckprj::IURIEnum> clone() const override { return m_inner->clone(); }
    int steps = 0;

private:
    vanto::P<bckprj::IURIEnum> m_inner;
};

class ItemCursor : public ::testing::Test {
protected:
    ItemCursor() {
        tree.file("a.txt", "alpha");
        tree.file("docs/b.txt", "bravo bravo");
        tree.file("docs/.hidden/c.txt", "charlie");
        tree.file("empty.bin", "");
        std::filesystem::create_symlink("a.txt", tree.root() / "link");
    }

    CTempTree tree;
    vorx::Ref<vorx::CMessageSink> sink = newSink();
    CRecordingCallback callback;
};

TEST_F(ItemCursor, ItemsAreNamedByTheirUrisAndReplayedFromTheCache) {
    const auto counting = bckprj::makeObject<CCountingEnum>(walkOf(tree.root(), nullptr));
    Cursor cursor(sink.get(), counting);
    cursor.setCallback(&callback);
    EXPECT_TRUE(cursor.supportsSavedPositions());

    const std::vector<SSeen> first = walkAll(cursor);
    const int steps = counting->steps;
    ASSERT_EQ(first.size(), cursor.cachedCount());
    std::map<std::string, SSeen> byName;
    for (const SSeen& item : first) {
        byName.emplace(item.name, item);
    }
    // The files and folders below the rule's folder, each named by its URI text.
    ASSERT_TRUE(byName.count(tree.uri("docs", true))) << testing::PrintToString(namesOf(first));
    const SSeen& docs = byName.at(tree.uri("docs", true));
    EXPECT_EQ(docs.kind, zubarc::kItemFolder);
    EXPECT_EQ(docs.size, 0u);
    EXPECT_EQ(docs.attributes & zubarc::kAttrHidden, 0u);
    // A dot folder is hidden: its attributes come from its own name, not the "/" after it.
    EXPECT_NE(byName.at(tree.uri("docs/.hidden", true)).attributes & zubarc::kAttrHidden, 0u);
    EXPECT_EQ(byName.at(tree.uri("docs/b.txt")).size, 11u);
    EXPECT_EQ(byName.at(tree.uri("docs/b.txt")).kind, zubarc::kItemFile);
    EXPECT_EQ(byName.at(tree.uri("empty.bin")).size, 0u);
    // A link is a file item of its own whose data is its target, as the archive keeps links.
    const SSeen& link = byName.at(tree.uri("link"));
    EXPECT_EQ(link.kind, zubarc::kItemFile);
    EXPECT_NE(link.attributes & zubarc::kAttrReparsePoint, 0u);
    EXPECT_EQ(link.size, 5u);
    // The owner was asked about each item by its local path (a folder's with its "/").
    EXPECT_EQ(callback.accepted.size(), first.size());
    EXPECT_NE(std::find(callback.accepted.begin(), callback.accepted.end(),
                        (tree.root() / "docs").string() + "/"),
              callback.accepted.end());

    // The end stays the end, and the sources are not asked again.
    EXPECT_FALSE(cursor.moveNext());
    EXPECT_EQ(counting->steps, steps);

    // A rewind replays the same items from the cache.
    cursor.rewind();
    EXPECT_EQ(walkAll(cursor), first);
    EXPECT_EQ(counting->steps, steps);

    // A saved position replays its item; the next item follows it.
    cursor.rewind();
    ASSERT_TRUE(cursor.moveNext());
    ASSERT_TRUE(cursor.moveNext());
    const Cursor::Position second = cursor.savePosition();
    ASSERT_TRUE(cursor.moveNext());
    ASSERT_TRUE(cursor.moveNext());
    cursor.restorePosition(second);
    EXPECT_EQ(seen(cursor), first[1]);
    ASSERT_TRUE(cursor.moveNext());
    EXPECT_EQ(seen(cursor), first[2]);
    cursor.releasePosition(second);

    // A position taken after the last item stays after it (the writer's size estimates save
    // and restore wherever they stand); one taken before the first rewinds.
    while (cursor.moveNext()) {
    }
    const Cursor::Position atEnd = cursor.savePosition();
    cursor.rewind();
    const Cursor::Position beforeFirst = cursor.savePosition();
    cursor.restorePosition(atEnd);
    EXPECT_FALSE(cursor.moveNext());
    cursor.restorePosition(beforeFirst);
    ASSERT_TRUE(cursor.moveNext());
    EXPECT_EQ(seen(cursor), first[0]);
    cursor.releasePosition(atEnd);
    cursor.releasePosition(beforeFirst);

    // Streams are opened anew from the names, also for replayed items.
    cursor.rewind();
    while (cursor.moveNext() && cursor.getName() != tree.uri("docs/b.txt")) {
    }
    EXPECT_EQ(streamText(cursor), "bravo bravo");
    cursor.rewind();
    while (cursor.moveNext() && cursor.getName() != tree.uri("link")) {
    }
    EXPECT_EQ(streamText(cursor), "a.txt");
    EXPECT_EQ(counting->steps, steps);
    EXPECT_TRUE(sink->messages().empty());
}

TEST_F(ItemCursor, AnEmptyListEndsAtOnceAndIsNotAskedAgain) {
    const auto empty =
        bckprj::makeObject<CScriptedURIEnum>(std::vector<CScriptedURIEnum::Entry>{}, nullptr);
    Cursor cursor(sink.get(), empty);
    EXPECT_FALSE(cursor.moveNext());
    cursor.rewind();
    EXPECT_FALSE(cursor.moveNext());
    EXPECT_EQ(empty->steps, 1);
    // A position outside the cache rewinds.
    cursor.restorePosition(nullptr);
    EXPECT_FALSE(cursor.moveNext());
}

TEST_F(ItemCursor, AVetoedItemIsNeverCachedNorReplayed) {
    callback.vetoes = {(tree.root() / "docs/b.txt").string(), (tree.root() / "a.txt").string()};
    const auto list = bckprj::makeObject<CScriptedURIEnum>(
        std::vector<CScriptedURIEnum::Entry>{tree.uri("a.txt"), tree.uri("docs/b.txt"),
                                             tree.uri("empty.bin"), tree.uri("docs", true)},
        nullptr);
    Cursor cursor(sink.get(), list);
    cursor.setCallback(&callback);
    const auto names = namesOf(walkAll(cursor));
    EXPECT_EQ(names, (std::vector<std::string>{tree.uri("empty.bin"), tree.uri("docs", true)}));
    EXPECT_EQ(cursor.cachedCount(), 2u);
    cursor.rewind();
    EXPECT_EQ(namesOf(walkAll(cursor)), names);
    EXPECT_TRUE(sink->messages().empty());
    EXPECT_TRUE(callback.errors.empty());
}

// A file that went between the walk and its item: the report, then the callback decides.
TEST_F(ItemCursor, AFileThatCannotBeOpenedAsksTheCallback) {
    const std::string gone = (tree.root() / "gone.txt").string();
    struct SCase {
        const char* what;
        std::vector<int> answers;  // empty: no callback
        bool recreateOnAsk;
        std::vector<std::string> names;  // of the items delivered; "!" for the abort
        int asked;
    };
    const std::string a = tree.uri("a.txt");
    const std::string g = tree.uri("gone.txt");
    const std::string e = tree.uri("empty.bin");
    const SCase cases[] = {
        {"skip", {IBackupCallback::kItemSkip}, false, {a, e}, 1},
        {"retry, then it is there", {IBackupCallback::kItemRetry}, true, {a, g, e}, 1},
        {"an unknown answer retries", {7, IBackupCallback::kItemSkip}, false, {a, e}, 2},
        {"abort", {IBackupCallback::kItemAbort}, false, {a, "!"}, 1},
        {"no callback skips", {}, false, {a, e}, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::filesystem::remove(gone);
        CRecordingCallback answering;
        answering.answers.assign(test.answers.begin(), test.answers.end());
        if (test.recreateOnAsk) {
            answering.onError = [&](const std::string&) { tree.file("gone.txt", "back"); };
        }
        const auto target = newSink();
        const auto list = bckprj::makeObject<CScriptedURIEnum>(
            std::vector<CScriptedURIEnum::Entry>{a, g, e}, nullptr);
        Cursor cursor(target.get(), list);
        if (!test.answers.empty()) {
            cursor.setCallback(&answering);
        }
        std::vector<std::string> names;
        try {
            while (cursor.moveNext()) {
                names.push_back(cursor.getName());
            }
        } catch (const CLoggedError<zubarc::CError>& error) {
            EXPECT_EQ(error.getCode(), zubarc::kOpenFailed);
            names.push_back("!");
        }
        EXPECT_EQ(names, test.names);
        EXPECT_EQ(static_cast<int>(answering.errors.size()), test.asked);
        for (const std::string& text : answering.errors) {
            EXPECT_EQ(text, gone);
        }
        // Every failure was reported with the file's name before anyone was asked.
        const std::vector<SReport> reports = reportsOf(*target);
        EXPECT_EQ(reports.size(), std::max<std::size_t>(1, answering.errors.size()));
        for (const SReport& report : reports) {
            EXPECT_EQ(report.party, "zubarc::CError");
            EXPECT_EQ(report.code, zubarc::kOpenFailed);
            EXPECT_EQ(report.fileName, gone);
        }
        // A failed item is never cached.
        EXPECT_EQ(cursor.cachedCount(), test.names.back() == "!" ? 1u : test.names.size());
    }
}

TEST_F(ItemCursor, ASourceThatCannotBeReopenedAsksForRetryOnly) {
    const auto list = bckprj::makeObject<CScriptedURIEnum>(
        std::vector<CScriptedURIEnum::Entry>{tree.uri("a.txt")}, nullptr);
    Cursor cursor(sink.get(), list);
    cursor.setCallback(&callback);
    ASSERT_TRUE(cursor.moveNext());
    // The first stream is the file opened when the item was made: its data stay those of the
    // item, whatever happens to the name meanwhile.
    std::filesystem::remove(tree.root() / "a.txt");
    EXPECT_EQ(streamText(cursor), "alpha");
    EXPECT_TRUE(callback.errors.empty());
    // A later stream opens the file again; retry opens once more (the file is back by then).
    callback.answers = {IBackupCallback::kItemRetry};
    callback.onError = [&](const std::string&) { tree.file("a.txt", "again"); };
    EXPECT_EQ(streamText(cursor), "again");
    EXPECT_EQ(callback.errors, std::vector<std::string>{(tree.root() / "a.txt").string()});
    // Skip is no answer here: the error leaves, reported once with the file's name.
    std::filesystem::remove(tree.root() / "a.txt");
    callback.onError = nullptr;
    for (const int answer : {IBackupCallback::kItemSkip, IBackupCallback::kItemAbort}) {
        callback.answers = {answer};
        sink->clear();
        EXPECT_THROW(cursor.createStream(), CLoggedError<zubarc::CError>);
        const auto reports = reportsOf(*sink);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].fileName, (tree.root() / "a.txt").string());
    }
}

// Failures of the walk itself, met through the cursor's enumeration control as the backup
// manager installs it.
TEST_F(ItemCursor, AnEnumerationErrorAsksTheCallback) {
    const std::string a = tree.uri("a.txt");
    const std::string e = tree.uri("empty.bin");
    const std::string locked = tree.uri("locked", true);
    struct SCase {
        const char* what;
        std::vector<int> answers;
        bool heal;  // the folder becomes readable while the user is asked
        std::vector<std::string> names;
        std::vector<std::string> skipped;
    };
    const SCase cases[] = {
        {"skip passes over it", {IBackupCallback::kItemSkip}, false, {a, e}, {locked}},
        {"retry, then readable", {IBackupCallback::kItemRetry}, true, {a, e}, {}},
        {"retry, then skip",
         {IBackupCallback::kItemRetry, IBackupCallback::kItemSkip},
         false,
         {a, e},
         {locked}},
        {"abort", {IBackupCallback::kItemAbort}, false, {a, "!"}, {}},
        {"an unknown answer aborts", {5}, false, {a, "!"}, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        const auto manager = bckprj::makeObject<CBackupURIEnumControl>();
        const auto target = newSink();
        const auto list = bckprj::makeObject<CScriptedURIEnum>(
            std::vector<CScriptedURIEnum::Entry>{a, CScriptedURIEnum::SFailure{locked}, e},
            manager.get());
        Cursor cursor(target.get(), list);
        manager->SetErrorControl(cursor.getURIEnumControl());
        CRecordingCallback answering;
        answering.answers.assign(test.answers.begin(), test.answers.end());
        if (test.heal) {
            answering.onError = [&](const std::string&) { list->healCurrentFailure(); };
        }
        cursor.setCallback(&answering);
        std::vector<std::string> names;
        try {
            while (cursor.moveNext()) {
                names.push_back(cursor.getName());
            }
        } catch (const CLoggedError<zubarc::CError>& error) {
            EXPECT_EQ(error.getCode(), 11);
            names.push_back("!");
        }
        EXPECT_EQ(names, test.names);
        EXPECT_EQ(answering.errors.size(), test.answers.size());
        for (const std::string& text : answering.errors) {
            EXPECT_EQ(text, (tree.root() / "locked").string() + "/");
        }
        EXPECT_EQ(manager->GetSkippedItems(), test.skipped);
        const auto reports = reportsOf(*target);
        EXPECT_EQ(reports.size(), test.answers.size());
        for (const SReport& report : reports) {
            EXPECT_EQ(report.party, "bckprj::CFilesystemObjectException");
            EXPECT_EQ(report.code, bckprj::kAccessDenied);
        }
    }
}

TEST_F(ItemCursor, WithoutACallbackAnEnumerationErrorEndsTheList) {
    const auto manager = bckprj::makeObject<CBackupURIEnumControl>();
    const auto list = bckprj::makeObject<CScriptedURIEnum>(
        std::vector<CScriptedURIEnum::Entry>{tree.uri("a.txt"),
                                             CScriptedURIEnum::SFailure{tree.uri("x", true)},
                                             tree.uri("empty.bin")},
        manager.get());
    Cursor cursor(sink.get(), list);
    manager->SetErrorControl(cursor.getURIEnumControl());
    EXPECT_EQ(namesOf(walkAll(cursor)), std::vector<std::string>{tree.uri("a.txt")});
    EXPECT_EQ(reportsOf(*sink).size(), 1u);
    // Another thread's walk over the same control (the size estimate) passes over failures.
    std::thread([&] {
        const bckprj::CFilesystemObjectException error(bckprj::createUri("file:///x/").get(),
                                                       bckprj::kAccessDenied);
        EXPECT_EQ(cursor.getURIEnumControl()->onError(error), Cursor::CURIEnumControl::kSkipObject);
    }).join();
}

// A folder that goes while the project library walks the tree: the user is asked about it,
// never passed over silently.
TEST_F(ItemCursor, AFolderThatCannotBeReadDuringTheWalkIsAskedAbout) {
    tree.file("sub/inner.txt", "inner");
    tree.file("t.txt", "after sub");
    const std::string sub = (tree.root() / "sub").string();
    const std::string away = (tree.root() / "away").string();
    for (const int answer : {IBackupCallback::kItemSkip, IBackupCallback::kItemRetry}) {
        SCOPED_TRACE(answer);
        const auto manager = bckprj::makeObject<CBackupURIEnumControl>();
        Cursor cursor(sink.get(), walkOf(tree.root(), manager.get()));
        manager->SetErrorControl(cursor.getURIEnumControl());
        CRecordingCallback answering;
        answering.answers = {answer};
        // The walk lists a folder's entries before it opens the sub-folders: "sub" goes after
        // its folder was listed, and for a retry it is back while the user is asked.
        answering.onAccept = [&](const std::string& path) {
            if (path == (tree.root() / "t.txt").string()) {
                std::filesystem::rename(sub, away);
            }
        };
        answering.onError = [&](const std::string&) {
            if (answer == IBackupCallback::kItemRetry) {
                std::filesystem::rename(away, sub);
            }
        };
        cursor.setCallback(&answering);
        const auto names = namesOf(walkAll(cursor));
        EXPECT_EQ(answering.errors, std::vector<std::string>{sub + "/"});
        const bool inner =
            std::find(names.begin(), names.end(), tree.uri("sub/inner.txt")) != names.end();
        EXPECT_EQ(inner, answer == IBackupCallback::kItemRetry);
        EXPECT_NE(std::find(names.begin(), names.end(), tree.uri("docs/b.txt")), names.end());
        EXPECT_EQ(manager->GetSkippedItems(), answer == IBackupCallback::kItemSkip
                                                  ? std::vector<std::string>{tree.uri("sub", true)}
                                                  : std::vector<std::string>{});
        const auto reports = reportsOf(*sink);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].party, "bckprj::CFilesystemObjectException");
        EXPECT_EQ(reports[0].code, bckprj::kObjectNotFound);
        if (std::filesystem::exists(away)) {
            std::filesystem::rename(away, sub);
        }
        sink->clear();
    }
}

// The archive writer over the cursor, read back by the archive reader a restore uses: every
// item under its URI text, whose local path is the source's, with the source's bytes.
TEST_F(ItemCursor, TheNamesRoundTripThroughTheArchive) {
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>((i * 7919) >> 5);
    }
    tree.file("docs/big.bin", big);
    tree.file("Grüße/ß €.txt", "unicode");
    Cursor cursor(sink.get(), walkOf(tree.root(), nullptr));
    cursor.setCallback(&callback);
    zubarc::CXorCompressor data;
    zubarc::CXorCompressor index;
    zubarc::ArchivingSettings settings;
    settings.threads = 1;
    zubarc::CArchivingStream archive(&cursor, &data, &index, settings);
    // Small parts: the writer returns to saved positions for each part's index.
    const auto parts = zubarc::test::readAllParts(archive, 65536);
    ASSERT_GT(parts.size(), 3u);

    zubarc::test::MemoryMultiPartStream source(parts);
    zubarc::CArchiveReader reader(&source, true, true, 0);
    std::map<std::string, std::pair<std::int32_t, std::string>> items;
    std::vector<std::uint8_t> buffer(70000);
    while (true) {
        while (reader.nextItem()) {
            const zubarc::CArchiveItemInfo item(*reader.getItem());
            std::string bytes;
            if (item.getKind() == zubarc::kItemFile) {
                reader.beginPart(-1);
                while (true) {
                    const std::int32_t got =
                        reader.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
                    if (got > 0) {
                        bytes.append(reinterpret_cast<const char*>(buffer.data()),
                                     static_cast<std::size_t>(got));
                    } else if (reader.isEndOfStream()) {
                        break;
                    } else {
                        reader.beginPart(-1);
                    }
                }
            }
            items[item.getName()] = {item.getKind(), bytes};
        }
        if (reader.getLastPart() + 1 >= static_cast<int>(parts.size())) {
            break;
        }
        reader.openNextPart(reader.getLastPart() + 1);
    }
    ASSERT_EQ(items.size(), cursor.cachedCount());
    for (const auto& [name, item] : items) {
        ASSERT_EQ(name.rfind("file:///", 0), 0u) << name;
        const std::string path = bckprj::pathFromUriText(name);
        if (item.first == zubarc::kItemFolder) {
            EXPECT_EQ(name.back(), '/') << name;
            EXPECT_TRUE(std::filesystem::is_directory(path)) << name;
        } else if (std::filesystem::is_symlink(path)) {
            EXPECT_EQ(item.second, std::filesystem::read_symlink(path).string());
        } else {
            EXPECT_EQ(item.second, readFile(path)) << name;
        }
    }
    EXPECT_EQ(items.at(tree.uri("docs/big.bin")).second, big);
    EXPECT_EQ(items.at(tree.uri("Grüße/ß €.txt")).second, "unicode");
    EXPECT_EQ(items.at(tree.uri("Grüße", true)).first, zubarc::kItemFolder);
    EXPECT_TRUE(sink->messages().empty());
}

}  // namespace
