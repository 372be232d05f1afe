// The files of the disc volume as (source, target) pairs, and the encrypted disc's archive item
// cursor over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kelvad/backup/LoggedError.h"
#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"
#include "kelvad/backup/VolumeUriEnum.h"
#include "kelvad/backup/tests/CryptedDiscTestSupport.h"
#include "zubarc/Error.h"

namespace {

using archivetest::utf8;
using cryptedtest::CCompilationBed;

struct SPair {
    std::string source;
    std::string target;
    bool operator==(const SPair&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SPair& pair) {
    return out << "{" << pair.source << ", " << pair.target << "}";
}

std::vector<SPair> walk(IUriItemsEnumerator& items) {
    std::vector<SPair> pairs;
    while (items.moveNext()) {
        pairs.push_back({items.getSourcePath().toStdString(), items.getTargetPath().toStdString()});
    }
    return pairs;
}

TEST(VolumeUriEnum, WalksTheRootThenEachFoldersSubFoldersLastListedFirst) {
    struct SCase {
        const char* what;
        std::vector<std::string> files;  // disc paths, added in this order
        std::vector<std::string> folders;
        std::vector<std::string> expected;  // target paths in walk order
    };
    const SCase cases[] = {
        {"root, B, A, A2, A1",
         {"r1.txt", "A/a.txt", "A/A1/x.txt", "A/A2/y.txt", "B/b.txt", "r2.txt"},
         {},
         {"/r1.txt", "/r2.txt", "/B/b.txt", "/A/a.txt", "/A/A2/y.txt", "/A/A1/x.txt"}},
        {"names with blanks and deep folders",
         {"Docs/2016/report final.txt", "Grüße/ä b.txt"},
         {},
         {"/Grüße/ä b.txt", "/Docs/2016/report final.txt"}},
        {"only empty folders", {}, {"e1", "e2/e3"}, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        CCompilationBed fresh;
        for (const std::string& folder : test.folders) {
            fresh.folder(folder);
        }
        std::vector<SPair> expected;
        for (const std::string& file : test.files) {
            fresh.file(file, "bytes of " + file);
        }
        fresh.refreshVolume();
        const std::string root = (fresh.tree.root() / "src").string();
        for (const std::string& target : test.expected) {
            expected.push_back({root + target, target});
        }
        const auto items =
            vanto::P<CVolumeUriEnum>(new CVolumeUriEnum(fresh.host->volume.get()), vanto::adopt);
        EXPECT_EQ(walk(*items), expected);
        // At the end it stays at the end; reset walks the same again.
        EXPECT_FALSE(items->moveNext());
        EXPECT_TRUE(items->getTargetPath().isEmpty());
        items->reset();
        EXPECT_EQ(walk(*items), expected);
    }
}

TEST(VolumeUriEnum, WithoutAVolumeThereIsNothing) {
    const auto none = vanto::P<CVolumeUriEnum>(new CVolumeUriEnum(nullptr), vanto::adopt);
    EXPECT_FALSE(none->moveNext());
    EXPECT_TRUE(none->getSourcePath().isEmpty());
    EXPECT_TRUE(none->getTargetPath().isEmpty());
}

// Pairs from a list, as an enumerator of a compilation would give them. The list is asked for
// on the first moveNext after each reset (with the number of resets so far), so it may change
// between passes; the enumerator fails at the entry failAt.
class CScriptedItems final : public vanto::CObject, public IUriItemsEnumerator {
public:
    explicit CScriptedItems(std::vector<SPair> pairs)
        : list([pairs = std::move(pairs)](int) { return pairs; }) {}
    explicit CScriptedItems(std::function<std::vector<SPair>(int resets)> each)
        : list(std::move(each)) {}

    std::function<std::vector<SPair>(int resets)> list;
    std::size_t failAt = SIZE_MAX;
    int resets = 0;

    bool moveNext() override {
        if (m_pairs.empty() && m_next == 0) {
            m_pairs = list(resets);
        }
        if (m_next == failAt) {
            throw zubarc::CError(zubarc::kReadFailed, "volume gone");
        }
        return ++m_next <= m_pairs.size();
    }
    void reset() override {
        ++resets;
        m_pairs.clear();
        m_next = 0;
    }
    vanto::String getSourcePath() const override {
        return vanto::String::fromUTF8Bytes(m_pairs[m_next - 1].source);
    }
    vanto::String getTargetPath() const override {
        return vanto::String::fromUTF8Bytes(m_pairs[m_next - 1].target);
    }

private:
    std::vector<SPair> m_pairs;
    std::size_t m_next = 0;
};

// A callback that records and answers from a script.
class CCallback final : public ICryptedDiscCallback {
public:
    bool AcceptItem(const std::u16string& path) override {
        accepted.push_back(utf8(path));
        return utf8(path) != veto;
    }
    int OnItemError(const std::u16string& text) override {
        errors.push_back(utf8(text));
        return answer;
    }
    std::vector<std::string> accepted;
    std::vector<std::string> errors;
    std::string veto;
    int answer = kItemSkip;
};

std::vector<std::string> names(CUriEnum2ArchiveItemCursor& cursor) {
    std::vector<std::string> seen;
    while (cursor.moveNext()) {
        seen.emplace_back(cursor.getName());
    }
    return seen;
}

TEST(UriEnum2ArchiveItemCursor, NamesItemsByTheirDiscPathsAndReplaysRewindsWithoutDuplicates) {
    CCompilationBed bed;
    bed.file("a.txt", "alpha");
    bed.file("Docs/b.txt", "bravo bravo");
    bed.file("Docs/c.txt", "charlie");
    bed.refreshVolume();
    const auto sink = archivetest::newSink();
    CUriEnum2ArchiveItemCursor cursor(
        sink.get(),
        vanto::P<IUriItemsEnumerator>(new CVolumeUriEnum(bed.host->volume.get()), vanto::adopt));
    CCallback callback;
    cursor.setCallback(&callback);
    cursor.rewind();
    // Two items, then the writer rewinds before the walk is through: the third comes once.
    ASSERT_TRUE(cursor.moveNext());
    EXPECT_STREQ(cursor.getName(), "/a.txt");
    EXPECT_EQ(cursor.getSize(), 5u);
    const zubarc::IArchiveItemCursor::Position second = [&] {
        EXPECT_TRUE(cursor.moveNext());
        return cursor.savePosition();
    }();
    EXPECT_STREQ(cursor.getName(), "/Docs/b.txt");
    cursor.rewind();
    EXPECT_EQ(names(cursor), (std::vector<std::string>{"/a.txt", "/Docs/b.txt", "/Docs/c.txt"}));
    EXPECT_EQ(cursor.cachedCount(), 3u);
    // A saved position replays its item, whose stream reads the file again.
    cursor.restorePosition(second);
    cursor.releasePosition(second);
    EXPECT_STREQ(cursor.getName(), "/Docs/b.txt");
    zubarc::IStream* const stream = cursor.createStream();
    char bytes[32] = {};
    EXPECT_EQ(stream->read(bytes, sizeof bytes), 11);
    stream->release();
    EXPECT_EQ(std::string(bytes), "bravo bravo");
    EXPECT_EQ(callback.accepted,
              (std::vector<std::string>{"/a.txt", "/Docs/b.txt", "/Docs/c.txt"}));
}

TEST(UriEnum2ArchiveItemCursor, VetoesAndFailuresAsTheCallbackDecides) {
    archivetest::CTempTree tree;
    // A file that is gone by the time it is archived, and one compiled from no source.
    const std::vector<SPair> pairs = {{tree.file("a.txt", "alpha").string(), "/a.txt"},
                                      {(tree.root() / "missing").string(), "/gone.txt"},
                                      {"", "/nosource.bin"},
                                      {tree.file("z.txt", "zulu").string(), "/z.txt"}};
    struct SCase {
        const char* what;
        int answer;
        std::string veto;
        std::vector<std::string> items;
        bool aborts;
    };
    const SCase cases[] = {
        {"skip", ICryptedDiscCallback::kItemSkip, "", {"/a.txt", "/z.txt"}, false},
        {"veto and skip", ICryptedDiscCallback::kItemSkip, "/z.txt", {"/a.txt"}, false},
        {"abort", ICryptedDiscCallback::kItemAbort, "", {"/a.txt"}, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        const auto sink = archivetest::newSink();
        CUriEnum2ArchiveItemCursor cursor(
            sink.get(), vanto::P<IUriItemsEnumerator>(new CScriptedItems(pairs), vanto::adopt));
        CCallback callback;
        callback.answer = test.answer;
        callback.veto = test.veto;
        cursor.setCallback(&callback);
        std::vector<std::string> seen;
        bool aborted = false;
        try {
            while (cursor.moveNext()) {
                seen.emplace_back(cursor.getName());
            }
        } catch (const CLoggedError<zubarc::CError>&) {
            aborted = true;
        }
        EXPECT_EQ(seen, test.items);
        EXPECT_EQ(aborted, test.aborts);
        // Each failure is reported before the callback is asked.
        const auto reports = archivetest::reportsOf(*sink);
        EXPECT_EQ(reports.size(), callback.errors.size());
        EXPECT_EQ(callback.errors.front(), "/gone.txt");
        if (!test.aborts) {
            EXPECT_EQ(callback.errors, (std::vector<std::string>{"/gone.txt", "/nosource.bin"}));
        }
    }
    // Without a callback the failing items are skipped.
    CUriEnum2ArchiveItemCursor quiet(
        nullptr, vanto::P<IUriItemsEnumerator>(new CScriptedItems(pairs), vanto::adopt));
    EXPECT_EQ(names(quiet), (std::vector<std::string>{"/a.txt", "/z.txt"}));
}

}  // namespace

namespace {

// A list far longer than what is examined ahead of the walk: the veto and the error questions
// come in the list's order, and a file that appears when its error is answered with retry is
// examined again rather than failing from its earlier examination.
TEST(UriEnum2ArchiveItemCursor, ALongListIsAskedAboutInItsOrder) {
    archivetest::CTempTree tree;
    constexpr int kFiles = 700;
    constexpr int kLate = 300;
    const auto content = [](int i) { return "file " + std::to_string(i); };
    std::vector<SPair> pairs;
    std::vector<std::string> targets;
    std::vector<std::string> missing;
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        const bool absent = i % 50 == 7 || i == kLate;
        const std::string source =
            absent ? (tree.root() / name).string() : tree.file(name, content(i)).string();
        pairs.push_back({source, "/" + name});
        targets.push_back("/" + name);
        if (absent) {
            missing.push_back("/" + name);
        }
        if (!absent || i == kLate) {
            expected.push_back("/" + name);
        }
    }
    class CLateFile final : public ICryptedDiscCallback {
    public:
        CLateFile(std::function<void()> create, std::string late)
            : m_create(std::move(create)), m_late(std::move(late)) {}
        bool AcceptItem(const std::u16string& path) override {
            accepted.push_back(utf8(path));
            return true;
        }
        int OnItemError(const std::u16string& text) override {
            errors.push_back(utf8(text));
            if (errors.back() != m_late) {
                return kItemSkip;
            }
            m_create();
            return kItemRetry;
        }
        std::vector<std::string> accepted;
        std::vector<std::string> errors;

    private:
        std::function<void()> m_create;
        std::string m_late;
    };
    const std::string late = "f" + std::to_string(kLate) + ".txt";
    CLateFile callback([&] { tree.file(late, content(kLate)); }, "/" + late);
    CUriEnum2ArchiveItemCursor cursor(
        archivetest::newSink().get(),
        vanto::P<IUriItemsEnumerator>(new CScriptedItems(pairs), vanto::adopt));
    cursor.setCallback(&callback);
    std::vector<std::string> seen;
    while (cursor.moveNext()) {
        seen.emplace_back(cursor.getName());
        if (seen.back() == "/" + late) {
            EXPECT_EQ(cursor.getSize(), content(kLate).size());
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(callback.accepted.size(), static_cast<std::size_t>(kFiles) + 1);  // late one twice
    callback.accepted.erase(
        std::find(callback.accepted.begin(), callback.accepted.end(), "/" + late));
    EXPECT_EQ(callback.accepted, targets);
    EXPECT_EQ(callback.errors, missing);
    // Replayed from the cache alike, without asking again.
    cursor.rewind();
    EXPECT_EQ(names(cursor), expected);
    EXPECT_EQ(callback.errors, missing);
}

}  // namespace

namespace {

// The cursor takes the list ahead of its walk: what the list gives up to a failure comes
// first, the failure after it; a rewind while nothing is cached starts the list again.
TEST(UriEnum2ArchiveItemCursor, TheListIsTakenAheadYetFailsAndStartsAgainInItsPlace) {
    archivetest::CTempTree tree;
    std::vector<SPair> pairs;
    std::vector<std::string> targets;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        pairs.push_back({tree.file(name, name).string(), "/" + name});
        targets.push_back("/" + name);
    }
    {
        SCOPED_TRACE("the enumerator fails inside a batch");
        const auto items = vanto::P<CScriptedItems>(new CScriptedItems(pairs), vanto::adopt);
        items->failAt = 45;
        CUriEnum2ArchiveItemCursor cursor(archivetest::newSink().get(), items);
        std::vector<std::string> seen;
        EXPECT_THROW(
            {
                while (cursor.moveNext()) {
                    seen.emplace_back(cursor.getName());
                }
            },
            zubarc::CError);
        EXPECT_EQ(seen, std::vector<std::string>(targets.begin(), targets.begin() + 45));
    }
    {
        SCOPED_TRACE("aborted at the first file, then written again");
        // The first file is missing on the first pass and there on the second.
        const auto firstMissing = [&](int resets) {
            std::vector<SPair> list = pairs;
            if (resets == 0) {
                list.front().source = (tree.root() / "missing").string();
            }
            return list;
        };
        const auto items = vanto::P<CScriptedItems>(new CScriptedItems(firstMissing), vanto::adopt);
        CCallback callback;
        callback.answer = ICryptedDiscCallback::kItemAbort;
        CUriEnum2ArchiveItemCursor cursor(archivetest::newSink().get(), items);
        cursor.setCallback(&callback);
        EXPECT_THROW(cursor.moveNext(), CLoggedError<zubarc::CError>);
        EXPECT_EQ(callback.errors, std::vector<std::string>{"/f0.txt"});
        cursor.rewind();
        EXPECT_EQ(items->resets, 1);
        EXPECT_EQ(names(cursor), targets);
        EXPECT_EQ(callback.errors.size(), 1u);
        // One question per file of the second pass, in the list's order, after the first.
        callback.accepted.erase(callback.accepted.begin());
        EXPECT_EQ(callback.accepted, targets);
    }
    {
        SCOPED_TRACE("a cursor that goes in the middle of the list");
        const auto items = vanto::P<CScriptedItems>(new CScriptedItems(pairs), vanto::adopt);
        CUriEnum2ArchiveItemCursor cursor(archivetest::newSink().get(), items);
        ASSERT_TRUE(cursor.moveNext());
        EXPECT_STREQ(cursor.getName(), "/f0.txt");
    }
}

}  // namespace
