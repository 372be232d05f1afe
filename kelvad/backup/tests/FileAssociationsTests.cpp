/*
 * Checks how CFileAssociations turns the extensions of a source into rows: single extensions
 * first, then categories that gather the extensions of one perceived type. The loading tests read
 * from CFakeSource, which replays a table and can hold a load midway; entriesOf then copies the
 * rows into plain values that compare with kExpected. The mapping from MIME type to perceived type
 * is tested on its own, and the last test compares the desktop's real categories with the answers
 * of xdg-mime.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/backup/FileAssociations.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace {

namespace fs = std::filesystem;

struct SFakeType {
    const char* extension;
    const char* name;
    std::int32_t icon;
    const char* perceived;
};

// A source of listed types; Describe can be held at one extension until released.
class CFakeSource final : public IFileTypeSource {
public:
    explicit CFakeSource(std::vector<SFakeType> types) : m_types(std::move(types)) {}

    std::vector<std::string> ListExtensions() const override {
        std::vector<std::string> extensions;
        for (const SFakeType& type : m_types) {
            extensions.emplace_back(type.extension);
        }
        return extensions;
    }
    // Counts the call and wakes WaitForDescribed before it may block, so a count of 3 means that
    // the third call has begun, not that it has answered. The wait gives the lock back, which lets
    // Release in while a caller is held.
    SFileTypeFacts Describe(const std::string& extension) const override {
        std::unique_lock lock(m_lock);
        ++m_described;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_holdAt || extension != m_holdAt; });
        for (const SFakeType& type : m_types) {
            if (extension == type.extension) {
                return {type.name, type.icon, type.perceived};
            }
        }
        return {};
    }

    // Keeps the pointer, not a copy, so the text must outlive the hold. Call it before the load
    // starts, or the worker may already be past the extension.
    void HoldAt(const char* extension) {
        const std::lock_guard guard(m_lock);
        m_holdAt = extension;
    }
    void Release() {
        const std::lock_guard guard(m_lock);
        m_holdAt = nullptr;
        m_changed.notify_all();
    }
    void WaitForDescribed(int count) const {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_described >= count; });
    }

private:
    std::vector<SFakeType> m_types;
    mutable std::mutex m_lock;
    // Held Describe calls and WaitForDescribed share this variable, so notify_one could wake the
    // wrong waiter.
    mutable std::condition_variable m_changed;
    mutable int m_described = 0;
    const char* m_holdAt = nullptr;
};

// Two rows must not reach the list: "x" has no dot and "." has nothing after it. The row .xyz has
// no perceived type, so it becomes a single entry but joins no category.
const std::vector<SFakeType> kTypes = {
    {".png", "PNG image", 0, "image"},
    {".JPG", "JPEG image", 7, "image"},
    {".txt", "plain text document", 3, "text"},
    {".weird", "odd type", 9, "Image"},  // not the image group: the texts differ in case
    {"x", "no dot", 1, "image"},
    {".", "lone dot", 1, "image"},
    {".gif", "GIF image", 8, "image"},
    {".tar", "Tar archive", 4, "compressed"},
    {".so", "shared library", 5, "system"},
    {".xyz", "", 0, ""},
};

struct SEntryView {
    int kind;
    std::string name;
    std::int32_t icon;
    std::vector<std::string> extensions;
    friend bool operator==(const SEntryView&, const SEntryView&) = default;
};

std::vector<SEntryView> entriesOf(const CFileAssociations& types) {
    std::vector<SEntryView> entries;
    for (int i = 0; i < types.GetCount(); ++i) {
        SEntryView entry{types.GetKind(i), types.GetName(i), types.GetIconIndex(i), {}};
        for (int p = 0; p < types.GetExtensionCount(i); ++p) {
            entry.extensions.push_back(types.GetExtension(i, p));
        }
        entries.push_back(entry);
    }
    return entries;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of SEntryView.
void PrintTo(const SEntryView& entry, std::ostream* out) {
    *out << entry.kind << " " << entry.name << " " << entry.icon << " [";
    for (const std::string& extension : entry.extensions) {
        *out << extension << " ";
    }
    *out << "]";
}

// Eight single entries, then the four categories that occur in kTypes. Image Files has icon 7,
// that of .JPG, not the 0 of .png before it or the 8 of .gif after it.
const std::vector<SEntryView> kExpected = {
    {0, "PNG image", 0, {".png"}},
    {0, "JPEG image", 7, {".JPG"}},
    {0, "plain text document", 3, {".txt"}},
    {0, "odd type", 9, {".weird"}},
    {0, "GIF image", 8, {".gif"}},
    {0, "Tar archive", 4, {".tar"}},
    {0, "shared library", 5, {".so"}},
    {0, "", 0, {".xyz"}},
    {kFileTypeImageFiles, "Image Files", 7, {".png", ".JPG", ".gif"}},
    {kFileTypeTextFiles, "Text Files", 3, {".txt"}},
    {kFileTypeCompressedFiles, "Compressed Files", 4, {".tar"}},
    {kFileTypeSystemFiles, "System Files", 5, {".so"}},
};

// The cast checks nothing: userData, the first argument given to SetRowCallback, must point to a
// std::vector<int>.
void recordRow(void* userData, int index) {
    static_cast<std::vector<int>*>(userData)->push_back(index);
}

TEST(FileAssociations, ExtensionsFirstThenTheCategoriesOfTheirPerceivedTypes) {
    CFileAssociations types(std::make_shared<CFakeSource>(kTypes));
    EXPECT_FALSE(types.IsLoaded());
    EXPECT_EQ(types.GetCount(), 0);
    std::vector<int> reported;
    types.SetRowCallback(&reported, &recordRow);
    types.Load(false);
    EXPECT_TRUE(types.IsLoaded());
    EXPECT_EQ(entriesOf(types), kExpected);
    std::vector<int> all(kExpected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    EXPECT_EQ(reported, all);

    // Without a callback reading completes as well; loading again does not double entries.
    types.SetRowCallback(nullptr, nullptr);
    types.Load(false);
    EXPECT_TRUE(types.IsLoaded());
    EXPECT_EQ(entriesOf(types), kExpected);
}

TEST(FileAssociations, StoppingLeavesAPartialListAndLoadingAgainCompletesIt) {
    const auto source = std::make_shared<CFakeSource>(kTypes);
    CFileAssociations types(source);
    source->HoldAt(".txt");
    types.Load(true);
    // The calls go to .png, .JPG and .txt, so by now two extensions are answered and the third is
    // held.
    source->WaitForDescribed(3);
    // The worker waits in the third extension; stop it as soon as it goes on.
    std::thread release([&] {
        // The delay gives StopLoading time to make its request while the worker is still held.
        // Releasing from a second thread matters if StopLoading waits for the worker, which could
        // not leave Describe otherwise.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source->Release();
    });
    types.StopLoading();
    release.join();
    EXPECT_FALSE(types.IsLoaded());
    EXPECT_GE(types.GetCount(), 2);
    EXPECT_LT(types.GetCount(), static_cast<int>(kExpected.size()));

    types.Load(true);
    // Allows the worker about five seconds, 500 waits of 10 ms, before the assertion below fails.
    for (int i = 0; i < 500 && !types.IsLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(types.IsLoaded());
    EXPECT_EQ(entriesOf(types), kExpected);
}

TEST(FileAssociations, PerceivedTypesOfMimeTypes) {
    // Matching is case-sensitive and needs the slash, so "Image/png" and "image" give no type.
    // Application types are told apart one by one: gzip is compressed, while a shell script or a
    // PDF has no perceived type.
    const std::map<std::string, std::string> cases = {
        {"image/png", "image"},
        {"audio/x-wav", "audio"},
        {"video/mp4", "video"},
        {"text/x-csrc", "text"},
        {"application/gzip", "compressed"},
        {"application/x-7z-compressed", "compressed"},
        {"application/x-sharedlib", "system"},
        {"application/x-object", "system"},
        {"application/x-executable", "system"},
        {"application/x-shellscript", ""},
        {"application/pdf", ""},
        {"Image/png", ""},
        {"image", ""},
        {"", ""},
    };
    for (const auto& [type, perceived] : cases) {
        EXPECT_EQ(perceivedTypeOfMimeType(type), perceived) << type;
    }
}

// The desktop's own database: each sample's extension is grouped as the type that xdg-mime
// finds for the content of a file of that kind; the files have no extension, so that only
// their content counts.
TEST(FileAssociations, CategoriesAgreeWithXdgMime) {
    if (!tooltest::haveTools({"xdg-mime"})) {
        GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
    }
    const tooltest::TempDir dir{"bkfiletypes"};
    // Split after "\x7f" because the E would otherwise be read as another hex digit. The explicit
    // length keeps embedded zero bytes in the literals below, which would end at the first zero
    // without it.
    const std::string elfHeader(
        "\x7f"
        "ELF\x02\x01\x01",
        7);
    // Builds 16 + 8 + 24 + 16 = 64 bytes with type at offset 16, the one byte in which a.so and
    // a.o differ.
    auto elf = [&](char type) {
        std::string bytes = elfHeader + std::string(9, '\0');
        bytes += std::string{type, '\0', '\x3e', '\0', '\x01', '\0', '\0', '\0'};
        bytes += std::string(24, '\0');
        bytes += std::string("\0\0\0\0\x40\0\x38\0\0\0\x40\0\0\0\0\0", 16);
        return bytes;
    };
    std::map<std::string, std::string> samples = {
        {"a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 29)},
        {"a.jpg", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0", 20)},
        {"a.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0\x88\x58\1\0"
                              "\2\0\x10\0data\0\0\0\0",
                              44)},
        {"a.avi", std::string("RIFF\x24\0\0\0AVI LIST\x10\0\0\0hdrlavih", 28)},
        {"a.txt", "hello world\n"},
        {"a.gz", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\xcb\xc8\x04\0\xac\x2a\x93\xd8\x02\0"
                             "\0\0",
                             22)},
        {"a.so", elf('\x03')},
        {"a.o", elf('\x01')},
    };
    ASSERT_EQ(tooltest::run("python3 -c \"import sys, zipfile; "
                            "zipfile.ZipFile(sys.argv[1], 'w').writestr('a', 'x')\" " +
                            tooltest::quote(dir.path / "sample-zip")),
              0);
    // Empty bytes mark a file that already exists: python3 wrote sample-zip above, and the loop
    // below skips writing it.
    samples["a.zip"] = "";
    CFileAssociations types;
    types.Load(false);
    ASSERT_TRUE(types.IsLoaded());
    const std::map<std::string, int> kindOf = {
        {"image", kFileTypeImageFiles},           {"audio", kFileTypeAudioFiles},
        {"video", kFileTypeVideoFiles},           {"text", kFileTypeTextFiles},
        {"compressed", kFileTypeCompressedFiles}, {"system", kFileTypeSystemFiles}};
    std::map<int, std::set<std::string>> members;
    std::set<std::string> single;
    // The conditional picks one of two sets by reference. Its operator[] runs only for a category
    // row, so this loop gives members a key just for categories that are in the list.
    for (int i = 0; i < types.GetCount(); ++i) {
        for (int p = 0; p < types.GetExtensionCount(i); ++p) {
            (types.GetKind(i) == kFileTypeExtension ? single : members[types.GetKind(i)])
                .insert(types.GetExtension(i, p));
        }
    }
    for (const auto& [name, bytes] : samples) {
        SCOPED_TRACE(name);
        const fs::path file = dir.path / ("sample-" + name.substr(2));
        if (!bytes.empty()) {
            tooltest::writeFile(file, bytes);
        }
        std::string type = tooltest::capture("xdg-mime query filetype " + tooltest::quote(file));
        // Cuts trailing newlines and blanks. If the output holds nothing else, npos + 1 wraps to 0
        // and type becomes empty, which the assertion on perceived then catches.
        type.erase(type.find_last_not_of("\n ") + 1);
        const std::string perceived = perceivedTypeOfMimeType(type);
        // Has to end the test, as kindOf has no key for an empty text and at() would throw.
        ASSERT_NE(perceived, "") << "xdg-mime says " << type;
        const std::string extension = fs::path(name).extension().string();
        EXPECT_TRUE(single.count(extension));
        EXPECT_TRUE(members[kindOf.at(perceived)].count(extension)) << "xdg-mime says " << type;
        for (const auto& [kind, extensions] : members) {
            if (kind != kindOf.at(perceived)) {
                EXPECT_FALSE(extensions.count(extension)) << "also in category " << kind;
            }
        }
    }
    // Every category is there, after the last single extension, each with a type name.
    EXPECT_EQ(members.size(), 6u);
    const int count = types.GetCount();
    for (int i = 0; i < count; ++i) {
        // With 40 rows, for example, rows 34 to 39 have to be categories and all rows before them
        // single extensions.
        EXPECT_EQ(types.GetKind(i) != kFileTypeExtension, i >= count - 6) << i;
    }
    EXPECT_EQ(types.GetName(count - 6), "Image Files");
    EXPECT_NE(types.GetIconIndex(count - 6), 0);
}

}  // namespace
