/*
 * Checks how locator texts are parsed and written, and how the engine manager opens what they
 * name. The first tests are pure text: file locators to paths and back, and embedded locators,
 * which name an object, a byte offset in it, a file system tree and a path in that tree. The
 * fixture then builds real folders and genisoimage images, and the remaining tests turn them into
 * locators and follow these through the manager's interfaces down to the file bytes. The last test
 * rewrites an image in place to show that results follow the current file.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorx/engine/EngineManager.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/Locators.h"

using vorx::Ref;
using vorx::engine::EmbeddedLocator;

namespace {

// Callers often pass the pointer of a temporary Ref. That is sound because the text is copied into
// the result before the temporary ends with the full expression.
std::string text(vorx::IString* s) {
    return vorx::engine::narrowTextOf(s);
}

// Reads until a call returns 0, which marks the end. A short read is not taken as the end: the
// bytes received are appended and the loop goes on.
std::string readAll(vorx::IReadStream* stream) {
    std::string out;
    char buffer[4096];
    while (const uint32_t n = stream->Read(buffer, sizeof buffer)) {
        out.append(buffer, n);
    }
    return out;
}

TEST(LocatorText, LocalPathsAndTheirLocators) {
    // An empty path means that the text must be rejected.
    struct Case {
        const char* text;
        std::optional<std::string> path;
    };
    // An empty host and localhost both mean this machine; another host is refused. Escapes decode
    // to single bytes, so %C3%A4 becomes the two UTF-8 bytes of one letter. A cut-off escape, one
    // with non-hex digits, and %00, which would end a C path early, make the whole text invalid. A
    // plain absolute path passes unchanged, a relative one does not.
    const Case cases[] = {
        {"file:///home/a/b.txt", "/home/a/b.txt"},
        {"file://localhost/home/a/", "/home/a/"},
        {"file:///home/a%20b/c%3f%23%25%5c.txt", "/home/a b/c?#%\\.txt"},
        {"file:///x%C3%A4", "/x\xC3\xA4"},
        {"/already/a/path", "/already/a/path"},
        {"file://otherhost/x", std::nullopt},
        {"file:///bad%2", std::nullopt},
        {"file:///bad%zz", std::nullopt},
        {"file:///nul%00byte", std::nullopt},
        {"relative/path", std::nullopt},
        {"http://example/x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorx::engine::localPathOf(c.text), c.path) << c.text;
    }
    // The path rule escapes '?', '#', '%' and '\' (ordinary name characters here), and the
    // locator gives the path back.
    const std::string odd = "/data/a b?#%\\c.txt";
    // The percent sign itself has to be escaped, to %25; otherwise a name that contains something
    // like %41 would decode to another name.
    const std::string locator = vorx::engine::fileLocatorOf(odd);
    EXPECT_EQ(locator, "file:///data/a%20b%3f%23%25%5cc.txt");
    EXPECT_EQ(vorx::engine::localPathOf(locator), odd);
    // The final slash survives, and the folder locators in the tests below depend on it.
    EXPECT_EQ(vorx::engine::fileLocatorOf("/home/a/"), "file:///home/a/");
}

TEST(LocatorText, EmbeddedLocators) {
    // For an invalid text the columns after valid are placeholders, because the loop skips them.
    struct Case {
        const char* text;
        bool valid;
        const char* object;
        int64_t offset;
        bool joliet;
        const char* path;
        bool pattern;
    };
    // The parts are split at the marker, as in x#fs@12:/udf/: object x, offset 12, empty path. A
    // trailing *.* sets pattern and is cut from the path. The object's own escapes stay undecoded.
    // 3145728000 does not fit in 32 signed bits but is valid; the twenty nines exceed 64 bits and
    // are refused, as are a negative offset, an empty object and an unknown tree name.
    const Case cases[] = {
        {"embobj:file:///x.iso#fs@0:/joliet/DIR/A.TXT", true, "file:///x.iso", 0, true, "DIR/A.TXT",
         false},
        {"embobj:/dev/sr0#fs@3145728000:/iso9660/*.*", true, "/dev/sr0", 3145728000, false, "",
         true},
        {"embobj:file:///a%23fs@1.iso#fs@2048:/iso9660/SUB/", true, "file:///a%23fs@1.iso", 2048,
         false, "SUB/", false},
        // A "#fs@" inside the object's text that is not followed by an offset and ":/".
        {"embobj:/img#fs@x.iso#fs@4096:/joliet/", true, "/img#fs@x.iso", 4096, true, "", false},
        {"embobj:x#fs@-1:/joliet/", false, "", 0, false, "", false},
        {"embobj:x#fs@12:/udf/", true, "x", 12, false, "", false},
        {"embobj:x#fs@12:/hfs/", false, "", 0, false, "", false},
        {"embobj:#fs@0:/joliet/", false, "", 0, false, "", false},
        {"embobj:x#fs@99999999999999999999:/joliet/", false, "", 0, false, "", false},
        {"file:///x.iso", false, "", 0, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<EmbeddedLocator> parsed = vorx::engine::parseEmbeddedLocator(c.text);
        // Stops the test on a mismatch, so the fields below are never read from an empty result.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(parsed->object, c.object);
        EXPECT_EQ(parsed->offset, c.offset);
        EXPECT_EQ(parsed->joliet, c.joliet);
        EXPECT_EQ(parsed->path, c.path);
        EXPECT_EQ(parsed->pattern, c.pattern);
    }
    // In the table, joliet is false for the iso9660 and udf trees alike, so this flag is what
    // tells those two apart.
    EXPECT_TRUE(vorx::engine::parseEmbeddedLocator("embobj:x#fs@0:/udf/A/*.*")->udf);
    EXPECT_FALSE(vorx::engine::parseEmbeddedLocator("embobj:x#fs@0:/joliet/A")->udf);
    // An offset above 2 GiB is written in full.
    EXPECT_EQ(vorx::engine::embeddedBaseOf("/dev/sr0", 2147483648LL),
              "embobj:/dev/sr0#fs@2147483648:/");
}

// Gives each test its own folder with a small tree and its own manager. The three interfaces are
// queried from that one manager, so what one of them creates can be used with another.
class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-locators-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder / "tree" / "Sub Folder");
        write(m_folder / "tree" / "readme.txt", "hello");
        // Question mark, hash, percent sign and backslash are ordinary characters in a file name
        // here but have to be escaped in a locator.
        write(m_folder / "tree" / "odd ?#%\\name.txt", "odd");
        write(m_folder / "tree" / "Sub Folder" / "Long Joliet Name.dat", std::string(70000, 'q'));
        m_manager =
            Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
        m_service = vorx::query<vorx::ILocatorService>(m_manager.get(), vorx::kIdLocatorService);
        m_creator =
            vorx::query<vorx::IReadStreamCreator>(m_manager.get(), vorx::kIdReadStreamCreator);
        m_resolver = vorx::query<vorx::IEmbeddedObjectResolver>(m_manager.get(),
                                                                vorx::kIdEmbeddedObjectResolver);
    }
    void TearDown() override {
        // The manager is shut down before its files are deleted, while the fixture still holds its
        // interfaces.
        m_manager->Shutdown();
        std::error_code ignored;
        // The overload with an error code does not throw, so a leftover folder cannot fail a test.
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before genisoimage or the engine reads it. An existing file is replaced.
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    Ref<vorx::IString> str(const std::string& s) {
        return Ref<vorx::IString>::adopt(m_manager->CreateStringA(s.c_str(), -1));
    }
    // An ISO image of the tree made by genisoimage with the options, after `padding` zero
    // bytes in the same file.
    std::string makeImage(const std::string& options, size_t padding) {
        const auto iso = m_folder / "plain.iso";
        const std::string command = "genisoimage -quiet " + options + " -o '" + iso.string() +
                                    "' '" + (m_folder / "tree").string() + "' 2>/dev/null";
        // An EXPECT is needed here: the ASSERT macros return without a value and cannot be used in
        // a function that returns a string.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(iso, std::ios::binary);
        const std::string image{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        const auto container = m_folder / "container.bin";
        // The file system begins exactly padding bytes into the container, so callers must use the
        // same number as the locator's offset. The container has one fixed name: a second call
        // replaces the image that an earlier locator refers to.
        write(container, std::string(padding, '\0') + image);
        return vorx::engine::fileLocatorOf(container.string());
    }
    // Lists the names in enumeration order and marks directories with a slash. After Open the
    // first entry is current, so it is read before the first MoveNext. Whether it is a directory
    // is asked of the enumeration, not the entry, and so has to happen before moving on. An
    // enumeration that does not open gives an empty list.
    std::vector<std::string> entryNames(vorx::IEmbeddedEntryEnum* entries) {
        std::vector<std::string> names;
        if (!entries->Open()) {
            return names;
        }
        for (auto entry = Ref<vorx::IEmbeddedEntry>::adopt(entries->GetEntry()); entry;
             entry = Ref<vorx::IEmbeddedEntry>::adopt(entries->MoveNext() ? entries->GetEntry()
                                                                          : nullptr)) {
            names.push_back(text(Ref<vorx::IString>::adopt(entry->GetName()).get()) +
                            (entries->IsDirectory() ? "/" : ""));
        }
        entries->Close();
        return names;
    }

    std::filesystem::path m_folder;
    // Declared ahead of the interfaces queried from it. Members are destroyed in reverse order, so
    // this reference is the last to go.
    Ref<vorx::engine::CEngineManager> m_manager;
    Ref<vorx::ILocatorService> m_service;
    Ref<vorx::IReadStreamCreator> m_creator;
    Ref<vorx::IEmbeddedObjectResolver> m_resolver;
};

// Opens the same files along several routes, through the locator service, the manager and the
// stream creator, and expects one spelling of the locator throughout.
TEST_F(LocatorTest, FilesOfAFolderAreLocatedAndRead) {
    ASSERT_TRUE(m_service);
    ASSERT_TRUE(m_creator);
    // The slash at the end marks a folder, and the names below are appended directly after it.
    const std::string folder = vorx::engine::fileLocatorOf((m_folder / "tree").string() + "/");
    const auto root =
        Ref<vorx::IReadStreamLocator>::adopt(m_manager->CreateSourceNode(str(folder).get()));
    ASSERT_TRUE(root);
    EXPECT_EQ(text(Ref<vorx::IString>::adopt(m_manager->GetUrlText(root.get(), -1)).get()), folder);
    // A length of 7 yields the first seven characters, while -1 above yields the whole text.
    EXPECT_EQ(text(Ref<vorx::IString>::adopt(m_manager->GetUrlText(root.get(), 7)).get()),
              "file://");

    // A name below the folder is escaped by the path rule and read back byte for byte.
    const auto odd = Ref<vorx::IReadStreamLocator>::adopt(
        m_service->CreateLocator(str("odd ?#%\\name.txt").get(), root.get(), 0, 0, 0));
    ASSERT_TRUE(odd);
    EXPECT_EQ(text(Ref<vorx::IString>::adopt(odd->GetSourceText()).get()),
              folder + "odd%20%3f%23%25%5cname.txt");
    EXPECT_EQ(odd->GetSize(nullptr), 3u);
    // The locator's escapes must be undone before the file is opened, or no file of this name
    // would be found.
    const auto source = Ref<vorx::IReadStream>::adopt(m_service->CreateFileSource(odd.get(), 0));
    ASSERT_TRUE(source);
    EXPECT_EQ(readAll(source.get()), "odd");
    // A file source tells where it comes from.
    const auto back =
        vorx::query<vorx::IReadStreamLocator>(source.get(), vorx::kIdReadStreamLocator);
    ASSERT_TRUE(back);
    EXPECT_EQ(text(Ref<vorx::IString>::adopt(back->GetSourceText()).get()),
              folder + "odd%20%3f%23%25%5cname.txt");

    // The manager's own stream operation and the stream creator open the same files.
    const auto readme = Ref<vorx::IReadStream>::adopt(
        m_manager->OpenReadStream(str(folder + "readme.txt").get(), 0, 0, 0, 0, 0));
    ASSERT_TRUE(readme);
    EXPECT_EQ(readAll(readme.get()), "hello");
    // A folder, a missing file and a text of another kind open nothing.
    for (const std::string& none : {folder, folder + "missing.txt", std::string("http://x/y")}) {
        EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(m_creator->CreateReadStream(str(none).get(), 0)))
            << none;
    }
    EXPECT_FALSE(Ref<vorx::IReadStreamLocator>::adopt(
        m_manager->CreateSourceNode(str("relative/name").get())));
    // The populate settings translate texts into the same locators.
    const auto translator = vorx::query<vorx::ILocatorTranslator>(
        Ref<vorx::IInterface>::adopt(m_manager->GetPopulateSettings()).get(),
        vorx::kIdLocatorTranslator);
    ASSERT_TRUE(translator);
    const auto translated =
        Ref<vorx::IReadStreamLocator>::adopt(translator->Translate(str(folder).get()));
    ASSERT_TRUE(translated);
    EXPECT_EQ(text(Ref<vorx::IString>::adopt(translated->GetSourceText()).get()), folder);
}

// Browses the tree inside an image and reads a file from it by the text the enumeration gave. It
// runs with a Joliet tree at offset 0, the same tree behind 1 MiB of zeros, and a plain ISO 9660
// tree.
TEST_F(LocatorTest, EmbeddedFileSystemsAreBrowsedAndRead) {
    ASSERT_TRUE(m_resolver);
    struct Case {
        const char* options;
        size_t padding;
        const char* tree;
        const char* folder;
        const char* file;
    };
    // Without -J the names are cut to eight plus three characters in upper case, with spaces
    // turned into underscores: Sub Folder becomes SUB_FOLD, and Long Joliet Name.dat becomes
    // LONG_JOL.DAT.
    const Case cases[] = {
        {"-J", 0, "joliet/", "Sub Folder", "Long Joliet Name.dat"},
        {"-J", 1 << 20, "joliet/", "Sub Folder", "Long Joliet Name.dat"},
        {"", 0, "iso9660/", "SUB_FOLD", "LONG_JOL.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " at " + std::to_string(c.padding));
        const std::string object = makeImage(c.options, c.padding);
        // For the second case this ends in #fs@1048576:/joliet/, since 1 << 20 is 1048576. The
        // offset has to equal the padding given to makeImage.
        const std::string base = vorx::engine::embeddedBaseOf(object, int64_t(c.padding)) + c.tree;
        const auto entries =
            Ref<vorx::IEmbeddedEntryEnum>::adopt(m_resolver->GetEntryEnum(str(base + "*.*").get()));
        ASSERT_TRUE(entries);
        const std::vector<std::string> names = entryNames(entries.get());
        // Two files and one folder. The directory records for the folder itself and its parent,
        // present in every ISO 9660 directory, must not be listed.
        ASSERT_EQ(names.size(), 3u);
        EXPECT_NE(std::find(names.begin(), names.end(), std::string(c.folder) + "/"), names.end());

        // A path with a final slash names the directory itself; with *.* after it, as below, it
        // lists the content.
        const auto directory = Ref<vorx::IEmbeddedEntry>::adopt(
            m_resolver->GetEntry(str(base + c.folder + "/").get()));
        ASSERT_TRUE(directory);
        const auto inner = Ref<vorx::IEmbeddedEntryEnum>::adopt(
            m_resolver->GetEntryEnum(str(base + c.folder + "/*.*").get()));
        ASSERT_TRUE(inner);
        ASSERT_TRUE(inner->Open());
        const auto file = Ref<vorx::IEmbeddedEntry>::adopt(inner->GetEntry());
        ASSERT_TRUE(file);
        // The entry's text is complete in itself: it starts with the base, and the stream creator
        // below opens it without further context.
        const std::string fileText = text(Ref<vorx::IString>::adopt(file->GetSourceText()).get());
        EXPECT_EQ(fileText.substr(0, base.size()), base);
        EXPECT_EQ(file->GetSize(), 70000u);
        EXPECT_FALSE(inner->MoveNext());

        // The file's bytes come out of the image as they went in.
        const auto stream =
            Ref<vorx::IReadStream>::adopt(m_creator->CreateReadStream(str(fileText).get(), 0));
        ASSERT_TRUE(stream);
        EXPECT_EQ(readAll(stream.get()), std::string(70000, 'q'));
        const auto locator = Ref<vorx::IReadStreamLocator>::adopt(file->CreateSourceLocator());
        EXPECT_EQ(locator->GetSize(nullptr), 70000u);
    }
}

TEST_F(LocatorTest, AnEmbeddedTreeThatIsNotThereGivesNothing) {
    const std::string plain = makeImage("", 0);
    const std::string base = vorx::engine::embeddedBaseOf(plain, 0);
    // No Joliet tree in a plain image, no file system at a wrong offset, no such path.
    for (const std::string& missing :
         {base + "joliet/*.*", vorx::engine::embeddedBaseOf(plain, 2048) + "iso9660/*.*",
          base + "iso9660/NOPE/*.*",
          vorx::engine::embeddedBaseOf(plain + "-gone", 0) + "iso9660/*.*"}) {
        // Each text breaks one part. With offset 2048 the descriptors are sought one block too
        // far, at block 17 of the image instead of 16, so no volume is found there. The others
        // name an absent tree, an absent folder and an absent container.
        EXPECT_FALSE(
            Ref<vorx::IEmbeddedEntryEnum>::adopt(m_resolver->GetEntryEnum(str(missing).get())))
            << missing;
    }
    // A directory is no file to read.
    EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(
        m_creator->CreateReadStream(str(base + "iso9660/SUB_FOLD/").get(), 0)));
}

// An image file written anew at the same place (a disc swapped in a drive that keeps its
// medium in one file) is read as it is now, also at the same size and with its trees at other
// sectors: never through the file system of the one before.
TEST_F(LocatorTest, AnImageWrittenAgainAtTheSamePlaceIsReadAsItIsNow) {
    const auto container = m_folder / "container.bin";
    // Builds an image holding one top-level file whose content names the file, and returns its
    // bytes. The tree made by SetUp is deleted first, so nothing else shows up in the listing.
    const auto imageOf = [&](const std::string& file, int folders) {
        std::filesystem::remove_all(m_folder / "tree");
        std::filesystem::create_directories(m_folder / "tree");
        write(m_folder / "tree" / file, "of " + file);
        // Enough folders to move the trees' sectors: their path tables grow.
        for (int i = 0; i < folders; ++i) {
            std::filesystem::create_directories(m_folder / "tree" / "deep" /
                                                ("folder with a long name " + std::to_string(i)));
        }
        // The returned locator is not needed, because the container's path is already known. The
        // image is read back into memory since the next call overwrites it.
        makeImage("-J", 0);
        std::ifstream in(container, std::ios::binary);
        std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Brings both images to 4194304 bytes, so the file size cannot reveal the exchange. An
        // image larger than that would be cut off here.
        image.resize(4 << 20, '\0');
        return image;
    };
    const std::string first = imageOf("first.txt", 0);
    const std::string second = imageOf("second.txt", 300);
    const std::string base =
        vorx::engine::embeddedBaseOf(vorx::engine::fileLocatorOf(container.string()), 0) +
        "joliet/";
    for (const auto& [image, name] :
         {std::pair{&first, "first.txt"}, {&second, "second.txt"}, {&first, "first.txt"}}) {
        SCOPED_TRACE(name);
        // The path stays the same in all three rounds. The third goes back to the first image, so
        // a change in either direction has to be noticed.
        write(container, *image);
        const auto entries =
            Ref<vorx::IEmbeddedEntryEnum>::adopt(m_resolver->GetEntryEnum(str(base + "*.*").get()));
        ASSERT_TRUE(entries);
        std::vector<std::string> names = entryNames(entries.get());
        // The second image alone has this folder. Dropping it lets one expectation, a single file
        // name, serve both images.
        std::erase(names, "deep/");
        EXPECT_EQ(names, std::vector<std::string>{name});
        const auto stream =
            Ref<vorx::IReadStream>::adopt(m_creator->CreateReadStream(str(base + name).get(), 0));
        ASSERT_TRUE(stream);
        // The content differs between the images as well, so a correct listing combined with bytes
        // from the earlier image would still fail.
        EXPECT_EQ(readAll(stream.get()), std::string("of ") + name);
    }
}

}  // namespace
