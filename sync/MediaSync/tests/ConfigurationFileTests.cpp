// The configuration file "config.xml": what a save writes (checked with xmllint and, for the
// zipped form, with Python's zipfile), what a load makes of current and older files, its
// errors, and that a failed save leaves the previous file in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "sync/MediaSync/tests/TestSupport.h"
#include "vanto/data/ArchiveFileObject.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/ZipWriter.h"

namespace MediaSync {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::storeOf;
using test::streamOf;
using test::text;
using test::uri;
using tooltest::quote;

// The UTF-8 byte order mark, expected at the start of the plain XML form and of the zipped entry.
constexpr const char* kBom = "\xEF\xBB\xBF";

// A configuration of a phone's pictures and music with two records.
vanto::P<CSyncConfiguration> phoneConfiguration() {
    // Sizes and times differ between the two records and from field to field (10, 1, 2, 3 and 20,
    // 4, 5, 6), so a value stored under the wrong key or record shows up in a comparison.
    const auto config = vanto::newObject<CSyncConfiguration>();
    config->setDeviceName("Anna's phone");
    config->setSourceFolder(uri("wpd:///Internal%20storage/#mtp:04e8:6860:R58M").get());
    config->setDoCreateEmptyFolders(true);
    config->addDestination(
        createDestinationConfiguration(kProfileImages, uri("file:///b/Pictures/").get()).get());
    config->addDestination(
        createDestinationConfiguration(kProfileMusic, uri("file:///b/Music/").get()).get());
    config->addSyncedObject(uri("file:///b/Pictures/a.jpg").get(), 10, 1, 2, 3);
    config->addSyncedObject(uri("file:///b/Music/s%201.mp3").get(), 20, 4, 5, 6);
    return config;
}

// The XML text that saveTo writes for the name.
std::string savedText(CSyncConfiguration& config, const char* name, bool withMetaData) {
    const auto out = vanto::newObject<vanto::CMemoryIOStream>();
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(config.saveTo(out.get(), name, withMetaData));
    return bytesOf(*out);
}

// GoogleTest creates a new fixture object for each test, so each one starts with its own temporary
// folder and files of one test cannot show up in the folder listings of another.
class ConfigurationFile : public ::testing::Test {
protected:
    fs::path file(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir.path / name;
        tooltest::writeFile(path, bytes);
        return path;
    }
    std::string xpath(const fs::path& path, const std::string& expression) {
        std::string out =
            tooltest::capture("xmllint --xpath " + quote(expression) + " " + quote(path));
        // xmllint ends its output with a newline; one is removed so that results compare equal to
        // the bare values in the tables.
        if (out.ends_with('\n')) {
            out.pop_back();
        }
        return out;
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path)) {
            names.push_back(entry.path().filename().string());
        }
        // The order of a directory iterator is unspecified, so the names are sorted before they
        // are compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    tooltest::TempDir m_dir{"sync-config"};
};

// Saves to a name ending in ".xml" and examines the file with a foreign parser, so that a mistake
// shared by the project's own writer and reader cannot hide.
TEST_F(ConfigurationFile, PlainXmlWithItsKeys) {
    const auto config = phoneConfiguration();
    const fs::path path = m_dir.path / "config.xml";
    ASSERT_TRUE(config->save(test::uriOf(path).get(), true));
    // A complete save clears the modified state and makes the target the configuration's own URI,
    // which a later save without a URI falls back on.
    EXPECT_FALSE(config->isModified());
    EXPECT_EQ(text(config->getConfigurationUri()), text(test::uriOf(path)));

    const std::string bytes = tooltest::readFile<std::string>(path);
    // Guards the substr below and stops the test early if hardly anything was written.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), kBom);
    EXPECT_EQ(tooltest::run("xmllint --noout " + quote(path)), 0);
    struct Row {
        const char* expression;
        const char* value;
    };
    // Destination groups are numbered from 1 in list order, so a count of 0 for
    // DestinationProfile3 proves that there are just two. Records are looked up by their SyncedUri
    // instead, which leaves their numbering open. The last row shows that the top-level
    // destinationFolder read from older files is not written.
    const Row rows[] = {
        {"string(/valuestore/version)", "2"},
        {"string(/valuestore/deviceName)", "Anna's phone"},
        {"string(/valuestore/sourceFolder)", "wpd:///Internal%20storage/#mtp:04e8:6860:R58M"},
        {"string(/valuestore/doCreateEmptyFolders)", "true"},
        {"string(/valuestore/DestinationProfile1/profileType)", "Images"},
        {"string(/valuestore/DestinationProfile1/destinationFolder)", "file:///b/Pictures/"},
        {"string(/valuestore/DestinationProfile1/regExOptions)", "0"},
        {"string(/valuestore/DestinationProfile2/profileType)", "Music"},
        {"count(/valuestore/DestinationProfile3)", "0"},
        {"count(/valuestore/*[starts-with(name(), 'SyncedObject')])", "2"},
        {"string(//*[SyncedUri='file:///b/Music/s%201.mp3']/Size)", "20"},
        {"string(//*[SyncedUri='file:///b/Music/s%201.mp3']/AccessTimeMs)", "4"},
        {"string(//*[SyncedUri='file:///b/Music/s%201.mp3']/ModifiedTimeMs)", "5"},
        {"string(//*[SyncedUri='file:///b/Music/s%201.mp3']/CreatedTimeMs)", "6"},
        {"count(/valuestore/destinationFolder)", "0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(xpath(path, row.expression), row.value) << row.expression;
    }

    // Without the records only the settings are written, and records that stay unwritten keep
    // the configuration modified.
    const fs::path settings = file("settings.xml", savedText(*config, "settings.xml", false));
    EXPECT_EQ(xpath(settings, "count(/valuestore/*[starts-with(name(), 'SyncedObject')])"), "0");
    EXPECT_EQ(xpath(settings, "count(/valuestore/*[starts-with(name(), 'DestinationProfile')])"),
              "2");
    // This change marks the configuration as modified. The save below leaves out the two records,
    // so the mark stays; once the records are cleared nothing is left out, and the same call
    // removes the mark.
    config->setDoCreateEmptyFolders(false);
    EXPECT_TRUE(config->saveTo(vanto::newObject<vanto::CXmlValueStore>().get(), false));
    EXPECT_TRUE(config->isModified());
    config->clearSyncedObjects();
    EXPECT_TRUE(config->saveTo(vanto::newObject<vanto::CXmlValueStore>().get(), false));
    EXPECT_FALSE(config->isModified());
}

// The name "zubsync.cfg" selects the zipped form. Python's zipfile reads it first as an
// independent check, then the configuration class loads it again.
TEST_F(ConfigurationFile, ZippedFormHoldsOneEntry) {
    const auto config = phoneConfiguration();
    const fs::path path = m_dir.path / "zubsync.cfg";
    ASSERT_TRUE(config->save(test::uriOf(path).get(), true));
    // testzip returns None when the checksums of the entries are right. The script then prints the
    // entry names, whether the entry starts with the byte order mark, and the device name parsed
    // from the bytes after the mark; those three lines are compared as one string below.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "print(z.namelist())\n"
        "data = z.read('config.xml')\n"
        "print(data[:3] == b'\\xef\\xbb\\xbf')\n"
        "import xml.dom.minidom\n"
        "doc = xml.dom.minidom.parseString(data[3:])\n"
        "print(doc.getElementsByTagName('deviceName')[0].firstChild.data)\n";
    const fs::path program = file("check.py", script);
    // Starts at a value that is not success, so the check of the status cannot pass unless the
    // call sets it.
    int status = -1;
    const std::string out =
        tooltest::capture("python3 " + quote(program) + " " + quote(path), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "['config.xml']\nTrue\nAnna's phone\n");

    // A fresh object, so that what is found in it can only come from the file.
    const auto read = vanto::newObject<CSyncConfiguration>();
    ASSERT_TRUE(read->load(test::uriOf(path).get()));
    EXPECT_EQ(text(read->getDeviceName()), "Anna's phone");
    EXPECT_EQ(read->getDestinationCount(), 2);
    EXPECT_EQ(read->getSyncedObjectCount(), 2);
    EXPECT_EQ(text(read->getConfigurationUri()), text(test::uriOf(path)));
}

TEST_F(ConfigurationFile, RoundTripKeepsSettingsProfilesAndRecords) {
    const auto config = phoneConfiguration();
    // The upper-case name shows that the choice of the plain form ignores case; "zubsync.cfg"
    // stands for the zipped one.
    for (const char* name : {"config.xml", "CONFIG.XML", "zubsync.cfg"}) {
        SCOPED_TRACE(name);
        const auto out = vanto::newObject<vanto::CMemoryIOStream>();
        ASSERT_TRUE(config->saveTo(out.get(), name, true));
        // Saving to a stream also sets the configuration's URI, here to the bare name that was
        // passed.
        EXPECT_EQ(text(config->getConfigurationUri()), name);
        const std::string bytes = bytesOf(*out);
        // Comparing two conditions checks both directions: the byte order mark must be there for
        // the plain names and absent for the package. The next line does the same with "PK", the
        // first two bytes of a zip file.
        EXPECT_EQ(bytes.substr(0, 3) == kBom, std::string(name) != "zubsync.cfg");
        EXPECT_EQ(bytes.substr(0, 2) == "PK", std::string(name) == "zubsync.cfg");

        const auto read = vanto::newObject<CSyncConfiguration>();
        ASSERT_TRUE(read->load(streamOf(bytes).get(), name));
        // Filling the object during a load must not count as a change by the user.
        EXPECT_FALSE(read->isModified());
        EXPECT_EQ(read->getLastError(), kConfigNoError);
        EXPECT_EQ(text(read->getDeviceName()), "Anna's phone");
        EXPECT_EQ(text(read->getSourceFolder()), "wpd:///Internal%20storage/#mtp:04e8:6860:R58M");
        EXPECT_TRUE(read->getDoCreateEmptyFolders());
        ASSERT_EQ(read->getDestinationCount(), 2);
        EXPECT_EQ(read->getDestination(0)->getProfileType(), kProfileImages);
        EXPECT_EQ(text(read->getDestination(0)->getRegEx()),
                  text(config->getDestination(0)->getRegEx()));
        EXPECT_EQ(text(read->getDestination(1)->getDestination(nullptr)), "file:///b/Music/");
        // The lookup goes by URI, not by position, so the order in which records come back does
        // not matter here.
        const auto record = read->getSyncedObject(uri("file:///b/Music/s%201.mp3").get());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getSize(), 20);
        EXPECT_EQ(record->getModifiedTimeMicros(), 5);
        // Records that come from a file must not appear as steps that could be undone.
        EXPECT_EQ(read->getUndoCount(), 0);
        EXPECT_TRUE(read->checkValid());

        // A stream that cannot seek, as a disc's file may come.
        const auto oneWay = vanto::newObject<vanto::CBufferedIOStream>();
        oneWay->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // The stream is closed for writing before the load starts, so the reader meets an end
        // after the last byte.
        oneWay->close();
        const auto again = vanto::newObject<CSyncConfiguration>();
        EXPECT_TRUE(again->load(oneWay.get(), name));
        EXPECT_EQ(again->getSyncedObjectCount(), 2);
    }
}

// Stored files: the current layout (values as child elements) and the older one (values as
// attributes, "version" below 2).
TEST_F(ConfigurationFile, WhatALoadMakesOfStoredFiles) {
    // loaded and lastError are separate results: a load can succeed and still report an error, as
    // for the dropped invalid profile (true, 4), or fail with error 0, as for the unknown profile
    // type, where the exception leads to a reset.
    struct Row {
        const char* name;
        const char* xml;
        bool loaded;
        std::int32_t lastError;
        const char* profiles;  // type and folder of each, in order
        const char* source;
    };
    const Row rows[] = {
        {"spaces become %20",
         "<valuestore><version>2</version><sourceFolder>file:///my phone/DCIM/</sourceFolder>"
         "<DestinationProfile1><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>Images</profileType><destinationFolder>file:///my "
         "backups/</destinationFolder>"
         "</DestinationProfile1></valuestore>",
         true, 0, "1 file:///my%20backups/;", "file:///my%20phone/DCIM/"},
        {"older file with one destination folder",
         "<valuestore version=\"1\" sourceFolder=\"file:///p/\" destinationFolder=\"file:///b/\"/>",
         true, 0, "0 file:///b/;", "file:///p/"},
        {"older file without a usable destination",
         "<valuestore version=\"1\" sourceFolder=\"file:///p/\" destinationFolder=\"b/\"/>", false,
         3, "", "file:///p/"},
        {"Default profiles go last, the later one wins",
         "<valuestore><version>2</version><sourceFolder>file:///p/</sourceFolder>"
         "<DestinationProfile1><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>Default</profileType><destinationFolder>file:///first/</destinationFolder>"
         "</DestinationProfile1>"
         "<DestinationProfile2><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>Default</profileType><destinationFolder>file:///second/</destinationFolder>"
         "</DestinationProfile2>"
         "<DestinationProfile3><allowedFilePathsRegEx>.*mp3</allowedFilePathsRegEx>"
         "<profileType>Music</profileType><destinationFolder>file:///music/</destinationFolder>"
         "</DestinationProfile3></valuestore>",
         true, 0, "2 file:///music/;0 file:///second/;", "file:///p/"},
        {"relative profile folder below the top-level one",
         "<valuestore><version>2</version><sourceFolder>file:///p/</sourceFolder>"
         "<destinationFolder>file:///b/</destinationFolder>"
         "<DestinationProfile1><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>8</profileType><destinationFolder>Docs/</destinationFolder>"
         "</DestinationProfile1></valuestore>",
         true, 0, "8 file:///b/Docs/;", "file:///p/"},
        {"an invalid profile is dropped and reported",
         "<valuestore><version>2</version><sourceFolder>file:///p/</sourceFolder>"
         "<DestinationProfile1><allowedFilePathsRegEx></allowedFilePathsRegEx>"
         "<destinationFolder>file:///x/</destinationFolder></DestinationProfile1>"
         "<DestinationProfile2><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>Videos</profileType><destinationFolder>file:///v/</destinationFolder>"
         "</DestinationProfile2></valuestore>",
         true, 4, "4 file:///v/;", "file:///p/"},
        {"no source folder",
         "<valuestore><version>2</version><destinationFolder>file:///b/</destinationFolder>"
         "</valuestore>",
         false, 2, "", "<none>"},
        {"a source that is no folder",
         "<valuestore><version>2</version><sourceFolder>file:///p/a.jpg</sourceFolder>"
         "<destinationFolder>file:///b/</destinationFolder></valuestore>",
         false, 2, "", "file:///p/a.jpg"},
        {"unknown profile type",
         "<valuestore><version>2</version><sourceFolder>file:///p/</sourceFolder>"
         "<DestinationProfile1><allowedFilePathsRegEx>.*</allowedFilePathsRegEx>"
         "<profileType>Pictures</profileType><destinationFolder>file:///x/</destinationFolder>"
         "</DestinationProfile1></valuestore>",
         false, 0, "", "<none>"},
        {"records of unusable groups are skipped",
         "<valuestore><version>2</version><sourceFolder>file:///p/</sourceFolder>"
         "<destinationFolder>file:///b/</destinationFolder>"
         "<SyncedObject1><SyncedUri></SyncedUri></SyncedObject1>"
         "<SyncedObject2><Size>4</Size></SyncedObject2>"
         "<SyncedObject3><SyncedUri>file:///b/a b.jpg</SyncedUri></SyncedObject3></valuestore>",
         true, 0, "0 file:///b/;", "file:///p/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto config = vanto::newObject<CSyncConfiguration>();
        // A record from before stays through a load that fails (only a read that throws resets).
        EXPECT_EQ(config->load(streamOf(std::string(kBom) + row.xml).get(), "config.xml"),
                  row.loaded);
        EXPECT_EQ(config->getLastError(), row.lastError);
        // Flattens the list into one string, "type folder;" for each profile, so that a single
        // comparison covers count, order, type and folder.
        std::string profiles;
        for (std::int32_t i = 0; i < config->getDestinationCount(); ++i) {
            const auto profile = config->getDestination(i);
            profiles += std::to_string(profile->getProfileType()) + " " +
                        text(profile->getDestination(nullptr)) + ";";
        }
        EXPECT_EQ(profiles, row.profiles);
        EXPECT_EQ(text(config->getSourceFolder()), row.source);
        // A successful load leaves the object unmodified, a failed one leaves it modified.
        EXPECT_EQ(config->isModified(), !row.loaded);
        if (row.loaded) {
            EXPECT_EQ(text(config->getConfigurationUri()), "config.xml");
        }
    }
    // Index 9 is the last row, the one with three record groups, and has to follow if rows are
    // added before it. The first group has an empty URI and the second has none, so
    // CSyncedFileObject::loadFrom returns null for both and one record remains. The text goes in
    // without a byte order mark this time, so the mark is not required.
    const auto records = vanto::newObject<CSyncConfiguration>();
    ASSERT_TRUE(records->load(streamOf(rows[9].xml).get(), "config.xml"));
    EXPECT_EQ(records->getSyncedObjectCount(), 1);
    // The stored URI contains a plain space, yet the record is found under the encoded form
    // "a%20b.jpg".
    EXPECT_TRUE(records->hasSyncedObject(uri("file:///b/a%20b.jpg").get()));
}

// Sources that give no readable configuration must fail with the same error and leave the object
// without a URI, so that a later save cannot write over the file that could not be read.
TEST_F(ConfigurationFile, UnreadableSources) {
    const auto good = savedText(*phoneConfiguration(), "config.xml", true);
    const fs::path folder = m_dir.path / "folder";
    fs::create_directory(folder);
    const fs::path empty = file("empty.xml", "");
    // The bytes are a good plain configuration, but the name asks for the zipped form. The
    // expected failure shows that the name decides how a file is read, not its content.
    const fs::path notZip = file("notzip.cfg", good);
    // A zip archive without a "config.xml" entry.
    const fs::path otherZip = m_dir.path / "other.cfg";
    {
        // Builds a sound archive whose one entry carries another name, so that the missing entry
        // is the sole reason for the failure.
        const auto writer = vanto::newObject<vanto::archive::zip::CZipWriter>();
        writer->addEntry(vanto::newObject<vanto::archive::CArchiveFileObject>(
                             *uri("/settings.xml"), vanto::String(vanto::null)),
                         vanto::P<vanto::IInStream>(streamOf(good)));
        writer->writeTo(*test::uriOf(otherZip));
    }
    // Ends inside the version element, which makes it malformed XML rather than an empty or
    // incomplete configuration.
    const fs::path broken = file("broken.xml", "<valuestore><version>2");
    struct Row {
        const char* name;
        vanto::P<vanto::IURI> where;
    };
    const Row rows[] = {
        {"no URI", nullptr},
        {"empty URI", uri("")},
        {"folder", test::uriOf(folder, true)},
        {"missing file", test::uriOf(m_dir.path / "missing.xml")},
        {"empty file", test::uriOf(empty)},
        {"package that is no zip", test::uriOf(notZip)},
        {"zip without config.xml", test::uriOf(otherZip)},
        {"broken XML", test::uriOf(broken)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto config = vanto::newObject<CSyncConfiguration>();
        EXPECT_FALSE(config->load(row.where.get()));
        EXPECT_EQ(config->getLastError(), kConfigUnreadable);
        EXPECT_FALSE(config->getConfigurationUri());
    }
    // The bytes are good here, so the empty name alone makes the load fail.
    const auto config = vanto::newObject<CSyncConfiguration>();
    EXPECT_FALSE(config->load(streamOf(good).get(), ""));
    EXPECT_EQ(config->getLastError(), kConfigUnreadable);
    EXPECT_FALSE(config->load(nullptr, "config.xml"));
    EXPECT_FALSE(config->loadFrom(nullptr));
    // This is the error of the last call, loadFrom with a null store, and it differs from the one
    // for an unreadable source.
    EXPECT_EQ(config->getLastError(), kConfigEmpty);
    // The counterpart to the failures above: the same bytes load once the file has a name ending
    // in ".xml".
    EXPECT_TRUE(config->loadCopy(test::uriOf(file("good.xml", good)).get()));
}

// Runs a good save, a save over the existing file and a failing save in turn, and after each one
// checks that the folder holds nothing but the configuration.
TEST_F(ConfigurationFile, SaveReplacesTheFileOnlyWhenTheNewOneIsComplete) {
    const fs::path path = m_dir.path / "zubsync.cfg";
    const auto config = phoneConfiguration();
    ASSERT_TRUE(config->save(test::uriOf(path).get(), true));
    const std::string first = tooltest::readFile<std::string>(path);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"zubsync.cfg"});

    config->setDeviceName("Tablet");
    // Without a URI the save goes to the one remembered from the first save.
    ASSERT_TRUE(config->save(nullptr, true));
    EXPECT_NE(tooltest::readFile<std::string>(path), first);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"zubsync.cfg"});

    // A profile whose type has no name cannot be written: the save fails and the previous
    // file stays as it was, with nothing left beside it.
    const std::string before = tooltest::readFile<std::string>(path);
    // Type 3 is not in the table of names, but isValid does not look at the type. The failure
    // therefore comes while the profile is being written, when profileTypeName throws, and not in
    // a check beforehand.
    config->getDestination(0)->setProfileType(3);
    EXPECT_FALSE(config->save(nullptr, true));
    EXPECT_EQ(config->getLastError(), kConfigWriteFailed);
    EXPECT_EQ(tooltest::readFile<std::string>(path), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"zubsync.cfg"});
    // The failed save must not make the configuration forget where it belongs.
    EXPECT_EQ(text(config->getConfigurationUri()), text(test::uriOf(path)));

    // Nowhere to write: the target's folder cannot be made.
    file("blocker", "x");
    // "blocker" is an ordinary file, so no folder of that name can be created for the target.
    EXPECT_FALSE(
        phoneConfiguration()->save(test::uriOf(m_dir.path / "blocker" / "config.xml").get(), true));
    // Never loaded or saved, so there is no remembered URI to fall back on.
    const auto nowhere = vanto::newObject<CSyncConfiguration>();
    EXPECT_FALSE(nowhere->save(nullptr, true));
    EXPECT_EQ(nowhere->getLastError(), kConfigUnreadable);
    EXPECT_FALSE(nowhere->saveAs(nullptr, true));
}

// A configuration kept private or behind a link (a user's dotfiles): the save writes the
// file the link names, keeps the link and the file's permissions, and leaves nothing beside.
TEST_F(ConfigurationFile, SaveKeepsTheFilesPermissionsAndALinkToIt) {
    const fs::path real = m_dir.path / "kept" / "zubsync.cfg";
    fs::create_directories(real.parent_path());
    const auto config = phoneConfiguration();
    ASSERT_TRUE(config->save(test::uriOf(real).get(), true));
    // Narrower than the usual default for new files, so a replacement created with default
    // permissions would be noticed.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The link lies outside the "kept" folder, which lets the last check count the entries beside
    // the real file without counting the link.
    const fs::path link = m_dir.path / "zubsync.cfg";
    fs::create_symlink(real, link);
    const std::string before = tooltest::readFile<std::string>(real);

    // Changes the content, so that the comparison below can tell a written file from an untouched
    // one.
    config->setDeviceName("Tablet");
    ASSERT_TRUE(config->save(test::uriOf(link).get(), true));
    // Replacing the path by a rename would turn the link into an ordinary file and leave the real
    // one with its old content; this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(tooltest::readFile<std::string>(real), before);
    // The mask keeps the read, write and execute bits and drops special bits such as set-user-ID
    // before the comparison.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()),
              1);
}

// A store that gives no group for records, as a full disc or a refusing back end would.
class CNoRecordGroupsStore : public vanto::CXmlValueStore {
public:
    vanto::P<vanto::IValueStore> openGroup(const vanto::String& key,
                                           std::int32_t accessMode) override {
        // Refuses just the record groups; other keys reach the real store, so the settings and
        // destination profiles are still written and the failure can be pinned on the records.
        if (key.toStdString().starts_with("SyncedObject")) {
            return nullptr;
        }
        return vanto::CXmlValueStore::openGroup(key, accessMode);
    }
};

// A record that cannot be written must turn the whole save into a failure, and the configuration
// has to stay modified so that the loss is not taken for a finished save.
TEST_F(ConfigurationFile, UnwrittenRecordsFailTheSave) {
    const auto config = phoneConfiguration();
    const auto store = vanto::newObject<CNoRecordGroupsStore>();
    EXPECT_FALSE(config->saveTo(store.get(), true));
    EXPECT_EQ(config->getLastError(), kConfigWriteFailed);
    EXPECT_TRUE(config->isModified());
    // The settings alone can be written.
    EXPECT_TRUE(config->saveTo(vanto::newObject<CNoRecordGroupsStore>().get(), false));
    // Null targets are reported by the return value, not by an exception. The casts state which
    // overload is meant, the one for a store or the one for a stream.
    EXPECT_FALSE(config->saveTo(static_cast<vanto::IValueStore*>(nullptr), false));
    EXPECT_FALSE(config->saveMetaDataTo(nullptr));
    EXPECT_FALSE(config->saveTo(static_cast<vanto::IOutStream*>(nullptr), "config.xml", true));
}

// Covers how the list of destinations treats additions that are null or invalid, indexes out of
// range, lookups by type and removal by equality.
TEST_F(ConfigurationFile, ProfilesOfTheList) {
    const auto config = phoneConfiguration();
    config->addDestination(nullptr);
    // A default-constructed profile has neither folder nor pattern, so it is not valid; like the
    // null before it, it is ignored and the count stays at 2.
    config->addDestination(vanto::newObject<CSyncDestinationConfiguration>().get());
    EXPECT_EQ(config->getDestinationCount(), 2);
    EXPECT_FALSE(config->getDestination(2));
    EXPECT_FALSE(config->getDestination(-1));
    // Comparing the pointers shows that the lookup returns the profile held in the list, not a
    // copy.
    EXPECT_EQ(config->findDestination(kProfileMusic).get(), config->getDestination(1).get());
    EXPECT_FALSE(config->findDestination(kProfileVideos));
    // An equal profile (type, pattern, folder ignoring case) removes the one in the list.
    const auto same =
        createDestinationConfiguration(kProfileImages, uri("file:///B/pictures/").get());
    config->removeDestination(same.get());
    ASSERT_EQ(config->getDestinationCount(), 1);
    EXPECT_EQ(config->getDestination(0)->getProfileType(), kProfileMusic);
    // Type and pattern equal those of the remaining profile but the folder differs, so nothing is
    // removed.
    config->removeDestination(
        createDestinationConfiguration(kProfileMusic, uri("file:///other/").get()).get());
    EXPECT_EQ(config->getDestinationCount(), 1);
    // The returned smart pointer lives until the end of the statement, so the profile still exists
    // while the list lets go of its own reference.
    config->removeDestination(config->getDestination(0).get());
    EXPECT_EQ(config->getDestinationCount(), 0);
    // With the last profile removed the configuration is no longer valid, and the check records
    // the reason as the last error.
    EXPECT_FALSE(config->checkValid());
    EXPECT_EQ(config->getLastError(), kConfigNoDestination);
}

TEST_F(ConfigurationFile, RootsMoveSourceDestinationsAndRecords) {
    const auto config = vanto::newObject<CSyncConfiguration>();
    config->setSourceFolder(uri("file:///media/old/DCIM/").get());
    config->addDestination(
        createDestinationConfiguration(kProfileImages, uri("file:///media/old/b/").get()).get());
    config->addDestination(
        createDestinationConfiguration(kProfileMusic, uri("file:///else/m/").get()).get());
    config->addSyncedObject(uri("file:///media/old/b/a.jpg").get(), 1, 1, 1, 1);
    config->updateRootUris(uri("file:///media/old/").get(), uri("file:///media/new/").get());
    EXPECT_EQ(text(config->getSourceFolder()), "file:///media/new/DCIM/");
    EXPECT_EQ(text(config->getDestination(0)->getDestination(nullptr)), "file:///media/new/b/");
    EXPECT_EQ(text(config->getDestination(1)->getDestination(nullptr)), "file:///else/m/");
    // Records move together with their destination; otherwise the file would look as if it had
    // never been synchronised.
    EXPECT_TRUE(config->hasSyncedObject(uri("file:///media/new/b/a.jpg").get()));
    // A relative root is refused. An absolute one is accepted, but with a null second argument the
    // destination stays where it was.
    EXPECT_FALSE(config->updateDestinationRoots(uri("new/").get(), nullptr));
    EXPECT_TRUE(config->updateDestinationRoots(uri("file:///x/").get(), nullptr));
    EXPECT_EQ(text(config->getDestination(0)->getDestination(nullptr)), "file:///media/new/b/");
}

TEST_F(ConfigurationFile, CopyTakesSettingsAndSharedProfilesNotRecords) {
    const auto source = phoneConfiguration();
    const auto copy = vanto::newObject<CSyncConfiguration>();
    // A record that the source does not have, so that the checks after copyFrom and after reset
    // can tell whether the object's own records survive.
    copy->addSyncedObject(uri("file:///keep/me").get(), 1, 1, 1, 1);
    copy->copyFrom(source.get());
    EXPECT_EQ(text(copy->getDeviceName()), "Anna's phone");
    // Pointer comparisons: the folder and the profile are the same objects in both configurations,
    // so a change made to a profile through one is seen through the other.
    EXPECT_EQ(copy->getSourceFolder().get(), source->getSourceFolder().get());
    EXPECT_EQ(copy->getDestination(1).get(), source->getDestination(1).get());
    EXPECT_TRUE(copy->getDoCreateEmptyFolders());
    EXPECT_EQ(copy->getSyncedObjectCount(), 1);
    // Null and an object that is not a configuration are ignored, and the two destinations copied
    // before remain.
    copy->copyFrom(nullptr);
    copy->copyFrom(uri("file:///x/").get());
    EXPECT_EQ(copy->getDestinationCount(), 2);
    // Empties the settings of the copy but keeps its record. The source still has its two
    // destinations at the end, because the profiles are shared while each configuration has a list
    // of its own.
    copy->reset();
    EXPECT_EQ(copy->getDestinationCount(), 0);
    EXPECT_FALSE(copy->getSourceFolder());
    EXPECT_EQ(copy->getSyncedObjectCount(), 1);
    EXPECT_EQ(source->getDestinationCount(), 2);
}

}  // namespace
}  // namespace MediaSync
