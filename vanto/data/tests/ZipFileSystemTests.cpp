// The zip file system, its stream factory and folder cursor over archives on disk.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PythonRunner.h"
#include "ZipTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/ZipFileObjectCursor.h"
#include "vanto/data/ZipFileSystem.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipStreamFactory.h"
#include "vanto/data/ZipWriter.h"

namespace vanto {
namespace {

using archive::IArchiveFileSystem;
using archive::zip::CZipReader;
using archive::zip::CZipStreamFactory;
using archive::zip::CZipWriter;
using testing::addEntry;
using testing::fileUri;
using testing::TemporaryFolder;
using testing::uriOf;

// Two archives on disk: one with a.txt, img/ and img/b.png (and img/sub/ with c.txt), one with
// other.txt; and a file that is no archive.
class ZipFileSystemTest : public ::testing::Test {
protected:
    // The fixture and its members are built anew for each test, so a test works on its own folder
    // and archives. The order of the addEntry calls matters: later tests expect a.txt before img/
    // and b.png before sub, just as they are added here.
    void SetUp() override {
        const P<CZipWriter> writer = newObject<CZipWriter>();
        addEntry(*writer, "a.txt", "A");
        addEntry(*writer, "img/");
        addEntry(*writer, "img/b.png", "B");
        addEntry(*writer, "img/sub/");
        addEntry(*writer, "img/sub/c.txt", "C");
        writer->writeTo(*fileUri(m_folder.path() / "one.zip"));
        const P<CZipWriter> other = newObject<CZipWriter>();
        addEntry(*other, "other.txt", "O");
        other->writeTo(*fileUri(m_folder.path() / "two.zip"));
        testing::writeFile(m_folder.path() / "not.zip", "no archive here");

        // Holds the same URI text that entry() puts into the fragment, so a test can compare it
        // with the fragment of a URI that the file system returns.
        m_archive = fileUri(m_folder.path() / "one.zip")->toString().toStdString();
        m_reader = newObject<CZipReader>();
        // The reader loads one.zip before the file system is taken from it. Through that file
        // system the tests reach the archive's entries even with URIs that have no fragment.
        m_reader->load(*fileUri(m_folder.path() / "one.zip"));
        m_fileSystem = m_reader->getFileSystem();
    }

    // The entry URI of a path in an archive of the folder ("one.zip" by default).
    P<IURI> entry(const std::string& path, const std::string& archiveName = "one.zip") {
        P<IURI> uri;
        // The archive's own URI goes in as the last part, the fragment. For "/a.txt" the result is
        // zipfile:/a.txt, then # and the file URI of one.zip. The path is passed on as given, so
        // callers write the leading slash themselves.
        newURIFromParts(uri, String(u"zipfile"), String::fromUTF8Bytes(path), String(null),
                        String(null), String(null), String(null),
                        fileUri(m_folder.path() / archiveName)->toString());
        return uri;
    }

    // A cursor stands before its first entry, so next() comes before the first getUri(). The walk
    // uses the cursor up; a second call with the same cursor is no way to list the folder again.
    static std::vector<std::string> paths(IFileObjectCursor& cursor) {
        std::vector<std::string> result;
        while (cursor.next()) {
            result.push_back(cursor.getUri()->getPath().toStdString());
        }
        return result;
    }

    // Turns a thrown message into a value to compare. When nothing is thrown, the text "no error"
    // makes the comparison fail and shows why. An exception that is not a CException passes
    // through and fails the test.
    static std::string messageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const CException& error) {
            return error.getMessage().toStdString();
        }
        return "no error";
    }

    // Declared first and so destroyed last: the reader and the file system let go of the archives
    // before the folder object goes.
    TemporaryFolder m_folder;
    std::string m_archive;
    P<CZipReader> m_reader;
    P<IArchiveFileSystem> m_fileSystem;
};

TEST_F(ZipFileSystemTest, SupportsZipfileUrisOnly) {
    // Neither URI names an archive of the fixture. The scheme decides: the second one ends in .zip
    // and is still refused.
    EXPECT_TRUE(m_fileSystem->isUriSupported(*uriOf("zipfile:/x?offset=0#file:///a.zip")));
    EXPECT_FALSE(m_fileSystem->isUriSupported(*uriOf("file:///a.zip")));
    EXPECT_EQ(m_fileSystem->getMimeType().toString().toStdString(), "application/zip");
    EXPECT_EQ(m_fileSystem->getAvailableSpaceInFolder(*entry("/")), -1);
    EXPECT_FALSE(m_fileSystem->isVirtualUri(*entry("/a.txt")));
}

TEST_F(ZipFileSystemTest, RootUrisAreTheTopLevelEntriesWithTheArchiveAsFragment) {
    // The enumeration is compared as a whole, so the order counts, and img/b.png or img/sub/
    // showing up here would fail the test: they lie below the top level.
    const P<IConstEnum> roots = m_fileSystem->getRootUris();
    std::vector<std::string> found;
    while (roots->hasMore()) {
        const auto* uri = interfaceCast<IURI>(roots->nextConst().get());
        found.push_back(uri->getPath().toStdString());
        EXPECT_EQ(uri->getFragment().toStdString(), m_archive);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"/a.txt", "/img/"}));
}

TEST_F(ZipFileSystemTest, FileObjectsAreFoundByExactPathWhateverTheQuery) {
    // This URI has a query and no fragment, yet it finds b.png, since the path alone selects the
    // entry. The size is 1 because the content is "B".
    const P<IFileObject> b = m_fileSystem->createFileObject(*uriOf("zipfile:/img/b.png?offset=7"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName().toStdString(), "b.png");
    EXPECT_EQ(b->getSize(), 1);
    EXPECT_TRUE(b->isFile());
    // Paths are compared with case, and an unknown path gives null instead of an exception.
    EXPECT_EQ(m_fileSystem->createFileObject(*uriOf("zipfile:/IMG/b.png")), nullptr);
    const P<IFileObject> img = m_fileSystem->createFileObject(*entry("/img/"));
    ASSERT_NE(img, nullptr);
    // The path keeps its closing slash, but the name does not: "/img/" gives "img".
    EXPECT_EQ(img->getName().toStdString(), "img");
    EXPECT_EQ(img->getType(), 1);
}

TEST_F(ZipFileSystemTest, FolderCursorsListTheEntriesDirectlyInside) {
    // The cursor lists one level: img/sub/ comes up as an entry of its own, while img/sub/c.txt,
    // one level deeper, appears only in the cursor made from it.
    const P<IFileObjectCursor> img = m_fileSystem->createFolderContentsCursor(*entry("/img/"));
    ASSERT_NE(img, nullptr);
    ASSERT_TRUE(img->next());
    EXPECT_EQ(img->getUri()->getPath().toStdString(), "/img/b.png");
    // The cursor stands on the file b.png here, and a file has no contents to walk, so the result
    // is null.
    EXPECT_EQ(img->createSubFolderCursor(), nullptr);
    ASSERT_TRUE(img->next());
    EXPECT_EQ(img->getName().toStdString(), "sub");
    const P<IFileObjectCursor> sub = img->createSubFolderCursor();
    EXPECT_EQ(paths(*sub), (std::vector<std::string>{"/img/sub/c.txt"}));
    // Walking the inner cursor to its end has not moved the outer one. Past its last entry, the
    // outer cursor has no current object and getName() throws.
    EXPECT_FALSE(img->next());
    EXPECT_THROW(img->getName(), CInvalidObjectStateError);

    // An unknown folder gives null, not an empty cursor, so callers must check the pointer before
    // they call next().
    EXPECT_EQ(m_fileSystem->createFolderContentsCursor(*entry("/none/"), String(u"*")), nullptr);
    // A folder URI with the root path lists the top level; a broken archive lists nothing.
    const P<IFileObject> root = newObject<archive::CArchiveFileObject>(*entry("/"), String(u""));
    // Built directly from a folder object, the cursor has only the URI to go by and finds the
    // archive through the fragment.
    archive::zip::CZipFileObjectCursor top(*root);
    EXPECT_EQ(paths(top), (std::vector<std::string>{"/a.txt", "/img/"}));
    const P<IFileObject> broken =
        newObject<archive::CArchiveFileObject>(*entry("/", "not.zip"), String(u""));
    archive::zip::CZipFileObjectCursor none(*broken);
    EXPECT_FALSE(none.next());
    const P<IFileObject> foreign =
        newObject<archive::CArchiveFileObject>(*uriOf("file:///x/"), String(u""));
    // A wrong scheme is reported by the constructor itself, unlike the unreadable archive above,
    // which yields a cursor without entries.
    EXPECT_EQ(messageOf([&] { archive::zip::CZipFileObjectCursor wrong(*foreign); }),
              "CZipFileObjectCursor: wrong URI 'file:///x/'");
}

TEST_F(ZipFileSystemTest, ChangesAreNotImplemented) {
    const P<IURI> a = entry("/a.txt");
    // Each call is paired with the method name its error must carry. copyFile reports itself under
    // IFileSystem, the other five under CZipFileSystem.
    const struct {
        std::function<void()> call;
        const char* method;
    } cases[] = {
        {[&] { m_fileSystem->getFileInformation(*a); }, "CZipFileSystem::getFileInformation"},
        {[&] { m_fileSystem->copyFile(*a, *a, true, nullptr); }, "IFileSystem::copyFile"},
        {[&] { m_fileSystem->deleteFile(*a, false); }, "CZipFileSystem::deleteFile"},
        {[&] { m_fileSystem->deleteFolder(*a, false); }, "CZipFileSystem::deleteFolder"},
        {[&] { m_fileSystem->deleteNonEmptyFolder(*a, false); },
         "CZipFileSystem::deleteNonEmptyFolder"},
        {[&] { m_fileSystem->createFolder(*a, false); }, "CZipFileSystem::createFolder"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call returns. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.method;
        } catch (const CMethodNotImplementedError& error) {
            EXPECT_EQ(error.getMethod().toStdString(), c.method);
        }
    }
}

TEST_F(ZipFileSystemTest, TheFactoryKeepsOneReaderPerArchive) {
    // The cast to the concrete class is needed for getReader(), with which the test sees which
    // reader is in use.
    const P<CZipStreamFactory> factory =
        strictCast<CZipStreamFactory>(m_fileSystem->createStreamFactory(*entry("/a.txt")).get());
    const auto read = [&](const P<IURI>& uri) {
        const P<IInStream> stream = factory->createInStream(*uri, kShareRead);
        char buffer[16];
        return std::string(buffer, static_cast<std::size_t>(stream->read(buffer, sizeof buffer)));
    };
    // Before any stream is opened, the factory already holds the reader that the file system came
    // from.
    EXPECT_EQ(factory->getReader().get(), static_cast<archive::IArchiveReader*>(m_reader.get()));
    EXPECT_EQ(read(entry("/a.txt")), "A");
    EXPECT_EQ(read(entry("/img/sub/c.txt")), "C");
    EXPECT_EQ(factory->getReader().get(), static_cast<archive::IArchiveReader*>(m_reader.get()));
    EXPECT_EQ(read(entry("/other.txt", "two.zip")), "O");
    // Holding the second reader here keeps it alive, so the last comparison cannot match a new
    // reader that happens to reuse its address.
    const P<archive::IArchiveReader> second = factory->getReader();
    EXPECT_NE(second.get(), static_cast<archive::IArchiveReader*>(m_reader.get()));
    EXPECT_EQ(read(entry("/other.txt", "two.zip")), "O");
    EXPECT_EQ(factory->getReader(), second);
}

TEST_F(ZipFileSystemTest, TheFactoryRefusesWhatItCannotOpen) {
    const P<IStreamFactory> factory = m_fileSystem->createStreamFactory(CURI());
    const P<IURI> notZip = entry("/a.txt", "not.zip");
    // This local variable hides the helper function of the same name for the rest of the test.
    // entry() still works, as its body refers to the function.
    const P<IURI> fileUri = uriOf("file:///a.txt");
    const P<IURI> noFragment = uriOf("zipfile:/a.txt");
    EXPECT_EQ(messageOf([&] { factory->createInStream(*entry("/img/"), 1); }),
              "Zip InStream could not be created for folders.");
    EXPECT_THROW(factory->createInStream(*entry("/none.txt"), 1), CFileNotFoundError);
    EXPECT_EQ(messageOf([&] { factory->createInStream(*fileUri, 1); }),
              "Uri not supported: file:///a.txt");
    EXPECT_EQ(messageOf([&] { factory->createInStream(*notZip, 1); }),
              "Could not create zip reader for Uri: " + notZip->toString().toStdString());
    // Without a fragment there is no archive to open, and the caller sees the same message as for
    // a file that is no archive.
    EXPECT_EQ(messageOf([&] { factory->createInStream(*noFragment, 1); }),
              "Could not create zip reader for Uri: zipfile:/a.txt");
    // The five URIs refused above, now through the variant that answers null instead of throwing.
    for (const P<IURI>& uri : {notZip, fileUri, noFragment, entry("/img/"), entry("/none.txt")}) {
        EXPECT_EQ(factory->tryCreateInStream(*uri, 1), nullptr) << uri->toString();
    }
    // Recovers once an archive can be read again.
    EXPECT_NE(factory->tryCreateInStream(*entry("/a.txt"), 1), nullptr);

    const P<IURI> a = entry("/a.txt");
    // The entry used here can be read as a plain stream, as the line above shows, so each refusal
    // is due to the kind of stream asked for. tryCreate gives true when the factory returned null.
    const struct {
        std::function<void()> create;
        std::function<bool()> tryCreate;
        const char* message;
    } kinds[] = {
        {[&] { factory->createResetableInStream(*a, 1); },
         [&] { return !factory->tryCreateResetableInStream(*a, 1); },
         "Zip InStreams are not resetable"},
        {[&] { factory->createSeekableInStream(*a, 1); },
         [&] { return !factory->tryCreateSeekableInStream(*a, 1); },
         "Zip InStreams are not seekable"},
        {[&] { factory->createOutStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateOutStream(*a, 0, 2, false); },
         "Zip OutStreams could not be created"},
        {[&] { factory->createResetableOutStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateResetableOutStream(*a, 0, 2, false); },
         "Zip OutStreams could not be created"},
        {[&] { factory->createSeekableOutStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateSeekableOutStream(*a, 0, 2, false); },
         "Zip OutStreams could not be created"},
        {[&] { factory->createIOStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateIOStream(*a, 0, 2, false); },
         "Zip IOStreams could not be created"},
        {[&] { factory->createResetableIOStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateResetableIOStream(*a, 0, 2, false); },
         "Zip IOStreams could not be created"},
        {[&] { factory->createSeekableIOStream(*a, 0, 2, false); },
         [&] { return !factory->tryCreateSeekableIOStream(*a, 0, 2, false); },
         "Zip IOStreams could not be created"},
    };
    for (const auto& kind : kinds) {
        EXPECT_TRUE(kind.tryCreate()) << kind.message;
        try {
            kind.create();
            ADD_FAILURE() << kind.message;
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), kind.message);
        }
    }
}

}  // namespace
}  // namespace vanto
