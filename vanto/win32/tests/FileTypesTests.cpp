/*
 * Checks how a file extension leads to a description, a program, an icon and a perceived type. The
 * fixture writes a small MIME database, two desktop entries and a list of default programs into a
 * temporary folder, reads them through the database and application classes and gives both to the
 * file types manager under test. The first test uses the shared database of the machine instead
 * and is skipped if that does not know .txt. The manager caches its types, so several checks
 * compare object pointers and not just texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"
#include "vanto/win32/DesktopApplications.h"
#include "vanto/win32/FileTypes.h"
#include "vanto/win32/MimeDatabase.h"
#include "vanto/win32/SystemImageList.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

// Joins the extensions with single spaces in the order of the array, so the comparisons check that
// order too.
std::string extensionsOf(const IFileType& type) {
    std::string text;
    const IArray& extensions = type.getExtensions();
    for (std::int32_t i = 0; i < extensions.getCount(); ++i) {
        text += (i ? " " : "") + String(dynamic_cast<IString*>(extensions.get(i))).toStdString();
    }
    return text;
}

// The common extensions as the desktop's own MIME database knows them.
TEST(MimeDatabaseTest, KnowsCommonExtensionsAndTheirPerceivedTypes) {
    const CMimeDatabase& database = CMimeDatabase::shared();
    // An unknown extension gives an empty text, so a missing .txt is taken as a sign that no
    // database is installed.
    if (database.typeOfExtension(".txt").empty()) {
        GTEST_SKIP() << "no shared MIME database installed";
    }
    struct Case {
        const char* extension;
        const char* type;
        std::int32_t perceived;
    };
    // The perceived type does not simply follow the first part of the MIME type: application/json
    // counts as text, application/zip as compressed and application/pdf as unknown.
    const Case cases[] = {
        {".txt", "text/plain", kPerceivedText},
        {".html", "text/html", kPerceivedText},
        {".csv", "text/csv", kPerceivedText},
        {".json", "application/json", kPerceivedText},
        {".png", "image/png", kPerceivedImage},
        {".jpg", "image/jpeg", kPerceivedImage},
        {".mp3", "audio/mpeg", kPerceivedAudio},
        {".flac", "audio/flac", kPerceivedAudio},
        {".mp4", "video/mp4", kPerceivedVideo},
        {".mkv", "video/x-matroska", kPerceivedVideo},
        {".zip", "application/zip", kPerceivedCompressed},
        {".gz", "application/gzip", kPerceivedCompressed},
        {".7z", "application/x-7z-compressed", kPerceivedCompressed},
        {".exe", "application/x-ms-dos-executable", kPerceivedSystem},
        {".so", "application/x-sharedlib", kPerceivedSystem},
        {".pdf", "application/pdf", kPerceivedUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(database.typeOfExtension(c.extension), c.type);
        EXPECT_EQ(perceivedTypeOf(database, c.type), c.perceived);
    }
    EXPECT_EQ(database.getComment("text/plain"), "plain text document");
    EXPECT_EQ(database.typeOfExtension(".no-such-extension"), "");
}

// A MIME database and an application folder of our own in a temporary folder.
class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders apart when several test programs run
        // at once.
        m_root = fs::temp_directory_path() /
                 ("vanto-filetypes-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Each line holds a weight, a type and a pattern. The odd ones serve a check: *.png
        // appears twice and image/png must win, README has no extension and is never listed, *.C
        // is case-sensitive through its cs flag, and the nameless type gets no description file.
        write("mime/globs2",
              "# comment\n"
              "50:text/plain:*.txt\n"
              "50:text/x-log:*.log\n"
              "50:image/png:*.png\n"
              "50:application/x-other:*.png\n"
              "40:image/x-tga:*.tga\n"
              "60:text/x-readme:README\n"
              "50:application/x-ms-dos-executable:*.exe\n"
              "50:application/x-ms-shortcut:*.lnk\n"
              "50:audio/mpeg:*.mp3\n"
              "50:application/x-nameless:*.nameless\n"
              "50:text/x-cased:*.C:cs\n");
        // A log file is a kind of plain text, yet the test expects no program for .LOG: the
        // programs of the parent type are not taken over.
        write("mime/subclasses", "text/x-log text/plain\n");
        write("mime/generic-icons", "image/x-tga:image-x-generic\n");
        // The description must come from the comment without a language, with &amp; turned into &.
        write("mime/text/plain.xml",
              "<mime-type type=\"text/plain\">\n<comment>plain &amp; simple</comment>\n"
              "<comment xml:lang=\"de\">einfach</comment>\n</mime-type>\n");
        write("mime/text/x-log.xml", "<mime-type><comment>log file</comment></mime-type>");
        write("mime/image/png.xml", "<mime-type><comment>PNG image</comment></mime-type>");
        write("mime/image/x-tga.xml", "<mime-type><comment>TGA image</comment></mime-type>");
        write("mime/audio/mpeg.xml", "<mime-type><comment>MP3 audio</comment></mime-type>");
        write("mime/application/x-ms-dos-executable.xml",
              "<mime-type><comment>DOS program</comment></mime-type>");
        write("mime/application/x-ms-shortcut.xml",
              "<mime-type><comment>shortcut</comment></mime-type>");
        // The viewer claims plain text as well, so only the list of defaults below makes the
        // editor win for .txt.
        write("applications/viewer.desktop",
              "[Desktop Entry]\nName=Viewer\nExec=/opt/viewer/bin/view %F\n"
              "MimeType=image/png;text/plain;\n");
        // The action group comes first with a name of its own; the name has to be read from the
        // Desktop Entry group. The quotes keep the space inside the program path.
        write("applications/editor.desktop",
              "[Desktop Action New]\nName=Other\n[Desktop Entry]\nName=Editor\n"
              "Exec=\"/opt/my editor/edit\" %F\nMimeType=text/plain;\n");
        // The first default has no desktop file, so the search must go on to editor.desktop.
        write("mimeapps.list",
              "[Default Applications]\ntext/plain=missing.desktop;editor.desktop;\n");
        // The objects are made only after all files are in place, so it does not matter when they
        // read them.
        m_database = std::make_unique<CMimeDatabase>(std::vector<std::string>{at("mime")});
        m_applications =
            std::make_unique<CDesktopApplications>(std::vector<std::string>{at("applications")},
                                                   std::vector<std::string>{at("mimeapps.list")});
        m_manager = newObject<CFileTypesManager>(*m_database, *m_applications);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Creates the parent folders as needed. The stream is a temporary that closes at the end of
    // its statement, so the content is written out before the caller goes on.
    void write(const std::string& relative, const std::string& content) {
        const auto path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }
    std::string at(const char* relative) { return (m_root / relative).string(); }

    fs::path m_root;
    std::unique_ptr<CMimeDatabase> m_database;
    std::unique_ptr<CDesktopApplications> m_applications;
    // Declared last and so released first, before the database and the applications that it was
    // given by reference.
    P<CFileTypesManager> m_manager;
};

TEST_F(FileTypesTest, DescribesExtensionsWithTheirProgramsAndCachesThem) {
    struct Case {
        const char* extension;
        const char* description;
        const char* applicationName;
        const char* application;
        std::int32_t perceived;
    };
    // A null application means that no program is expected. The space in the editor's path shows
    // up as %20 in the URI.
    const Case cases[] = {
        {".txt", "plain & simple", "Editor", "file:///opt/my%20editor/edit", kPerceivedText},
        {".LOG", "log file", "", nullptr, kPerceivedText},
        {".png", "PNG image", "Viewer", "file:///opt/viewer/bin/view", kPerceivedImage},
        {".tga", "TGA image", "", nullptr, kPerceivedImage},
        {".mp3", "MP3 audio", "", nullptr, kPerceivedAudio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const P<IFileType> type = m_manager->getFileType(String(c.extension));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->getDescription(), String(c.description));
        EXPECT_EQ(type->getApplicationName(), String(c.applicationName));
        if (c.application) {
            ASSERT_TRUE(type->getApplication());
            EXPECT_EQ(type->getApplication()->toString(), String(c.application));
        } else {
            EXPECT_FALSE(type->getApplication());
        }
        EXPECT_EQ(dynamic_cast<IWin32FileType&>(*type).getPerceivedType(), c.perceived);
        // The type lists its extension in lower case even when it was asked for as .LOG.
        EXPECT_EQ(extensionsOf(*type), String(c.extension).toLowerCase().toStdString());
        ASSERT_TRUE(type->getIconUri());
        EXPECT_TRUE(type->getIconUri()->isScheme(String("winsysicon")));
    }
    // The same object, not merely an equal one: the cache ignores the case of the extension.
    EXPECT_EQ(m_manager->getFileType(String(".TXT")).get(),
              m_manager->getFileType(String(".txt")).get());
    const P<IFileType> tga = m_manager->getFileType(String(".tga"));
    // The part after the scheme is an index into the system image list, which is turned back into
    // the icon name to check it.
    EXPECT_EQ(CSystemImageList::get().nameAt(
                  String::parseInt(tga->getIconUri()->getSchemeSpecificPart())),
              String("image-x-generic"))
        << "a type without an icon of its own shows its generic icon";

    EXPECT_FALSE(m_manager->getFileType(String(".unknown")));
    EXPECT_FALSE(m_manager->getFileType(String(".nameless"))) << "no description, no type";
    EXPECT_FALSE(m_manager->getFileType(String("")));
    EXPECT_FALSE(m_manager->getFileType(String(".c"))) << "case-sensitive pattern";
}

TEST_F(FileTypesTest, ProgramsShowTheStockIconAndPathsAreDescribedByThemselves) {
    const P<IFileType> exe = m_manager->getFileType(String(".exe"));
    ASSERT_TRUE(exe);
    EXPECT_EQ(exe->getIconUri()->toString(), String("winresicon:imageres.dll,-15"));

    // The test creates none of these paths, so the trailing slash is what marks a folder. The
    // description is the last part of the path.
    const P<IFileType> folder = m_manager->getFileTypeOf(*uriOf("file:///home/a/Folder/"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->getDescription(), String("Folder"));
    EXPECT_EQ(m_manager->getFileTypeOf(*uriOf("file:///home/a/FOLDER/")).get(), folder.get())
        << "cached by the lower-case path";
    EXPECT_NE(m_manager->getFileTypeOf(*uriOf("file:///home/b/")).get(), folder.get());

    const P<IFileType> program = m_manager->getFileTypeOf(*uriOf("file:///opt/x/setup.exe"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->getDescription(), String("DOS program"));
    EXPECT_EQ(extensionsOf(*program), ".exe");
    // A program gets a type object for its own path, although its description and extension equal
    // those of .exe.
    EXPECT_NE(program.get(), exe.get());
    const P<IFileType> link = m_manager->getFileTypeOf(*uriOf("file:///home/a/x.lnk"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->getDescription(), String("shortcut"));

    // Other files share the cached type of their extension.
    EXPECT_EQ(m_manager->getFileTypeOf(*uriOf("file:///home/a/notes.TXT")).get(),
              m_manager->getFileType(String(".txt")).get());
    EXPECT_FALSE(m_manager->getFileTypeOf(*uriOf("file:///home/a/noextension")));
}

// Records the descriptions it is shown and stops after a number of them.
class RecordingVisitor : public IFileTypeVisitor {
public:
    // With the default of -1 the visitor never stops.
    explicit RecordingVisitor(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    bool visitFileType(IFileType& type, void* userValue) override {
        // The tests pass the visitor itself as the user value, which shows that it is handed
        // through unchanged.
        EXPECT_EQ(userValue, this);
        seen.push_back(type.getDescription().toStdString() + "|" + extensionsOf(type));
        // True asks for more. With a limit of 3 the third call returns false, so exactly three
        // types are recorded.
        return m_stopAfter < 0 || static_cast<int>(seen.size()) < m_stopAfter;
    }
    std::vector<std::string> seen;

private:
    int m_stopAfter;
};

TEST_F(FileTypesTest, EnumeratesTypesThenTheirGroupsAndStartsOverAfterAStop) {
    RecordingVisitor stopping(3);
    EXPECT_FALSE(m_manager->enumerateFileTypes(&stopping, &stopping));
    EXPECT_EQ(stopping.seen.size(), 3U);

    RecordingVisitor all;
    // The run that stopped after three types must not shorten this one, which begins at the first
    // type again.
    EXPECT_TRUE(m_manager->enumerateFileTypes(&all, &all));
    // The single types come first, ordered by extension without regard to case, and even those
    // without a description are listed. Then follow the groups by perceived type; .nameless is in
    // none of them, while .C counts as text through its type text/x-cased.
    const std::vector<std::string> expected = {
        "|.C",
        "DOS program|.exe",
        "shortcut|.lnk",
        "log file|.log",
        "MP3 audio|.mp3",
        "|.nameless",
        "PNG image|.png",
        "TGA image|.tga",
        "plain & simple|.txt",
        "Image Files|.png .tga",
        "Audio Files|.mp3",
        "Text Files|.C .log .txt",
        "System Files|.exe .lnk",
    };
    EXPECT_EQ(all.seen, expected);

    RecordingVisitor again;
    EXPECT_TRUE(m_manager->enumerateFileTypes(&again, &again));
    EXPECT_EQ(again.seen, expected) << "the loaded list is shown again";
    // Stopping also has to work on the list that is already loaded.
    RecordingVisitor stopAgain(2);
    EXPECT_FALSE(m_manager->enumerateFileTypes(&stopAgain, &stopAgain));
    // Without a visitor the enumeration still succeeds.
    EXPECT_TRUE(m_manager->enumerateFileTypes(nullptr, nullptr));
}

TEST(DesktopApplicationsTest, ReadsTheProgramOfAnExecLine) {
    struct Case {
        const char* exec;
        const char* program;
    };
    // Leading spaces are skipped and the program ends at the next space, unless it is quoted: then
    // the quotes are dropped and the spaces inside are kept. An empty line gives an empty program.
    const Case cases[] = {
        {"vim %F", "vim"},
        {"  /usr/bin/gimp-2.10 %U", "/usr/bin/gimp-2.10"},
        {"\"/opt/my app/run\" --new %f", "/opt/my app/run"},
        {"", ""},
        {"single", "single"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(programOfExecLine(c.exec), c.program);
    }
}

}  // namespace
}  // namespace vanto::win32
