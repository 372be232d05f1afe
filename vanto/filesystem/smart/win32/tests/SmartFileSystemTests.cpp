/*
 * Runs the smart file system over a small made-up home and drive and checks what it lists, keeps,
 * leaves out and refuses. The fixture points HOME at the fake home, writes the media trees and
 * connects its own start folders and listener factory to the file system before a test begins.
 * Tests then go through list() and entry(), which open a listing and turn its smart URIs back into
 * real places relative to the test folder. The later tests look at the URI record itself, byte by
 * byte, and at the volumes and type sets built on the four kinds.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/win32/SmartFileSystem.h"
#include "vanto/filesystem/smart/win32/SmartFolderFinder.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"

namespace vanto::filesystem::smart::win32 {
namespace {

using Strings = std::vector<std::string>;

std::string text(const String& value) {
    return value.toStdString();
}

P<IURI> uriOf(const std::string& value) {
    P<IURI> uri;
    return newURIFromString(uri, String::fromUTF8Bytes(value));
}

// Works on a copy, so the caller's order survives. Used where a test settles which entries appear
// but not in which order the directory yields them.
Strings sorted(Strings list) {
    std::sort(list.begin(), list.end());
    return list;
}

// The computer's own places, but with the drive roots and extra exclusions of the test.
class CTestPlaces : public CObject, public IStartFolderSource {
public:
    P<IURI> getProfileFolder() override { return m_system->getProfileFolder(); }
    P<IURI> getUserFolder(std::int32_t kind) override { return m_system->getUserFolder(kind); }
    P<IURI> getDesktopFolder() override { return m_system->getDesktopFolder(); }
    // Replaces the computer's real drives, which would otherwise be scanned and make the results
    // depend on the machine.
    std::vector<P<IURI>> getLocalDriveRoots() override { return drives; }
    std::vector<String> getExcludedFolders() override {
        // The system's exclusions come first and the test's are added at each call, so a test may
        // change the list after the fixture is set up.
        std::vector<String> all = m_system->getExcludedFolders();
        all.insert(all.end(), excluded.begin(), excluded.end());
        return all;
    }

    std::vector<P<IURI>> drives;
    std::vector<String> excluded;

private:
    P<CSystemStartFolders> m_system = newObject<CSystemStartFolders>();
};

// Counts the items a listing reports and aborts from the given one on.
class CCountingListener : public CObject, public IEstimationProcessListener {
public:
    explicit CCountingListener(int abortAt) : m_abortAt(abortAt) {}
    bool onProcessItem(const IURI&) override {
        ++calls;
        // A negative limit never aborts. With a limit of 5, items 1 to 4 answer true and the fifth
        // and all later ones false.
        return m_abortAt < 0 || calls < m_abortAt;
    }
    int calls = 0;

private:
    int m_abortAt;
};

class CCountingFactory : public CObject, public IScanListenerFactory {
public:
    P<IEstimationProcessListener> createScanListener(std::uint64_t parent,
                                                     const P<gui::IImage>&) override {
        parents.push_back(parent);
        // The limit is copied into the listener here, so changing abortAt affects only listings
        // started afterwards.
        last = newObject<CCountingListener>(abortAt);
        return last;
    }
    int abortAt = -1;
    std::vector<std::uint64_t> parents;
    // The listener of the latest listing, kept so that its count can be read once the listing is
    // over. Each listing puts a fresh one here, with a count of zero.
    P<CCountingListener> last;
};

// A fake home with XDG user folders and media trees, and a fake local drive beside it:
//   home/Documents/{Letters: 5 txt, Scans: 5 jpg}
//   home/Music/{Album A: 8 mp3 + cover.jpg, Album B: 5 flac}
//   home/Videos/Holiday: 3 mkv, home/Pictures/2024: 10 jpg, home/Desktop/notes: 3 txt
//   home/.cache/thumbnails: 20 png (program data)
//   drive/Backup: 4 mp3
class SmartFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (std::filesystem::temp_directory_path() / "tw_smart_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
        // Both variables must be saved before they are changed below, or TearDown could not put
        // them back. XDG_CONFIG_HOME is then removed so that the configuration is looked for in
        // its default place, .config under HOME.
        saveEnv("HOME");
        saveEnv("XDG_CONFIG_HOME");
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        write("home/.config/user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
              "XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
        files("home/Documents/Letters", 5, ".txt");
        files("home/Documents/Scans", 5, ".jpg");
        files("home/Music/Album A", 8, ".mp3");
        // One file of another kind, which the listing of Album A has to leave out.
        write("home/Music/Album A/cover.jpg", "jpg");
        files("home/Music/Album B", 5, ".flac");
        files("home/Videos/Holiday", 3, ".mkv");
        files("home/Pictures/2024", 10, ".jpg");
        files("home/Desktop/notes", 3, ".txt");
        files("home/.cache/thumbnails", 20, ".png");
        files("drive/Backup", 4, ".mp3");
        places->drives.push_back(folderUri("drive"));
        fileSystem->setStartFolderSource(places);
        fileSystem->setScanListenerFactory(factory);
        // An arbitrary number, not a real window: the counting factory only records it, and a test
        // checks that it arrives unchanged.
        fileSystem->setParentWindow(77);
    }
    void TearDown() override {
        for (const auto& [name, value] : m_env) {
            // A variable that was not set before is removed again rather than left behind as an
            // empty string.
            if (value.second) {
                ::setenv(name.c_str(), value.first.c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void saveEnv(const std::string& name) {
        const char* value = ::getenv(name.c_str());
        // The value is copied into a string at once, since a later setenv may invalidate what
        // getenv returned. The flag tells an unset variable from an empty one.
        m_env.emplace_back(name, std::make_pair(value ? value : "", value != nullptr));
    }
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path path = root + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void files(const std::string& folder, int count, const std::string& extension) const {
        std::filesystem::create_directories(root + "/" + folder);
        for (int i = 0; i < count; ++i) {
            // Sizes grow with the index, so t0 has 10 bytes and t3 has 13, which lets a test tell
            // files apart by size.
            write(folder + "/t" + std::to_string(i) + extension, std::string(10 + i, 'x'));
        }
    }
    P<IURI> folderUri(const std::string& relative) const {
        return uriOfNativePath(String::fromUTF8Bytes(root + "/" + relative + "/"));
    }
    // A real URI made relative to the test folder ("home/Music/").
    std::string local(const IURI& real) const {
        const std::string path = text(nativePathOfURI(real, false));
        // A place outside the test folder keeps its full path, so a folder of the real computer
        // that slips into a listing is plain to see in the failure message.
        return path.starts_with(root + "/") ? path.substr(root.size() + 1) : path;
    }
    P<IURI> rootOf(std::int32_t type) const { return makeSmartRootUri(type); }

    // The real places of a listing, in its order, each relative to the test folder.
    Strings list(const IURI& folder) {
        Strings found;
        // Each call opens a new listing and so asks the factory for a new listener, even when the
        // folders come from an earlier scan.
        const P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(folder);
        while (cursor->next()) {
            found.push_back(local(*resolveSmartUri(*cursor->getUri())));
        }
        return found;
    }
    // The smart URI of the listing's entry whose real place is given.
    P<IURI> entry(const IURI& folder, const std::string& place) {
        // Runs a whole listing to find one entry and returns the first match, so of a place listed
        // twice the earlier entry is taken.
        const P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(folder);
        while (cursor->next()) {
            if (local(*resolveSmartUri(*cursor->getUri())) == place) {
                return cursor->getUri();
            }
        }
        // Marks the test as failed but lets it run on; the caller gets null.
        ADD_FAILURE() << "no entry " << place;
        return nullptr;
    }

    std::string root;
    // Built with the fixture, before SetUp changes HOME, so the tests rely on the system folders
    // being looked up when asked for and not when the object is made.
    P<CTestPlaces> places = newObject<CTestPlaces>();
    P<CCountingFactory> factory = newObject<CCountingFactory>();
    P<CSmartFileSystemWin32> fileSystem = newObject<CSmartFileSystemWin32>();

private:
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> m_env;
};

TEST_F(SmartFileSystemTest, RootListingsFollowTheStartFoldersOfEachKind) {
    // Music: home, documents, music, shared music (none), documents, desktop, drives.
    const Strings music = list(*rootOf(kSmartMusic));
    // The home folder yields Music itself, the music folder then yields its two albums, and the
    // drive comes last. Documents and desktop hold no music and add nothing.
    ASSERT_EQ(music.size(), 4u);
    EXPECT_EQ(music[0], "home/Music/");
    EXPECT_EQ(sorted({music[1], music[2]}),
              (Strings{"home/Music/Album A/", "home/Music/Album B/"}));
    EXPECT_EQ(music[3], "drive/Backup/");
    // Pictures: the documents folder qualifies from home (two of its three values above 0.3)
    // and its scans come twice (documents is a start folder twice); the thumbnail cache of
    // the dot folder never shows.
    const Strings pictures = list(*rootOf(kSmartImages));
    ASSERT_EQ(pictures.size(), 5u) << ::testing::PrintToString(pictures);
    EXPECT_EQ(sorted({pictures[0], pictures[1]}), (Strings{"home/Documents/", "home/Pictures/"}));
    EXPECT_EQ(pictures[2], "home/Documents/Scans/");
    EXPECT_EQ(pictures[3], "home/Pictures/2024/");
    EXPECT_EQ(pictures[4], "home/Documents/Scans/");
    // Videos qualifies from home, and Holiday follows when the videos folder has its turn as a
    // start folder.
    EXPECT_EQ(list(*rootOf(kSmartMovies)), (Strings{"home/Videos/", "home/Videos/Holiday/"}));
    // Documents: home, documents, documents, desktop, drives.
    const Strings documents = list(*rootOf(kSmartDocuments));
    // Home yields Desktop and Documents, each of the two turns of documents yields Letters, and
    // the desktop yields notes. Scans holds only pictures and stays out.
    ASSERT_EQ(documents.size(), 5u) << ::testing::PrintToString(documents);
    EXPECT_EQ(sorted({documents[0], documents[1]}), (Strings{"home/Desktop/", "home/Documents/"}));
    EXPECT_EQ(documents[2], "home/Documents/Letters/");
    EXPECT_EQ(documents[3], "home/Documents/Letters/");
    EXPECT_EQ(documents[4], "home/Desktop/notes/");
    // Every listing made one listener, with the parent window.
    EXPECT_EQ(factory->parents, (std::vector<std::uint64_t>(4, 77)));
}

TEST_F(SmartFileSystemTest, SmartFoldersListQualifyingSubfoldersThenFilesOfTheKind) {
    const P<IURI> musicRoot = rootOf(kSmartMusic);
    const P<IURI> musicFolder = entry(*musicRoot, "home/Music/");
    ASSERT_TRUE(musicFolder);
    EXPECT_EQ(text(musicFolder->getPath()), "/Music files/Music/");
    EXPECT_EQ(sorted(list(*musicFolder)), (Strings{"home/Music/Album A/", "home/Music/Album B/"}));
    const P<IURI> album = entry(*musicFolder, "home/Music/Album A/");
    EXPECT_EQ(text(album->getPath()), "/Music files/Music/Album A/");
    // The level counts the listings opened on the way, not the depth on disk. Album A reached
    // through Music has level 2; taken straight from the root listing it has level 1 and a path
    // without Music.
    EXPECT_EQ(parseSmartUri(*album).level, 2);
    Strings songs;
    for (int i = 0; i < 8; ++i) {
        songs.push_back("home/Music/Album A/t" + std::to_string(i) + ".mp3");
    }
    EXPECT_EQ(sorted(list(*album)), songs);

    // An entry's object carries the real file's name, size and times, and the smart URI.
    const P<IURI> song = entry(*album, "home/Music/Album A/t3.mp3");
    const P<IFileObject> object = fileSystem->createFileObject(*song);
    EXPECT_EQ(text(object->getName()), "t3.mp3");
    // The fourth file of its folder: 10 + 3 bytes.
    EXPECT_EQ(object->getSize(), 13);
    EXPECT_TRUE(object->isFile());
    EXPECT_EQ(text(object->getUri()->toString()), text(song->toString()));
    const P<IFileObject> real = getFileSystemManager()->createFileObject(*resolveSmartUri(*song));
    EXPECT_EQ(object->getModifiedTimeMicros(), real->getModifiedTimeMicros());
    // The object of a single file also answers as a cursor, but one with nothing to step to.
    EXPECT_FALSE(interfaceCast<IFileObjectCursor>(object)->next());
    EXPECT_TRUE(fileSystem->createFileObject(*album)->isFolder());
}

TEST_F(SmartFileSystemTest, DeepListingsJudgeSubfoldersByTheirOwnFilesOnly) {
    // Level 3 and below judge with depth 0: the subfolder's own files decide, so a folder
    // whose music lies one level further down is not listed there.
    files("home/Music/Album A/Disc 1", 2, ".mp3");
    // These tracks lie two levels below Disc 1 and none lie in inner itself, so inner must not
    // appear in the listing of Disc 1.
    files("home/Music/Album A/Disc 1/inner/deeper", 4, ".mp3");
    const P<IURI> music = entry(*rootOf(kSmartMusic), "home/Music/");
    const P<IURI> album = entry(*music, "home/Music/Album A/");
    const P<IURI> disc = entry(*album, "home/Music/Album A/Disc 1/");
    ASSERT_TRUE(disc);
    EXPECT_EQ(parseSmartUri(*disc).level, 3);
    EXPECT_EQ(sorted(list(*disc)),
              (Strings{"home/Music/Album A/Disc 1/t0.mp3", "home/Music/Album A/Disc 1/t1.mp3"}));
}

TEST_F(SmartFileSystemTest, FoundFoldersAreKeptOnlyWhenTheScanFoundAny) {
    const P<IURI> musicRoot = rootOf(kSmartMusic);
    const Strings first = list(*musicRoot);
    EXPECT_GT(factory->last->calls, 0);
    // Added after the scan, so an unchanged second listing proves that the kept folders were used.
    files("home/Music/Album C", 3, ".mp3");
    EXPECT_EQ(list(*musicRoot), first);
    // The second listing had its own listener, yet reported no item to it: kept folders are not
    // judged again.
    EXPECT_EQ(factory->last->calls, 0);

    // An aborted scan lists nothing and keeps nothing: the next one scans again.
    factory->abortAt = 5;
    const P<IURI> moviesRoot = rootOf(kSmartMovies);
    EXPECT_TRUE(list(*moviesRoot).empty());
    factory->abortAt = -1;
    EXPECT_EQ(list(*moviesRoot).size(), 2u);
    EXPECT_GT(factory->last->calls, 0);

    // A scan that finds nothing is not kept either.
    std::filesystem::remove_all(root + "/home/Videos/Holiday");
    // A new file system, because the first one has already kept its movie folders and would list
    // those without looking at the disk.
    const P<CSmartFileSystemWin32> other = newObject<CSmartFileSystemWin32>();
    other->setStartFolderSource(places);
    other->setScanListenerFactory(factory);
    EXPECT_TRUE(other->createFolderContentsCursor(*moviesRoot)->next() == false);
    files("home/Videos/Later", 2, ".mkv");
    const P<IFileObjectCursor> again = other->createFolderContentsCursor(*moviesRoot);
    EXPECT_TRUE(again->next());
}

TEST_F(SmartFileSystemTest, ExcludedFoldersAreNeverJudged) {
    // The exclusion is given as URI text, in the same form as the folder it is compared with.
    places->excluded.push_back(
        String::fromUTF8Bytes(text(folderUri("DRIVE/backup")->toString())));  // case is ignored
    const Strings music = list(*rootOf(kSmartMusic));
    // One fewer than the four entries of the full music listing: the home's three remain.
    EXPECT_EQ(music.size(), 3u);
    EXPECT_EQ(std::count(music.begin(), music.end(), "drive/Backup/"), 0);

    // A drive whose root lies inside an excluded tree (as sticks below /run/media) is still
    // scanned: the exclusion holds the root itself, so only exclusions below it apply.
    places->excluded = {String::fromUTF8Bytes(text(folderUri("drive")->toString()))};
    // A fresh object again, as the first file system holds the music folders it found under the
    // earlier exclusions. It runs without a listener factory.
    const P<CSmartFileSystemWin32> other = newObject<CSmartFileSystemWin32>();
    other->setStartFolderSource(places);
    const P<IFileObjectCursor> cursor = other->createFolderContentsCursor(*rootOf(kSmartMusic));
    Strings found;
    while (cursor->next()) {
        found.push_back(local(*resolveSmartUri(*cursor->getUri())));
    }
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(found.back(), "drive/Backup/");

    struct Case {
        const char* uri;
        bool excluded;
    };
    const std::vector<String> excluded = {String("file:///usr/"), String("file:///lib")};
    const Case cases[] = {{"file:///usr/share/", true},   {"file:///USR/", true},
                          {"file:///lib64/", true},       {"file:///usrdata/", false},
                          {"file:///home/u/usr/", false}, {"file:///library/", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isExcludedFolder(excluded, *uriOf(c.uri)), c.excluded) << c.uri;
    }
}

TEST_F(SmartFileSystemTest, RealUrisTooLongForTheRecordAreLeftOut) {
    // The record has 1,032 bytes, 8 of them for type and level, which leaves 512 UTF-16 units for
    // the real URI. The two long names and the slash between them take 240 + 1 + 244 = 485, and
    // the scheme, test folder and album path push the total over. Each name alone stays within the
    // 255 bytes common file systems allow.
    const std::string longFolder = "home/Music/Album B/" + std::string(240, 'f');
    write(longFolder + "/" + std::string(240, 's') + ".mp3", "x");
    write(longFolder + "/ok.mp3", "x");
    const P<IURI> albumB =
        entry(*entry(*rootOf(kSmartMusic), "home/Music/"), "home/Music/Album B/");
    const P<IURI> folder = entry(*albumB, longFolder + "/");
    ASSERT_TRUE(folder);
    // Only the entry that does not fit is dropped; its neighbour in the same folder is still
    // listed.
    EXPECT_EQ(list(*folder), (Strings{longFolder + "/ok.mp3"}));
}

TEST_F(SmartFileSystemTest, SmartUrisDecodeWithPythonBase64AndStruct) {
    const P<IURI> album = entry(*rootOf(kSmartMusic), "home/Music/Album A/");
    ASSERT_TRUE(album);
    const std::string smart = text(album->toString());
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for the prefix.
    EXPECT_EQ(smart.rfind("smart:/Music%20files/Album%20A/#", 0), 0u) << smart;
    // Reads the record with code that shares nothing with the C++ side: two little-endian 32-bit
    // integers, then UTF-16 text up to the first zero. The fragment is unquoted first, since
    // base64 uses characters that a URI may escape.
    const std::string script =
        "import sys, base64, struct, urllib.parse\n"
        "u = sys.argv[1]\n"
        "frag = urllib.parse.unquote(u.split('#', 1)[1])\n"
        "raw = base64.b64decode(frag)\n"
        "t, level = struct.unpack('<ii', raw[:8])\n"
        "path = raw[8:].decode('utf-16-le').split('\\0')[0]\n"
        "print(len(frag), len(raw), t, level, path)\n";
    write("decode.py", script);
    // The single quotes pass the URI to the script as one argument, with the shell leaving its
    // special characters alone.
    const std::string command = "python3 " + root + "/decode.py '" + smart + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[2048] = {};
    const std::size_t got = ::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    // 1,032 bytes divide evenly by three, so base64 gives 1,032 / 3 * 4 = 1,376 characters without
    // padding. Then come type 8 for music and level 1 for an entry of the root listing.
    EXPECT_EQ(std::string(buffer, got),
              "1376 1032 8 1 " + text(folderUri("home/Music/Album A")->toString()) + "\n");
}

TEST_F(SmartFileSystemTest, RecordsAndTheirLimits) {
    // A fragment longer than the record is refused rather than overrunning it.
    std::vector<std::uint8_t> big(SmartUriData::kSize + 4, 0);
    // A valid type, so that the length is the only reason left to refuse the record.
    big[0] = 8;
    P<IURI> tooLong;
    newURIFromParts(tooLong, String("smart"), String("/x/"), String(null), String(null),
                    String(null), String(null), base64Encode(big.data(), 1036));
    EXPECT_THROW(parseSmartUri(*tooLong), CError);
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*tooLong), CError);
    // A shorter fragment fills the start of an all-zero record.
    const std::uint8_t shortRecord[] = {4, 0, 0, 0, 3, 0, 0, 0};
    P<IURI> partial;
    newURIFromParts(partial, String("smart"), String("/x/"), String(null), String(null),
                    String(null), String(null), base64Encode(shortRecord, 8));
    const SmartUriData record = parseSmartUri(*partial);
    EXPECT_EQ(record.type, 4);
    EXPECT_EQ(record.level, 3);
    EXPECT_TRUE(record.getPath().isEmpty());
    // Without a fragment: the all-zero record, kind "SFT_NONE", and no listing.
    const P<IURI> bare = uriOf("smart:/Music%20files/");
    EXPECT_EQ(text(fileSystem->getVolume(*bare)->getId()), "SFT_NONE");
    EXPECT_EQ(text(fileSystem->getVolume(*bare)->getName()), "Unknown");
    // Caught by hand because the message matters too; EXPECT_THROW would check only the type.
    try {
        fileSystem->createFolderContentsCursor(*bare);
        ADD_FAILURE() << "listed a uri of no kind";
    } catch (const CError& error) {
        EXPECT_NE(text(error.getMessage()).find("unknown type in uri"), std::string::npos);
    }
    // resolveSmartUri: the real URI of a smart one, a copy of any other.
    EXPECT_EQ(text(resolveSmartUri(*uriOf("file:///a/b.txt"))->toString()), "file:///a/b.txt");
}

TEST_F(SmartFileSystemTest, VolumesIdsAndRoots) {
    Strings ids;
    const P<IConstEnum> idEnum = fileSystem->getVolumeIds(String("file"));
    while (idEnum->hasMore()) {
        ids.push_back(text(String(interfaceCast<IString>(idEnum->nextConst().get()))));
    }
    // Sorted by name rather than by type number, which would put images (1) before documents (2).
    EXPECT_EQ(ids, (Strings{"SFT_DOCUMENTS", "SFT_IMAGES", "SFT_MOVIES", "SFT_MUSIC"}));
    Strings roots;
    const P<IConstEnum> rootEnum = fileSystem->getRootUris();
    while (rootEnum->hasMore()) {
        const IURI* uri = interfaceCast<IURI>(rootEnum->nextConst().get());
        roots.push_back(text(uri->getPath()) + " " + std::to_string(parseSmartUri(*uri).type));
    }
    // Each kind is a single bit, which is what lets a set of kinds be held in one number further
    // down.
    EXPECT_EQ(roots, (Strings{"/Document files/ 2", "/Image files/ 1", "/Movie files/ 4",
                              "/Music files/ 8"}));

    struct Case {
        const char* id;
        bool isVolume;
    };
    // Ids compare without regard to case but must match in full. SFT_NONE is refused here,
    // although a URI without a record reports it as its volume's id.
    for (const Case& c :
         {Case{"SFT_MUSIC", true}, Case{"sft_music", true}, Case{"SFT_IMAGES", true},
          Case{"SFT_NONE", false}, Case{"", false}, Case{"SFT_MUSICX", false}}) {
        EXPECT_EQ(fileSystem->isVolumeId(String(c.id)), c.isVolume) << c.id;
    }
    EXPECT_THROW(fileSystem->getVolumeById(String("SFT_NONE")), CError);
    const P<IFileSystemVolume> music = fileSystem->getVolumeById(String("sft_music"));
    EXPECT_EQ(text(music->getId()), "SFT_MUSIC");
    EXPECT_EQ(text(music->getName()), "Music files");
    // The URI passed in plays no part: even a file URI gets the volume's own id as serial number.
    EXPECT_EQ(text(music->getPhysicalSerialNumber(*uriOf("file:///x"))), "SFT_MUSIC");

    EXPECT_TRUE(fileSystem->isUriSupported(*uriOf("SMART:/x/")));
    EXPECT_FALSE(fileSystem->isUriSupported(*uriOf("file:///x/")));

    const P<IFileObject> rootObject = fileSystem->createFileObject(*rootOf(kSmartImages));
    EXPECT_TRUE(rootObject->isFolder());
    EXPECT_EQ(text(rootObject->getName()), "Image files");
    EXPECT_EQ(rootObject->getAttributes(), IFileObject::kAttributeReadOnly);
    // The times are the time of asking (the system clock may step back a microsecond).
    EXPECT_NEAR(static_cast<double>(rootObject->getCreatedTimeMicros()),
                static_cast<double>(getTimeManager()->getCurrentTimeUs()), 1e6);

    // Music and images combine to 8 + 1 = 9.
    EXPECT_EQ(fileSystem->setFileTypes(kSmartMusic | kSmartImages), 9);
    EXPECT_TRUE(fileSystem->hasFileTypes(kSmartMusic));
    // Asking for several kinds needs every one of them present; movies (4) is not in the set, so
    // having music is not enough.
    EXPECT_FALSE(fileSystem->hasFileTypes(kSmartMusic | kSmartMovies));
    // Deleting is turned down with a plain false, whereas copying, below, throws. Callers have to
    // be ready for both.
    EXPECT_FALSE(fileSystem->deleteFile(*rootOf(kSmartMusic), false));
    EXPECT_THROW(
        fileSystem->copyFile(*rootOf(kSmartMusic), *uriOf("file:///tmp/x"), false, nullptr),
        CMethodNotImplementedError);
}

}  // namespace
}  // namespace vanto::filesystem::smart::win32
