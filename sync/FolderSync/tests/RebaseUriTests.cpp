/*
 * Checks that a URI below one root is mapped to the matching URI below another, and that mapping a
 * folder's files by name gives the same answers. The first test runs rebaseUri over a table and
 * compares the texts of the results. The second builds a CDestinationFolder for one source folder,
 * sends file names through mapFile and takes rebaseUri's answer for the same file as the expected
 * value. It therefore holds no expected URIs of its own, and the mapping rules are spelled out in
 * the table alone.
 */
#include <gtest/gtest.h>

#include "sync/FolderSync/DestinationFolder.h"
#include "sync/FolderSync/RebaseUri.h"
#include "vanto/core/URI.h"

namespace FolderSync {
namespace {

using vanto::P;
using vanto::String;

// Null text gives a null URI, which lets a table row leave an argument out. Callers pass on .get()
// of the temporary; it lives until the end of the full expression and so outlasts the call.
P<vanto::IURI> uriOf(const char* text) {
    return text ? vanto::newObject<vanto::CURI>(String(text)) : nullptr;
}

TEST(RebaseUri, MapsSourcesOntoDestinationsAndNeverLeavesTheDestination) {
    struct Case {
        const char* uri;
        const char* oldRoot;
        const char* newRoot;
        const char* expected;  // "" for no result
    };
    const Case cases[] = {
        // Local onto local: names stay as they are.
        {"file:///src/a/b.jpg", "file:///src/", "file:///dst/", "file:///dst/a/b.jpg"},
        {"file:///src/a%3Fb.jpg", "file:///src/", "file:///dst/", "file:///dst/a%3Fb.jpg"},
        {"file:///src/a/", "file:///src/", "file:///dst/", "file:///dst/a/"},
        {"file:///src/", "file:///src/", "file:///dst/", "file:///dst/"},
        // A device onto local folders: what a local name cannot hold becomes "_" and its code.
        {"wpd:///Phone/DCIM/a%3Fb%25.jpg#dev1", "wpd:///Phone/#dev1", "file:///dst/",
         "file:///dst/DCIM/a_3Fb_.jpg"},
        {"wpd:///Phone/x%3Ay%2A%22%3C%3E%7C.jpg", "wpd:///Phone/", "file:///dst/",
         "file:///dst/x_3Ay_2A_22_3C_3E_7C.jpg"},
        {"wpd:///Phone/a_3Fb.jpg", "wpd:///Phone/", "file:///dst/", "file:///dst/a_3Fb.jpg"},
        // Device names with "..": they never climb out of the destination.
        {"wpd:///Phone/DCIM/../x.jpg", "wpd:///Phone/", "file:///dst/", "file:///dst/x.jpg"},
        {"wpd:///Phone/../x.jpg", "wpd:///Phone/", "file:///dst/", ""},
        {"wpd:///Phone/a%2F..%2F..%2F..%2Fetc%2Fpasswd", "wpd:///Phone/", "file:///dst/", ""},
        {"wpd:///Phone/DCIM/..%5C..%5Cx.jpg", "wpd:///Phone/", "file:///dst/",
         "file:///dst/DCIM/.._5C.._5Cx.jpg"},
        {"../../x.jpg", "wpd:///Phone/", "file:///dst/", "file:///dst/x.jpg"},
        {"a/../../b/x.jpg", "file:///src/", "file:///dst/", "file:///dst/b/x.jpg"},
        // Onto a device with a fragment: below its root, with its fragment.
        {"file:///src/a/b.jpg", "file:///src/", "wpd:///Card/Backup/#dev2",
         "wpd:///Card/Backup/a/b.jpg#dev2"},
        {"file:///src/../../b.jpg", "file:///src/", "wpd:///Card/Backup/#dev2", ""},
        {"wpd:///Phone/a/b.jpg#dev1", "wpd:///Phone/#dev1", "wmd:///Player/#dev3",
         "wmd:///Player/a/b.jpg#dev3"},
        // Impossible mappings.
        {"file:///other/b.jpg", "file:///src/", "file:///dst/", ""},
        {"file:///src/b.jpg", "src/", "file:///dst/", ""},
        {"file:///src/b.jpg", "file:///src/", "dst/", ""},
        {"file:///src/b.jpg", "file:///src", "file:///dst/", ""},
        {"file:///src/b.jpg", "file:///src/", "file:///dst", ""},
        {"file:///src/b.jpg", nullptr, "file:///dst/", ""},
        {"file:///src/b.jpg", "file:///src/", nullptr, ""},
        {nullptr, "file:///src/", "file:///dst/", ""},
    };
    for (const Case& c : cases) {
        const P<vanto::IURI> result =
            rebaseUri(uriOf(c.uri).get(), uriOf(c.oldRoot).get(), uriOf(c.newRoot).get());
        // A null result is turned into the text the table uses for no result, so one comparison
        // serves both kinds of row.
        const std::string text = result ? result->toString().toStdString() : std::string();
        EXPECT_EQ(text, c.expected)
            << (c.uri ? c.uri : "null") << " from " << (c.oldRoot ? c.oldRoot : "null") << " onto "
            << (c.newRoot ? c.newRoot : "null");
    }
}

// The files of a folder follow the folder's mapping by name; the result must be what the
// mapping of each file gives.
TEST(DestinationFolder, MapsEveryFileAsRebaseUriDoes) {
    struct Roots {
        const char* sourceRoot;
        const char* sourceFolder;
        const char* destination;
    };
    const Roots roots[] = {
        {"file:///src/", "file:///src/a%20b/", "file:///dst/"},
        {"wpd:///Phone/", "wpd:///Phone/DCIM/", "file:///dst/"},
        {"wpd:///Phone/#dev1", "wpd:///Phone/DCIM/#dev1", "file:///dst/"},
        {"file:///src/", "file:///src/a/", "wpd:///Card/Backup/#dev2"},
        {"file:///src/", "file:///src/a/", "wmd:///Player/"},
    };
    // Next to plain names stand those that a mapping by name could get wrong: escaped characters,
    // raw UTF-8 bytes, the two dot names, and an escaped slash or backslash inside a name.
    const char* const names[] = {"plain.jpg",
                                 "with%20space.jpg",
                                 "\xc3\xa9t\xc3\xa9.jpg",
                                 "a%3Fb.jpg",
                                 "x%25.jpg",
                                 "hash%23.jpg",
                                 "..",
                                 ".",
                                 "..%2Fup.jpg",
                                 "a%5Cb.jpg",
                                 "caf%C3%A9.mp3",
                                 "semi;colon&amp.jpg",
                                 "tab%09.jpg",
                                 "plus+.jpg",
                                 "at@sign.jpg"};
    // Counts files mapped by name over all roots. Seven of the fifteen names are expected to
    // qualify for each of the three root pairs without a fragment, which makes 21; changing either
    // list can change this number.
    int byName = 0;
    for (const Roots& r : roots) {
        // The source folder comes first here and its root second, and the folder has to lie below
        // that root.
        CDestinationFolder folder(uriOf(r.sourceFolder).get(), uriOf(r.sourceRoot).get(),
                                  uriOf(r.destination).get());
        ASSERT_TRUE(folder.getFolder()) << r.sourceFolder;
        for (const char* name : names) {
            // The file's URI as a listing gives it: the folder's with the escaped name.
            std::string text = r.sourceFolder;
            const std::size_t hash = text.find('#');
            text.insert(hash == std::string::npos ? text.size() : hash, name);
            const P<vanto::IURI> file = uriOf(text.c_str());
            // Set by mapFile and declared anew for each name, so that an earlier answer cannot be
            // counted again.
            bool inFolder = false;
            const P<vanto::IURI> mapped = folder.mapFile(file.get(), file->getFileName(), inFolder);
            const P<vanto::IURI> expected =
                rebaseUri(file.get(), uriOf(r.sourceRoot).get(), uriOf(r.destination).get());
            EXPECT_EQ(mapped ? mapped->toString().toStdString() : "",
                      expected ? expected->toString().toStdString() : "")
                << text << " onto " << r.destination;
            // A set flag promises a result that lies directly in the mapped folder, which is why
            // mapped is used here without a null check.
            if (inFolder) {
                ++byName;
                EXPECT_EQ(mapped->getFolderURI()->toString(), folder.getFolderText()) << text;
            }
        }
    }
    // Plain names below roots without fragments follow their folder by name.
    EXPECT_EQ(byName, 3 * 7);
}

}  // namespace
}  // namespace FolderSync
