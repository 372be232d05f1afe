// Destination profiles (their types, names and generated file-name patterns) and the records of
// synced objects, with the groups of the configuration file they read and write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "sync/MediaSync/SyncedFileObject.h"
#include "sync/MediaSync/tests/TestSupport.h"
#include "vanto/core/Exception.h"

namespace MediaSync {
namespace {

using test::text;
using test::uri;

std::string patternOf(std::int32_t type) {
    const auto profile = createDestinationConfiguration(type, uri("file:///backup/x/").get());
    return profile ? text(profile->getRegEx()) : "<none>";
}

TEST(DestinationProfile, TypesNamesAndExtensionLists) {
    struct Row {
        std::int32_t type;
        const char* name;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Row rows[] = {
        {kProfileDefault, "Default", 1, ".*", ".*"},
        {kProfileImages, "Images", 141, "jpg", "cs16"},
        {kProfileMusic, "Music", 44, "aif", "vqf"},
        {kProfileVideos, "Videos", 53, "aaf", "tp"},
        {kProfileDocuments, "Documents", 66, "csv", "xslt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(text(profileTypeName(row.type)), row.name);
        EXPECT_EQ(parseProfileType(row.name), row.type);
        const auto list = profileExtensions(row.type);
        ASSERT_EQ(list.size(), row.count);
        EXPECT_STREQ(list.front(), row.first);
        EXPECT_STREQ(list.back(), row.last);
        std::string joined;
        for (const char* extension : list) {
            joined += std::string(extension) + "|";
        }
        joined.pop_back();
        EXPECT_EQ(patternOf(row.type), ".*\\.(" + joined + ")$");
    }
    EXPECT_EQ(patternOf(kProfileDefault), ".*\\.(.*)$");
    EXPECT_TRUE(profileExtensions(3).empty());
}

// What each generated profile selects: the scanner matches the lower-cased file name.
TEST(DestinationProfile, GeneratedPatternsSelectTheirFiles) {
    struct Row {
        std::int32_t type;
        const char* name;
        bool selected;
    };
    const Row rows[] = {
        {kProfileDefault, "readme.txt", true},
        {kProfileDefault, "readme", false},
        {kProfileImages, "img_0001.jpg", true},
        {kProfileImages, "scan.cs16", true},
        {kProfileImages, "photo.jpg.mp3", false},
        {kProfileImages, "song.mp3", false},
        {kProfileMusic, "song.mp3", true},
        {kProfileMusic, "track.flac", true},
        // The entry "mp+" goes in as written: one or more "p" after "m".
        {kProfileMusic, "mix.mpp", true},
        {kProfileMusic, "mix.mp+", false},
        {kProfileMusic, "clip.mp4", false},
        {kProfileVideos, "clip.mp4", true},
        {kProfileVideos, "show.dvr-ms", true},
        {kProfileVideos, "clip.mp4.txt", false},
        {kProfileDocuments, "letter.docx", true},
        {kProfileDocuments, "data.xml", true},
        {kProfileDocuments, "photo.jpg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " in type " + std::to_string(row.type));
        const auto profile =
            createDestinationConfiguration(row.type, uri("file:///backup/x/").get());
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->matches(vanto::String(row.name)), row.selected);
        EXPECT_EQ(profile->getProfileType(), row.type);
        EXPECT_EQ(profile->getRegExOptions(), 0);
        EXPECT_TRUE(profile->isValid());
    }
}

TEST(DestinationProfile, NoProfileWithoutAFolderOrAList) {
    EXPECT_FALSE(createDestinationConfiguration(3, uri("file:///backup/x/").get()));
    EXPECT_FALSE(createDestinationConfiguration(16, uri("file:///backup/x/").get()));
    EXPECT_FALSE(createDestinationConfiguration(kProfileImages, uri("file:///backup/x").get()));
    EXPECT_FALSE(createDestinationConfiguration(kProfileImages, nullptr));
    EXPECT_FALSE(createDestinationConfiguration(kProfileImages, uri("").get()));
    // The folder is shared with the caller.
    const auto folder = uri("file:///backup/pictures/");
    const auto profile = createDestinationConfiguration(kProfileImages, folder.get());
    EXPECT_EQ(profile->getDestination(nullptr).get(), folder.get());
}

TEST(DestinationProfile, TypeTexts) {
    struct Row {
        const char* text;
        std::int32_t type;  // -1: refused
    };
    const Row rows[] = {{"4", 4},      {"16", 16}, {"Music", 2},   {"Documents", 8},
                        {"music", -1}, {"0", -1},  {"-2", -1},     {"+2", -1},
                        {"", -1},      {"2x", -1}, {"Images ", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        if (row.type >= 0) {
            EXPECT_EQ(parseProfileType(vanto::String(row.text)), row.type);
            continue;
        }
        try {
            parseProfileType(vanto::String(row.text));
            ADD_FAILURE() << "accepted";
        } catch (const vanto::CError& error) {
            EXPECT_EQ(text(error.getMessage()),
                      std::string("Unknown profile type (") + row.text + ")");
        }
    }
    try {
        profileTypeName(3);
        ADD_FAILURE() << "named";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(text(error.getMessage()), "Unknown profile type (3)");
    }
}

TEST(DestinationProfile, Validity) {
    struct Row {
        const char* pattern;
        const char* folder;
        bool valid;
    };
    const Row rows[] = {
        {".*", "file:///backup/", true},
        {"", "file:///backup/", false},
        {".*", "file:///backup", false},
        {".*", "backup/", false},
        {".*", "", false},
        {".*", nullptr, false},
        {".*", "wpd:///DCIM/#phone", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " " + (row.folder ? row.folder : "<none>"));
        const auto profile = vanto::newObject<CSyncDestinationConfiguration>(
            vanto::String(row.pattern), row.folder ? uri(row.folder) : nullptr, 0, 0);
        EXPECT_EQ(profile->isValid(), row.valid);
    }
}

TEST(DestinationProfile, GroupRoundTrip) {
    const auto store = vanto::newObject<vanto::CXmlValueStore>();
    const auto profile =
        createDestinationConfiguration(kProfileMusic, uri("file:///b/Music/").get());
    ASSERT_TRUE(profile->saveTo(store.get()));
    EXPECT_EQ(text(store->getString("profileType", "")), "Music");
    EXPECT_EQ(text(store->getString("destinationFolder", "")), "file:///b/Music/");
    EXPECT_EQ(store->getInt("regExOptions", -1), 0);

    const auto read = CSyncDestinationConfiguration::create(store.get(), nullptr);
    EXPECT_EQ(read->getProfileType(), kProfileMusic);
    EXPECT_EQ(text(read->getRegEx()), text(profile->getRegEx()));
    EXPECT_EQ(text(read->getDestination(nullptr)), "file:///b/Music/");

    // A profile that is not valid writes nothing; a type without a name is refused loudly.
    const auto empty = vanto::newObject<CSyncDestinationConfiguration>();
    EXPECT_FALSE(empty->saveTo(store.get()));
    EXPECT_FALSE(profile->saveTo(nullptr));
    profile->setProfileType(3);
    EXPECT_THROW(profile->saveTo(vanto::newObject<vanto::CXmlValueStore>().get()), vanto::CError);
}

TEST(DestinationProfile, StoredFolderTexts) {
    struct Row {
        const char* stored;
        const char* defaultFolder;
        const char* destination;
    };
    const Row rows[] = {
        {"file:///my backups/Music/", nullptr, "file:///my%20backups/Music/"},
        {"Music/", "file:///b/", "file:///b/Music/"},
        {"my music/", "file:///b/", "file:///b/my%20music/"},
        {"Music/", nullptr, "Music/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        const auto store = vanto::newObject<vanto::CXmlValueStore>();
        store->setString("allowedFilePathsRegEx", ".*");
        store->setString("profileType", "2");
        store->setString("destinationFolder", row.stored);
        const auto profile = CSyncDestinationConfiguration::create(
            store.get(), row.defaultFolder ? uri(row.defaultFolder).get() : nullptr);
        EXPECT_EQ(text(profile->getDestination(nullptr)), row.destination);
        EXPECT_EQ(profile->getProfileType(), kProfileMusic);
    }
    const auto unknown = vanto::newObject<vanto::CXmlValueStore>();
    unknown->setString("profileType", "Pictures");
    EXPECT_THROW(CSyncDestinationConfiguration::create(unknown.get(), nullptr), vanto::CError);
    EXPECT_FALSE(CSyncDestinationConfiguration::create(nullptr, nullptr)->isValid());
}

TEST(DestinationProfile, RootsMoveTheFolder) {
    const auto profile =
        createDestinationConfiguration(kProfileImages, uri("file:///old/set/Pics/").get());
    profile->updateRootUris(uri("relative/").get(), uri("file:///new/").get());
    EXPECT_EQ(text(profile->getDestination(nullptr)), "file:///old/set/Pics/");
    profile->updateRootUris(uri("file:///old/").get(), uri("file:///new/").get());
    EXPECT_EQ(text(profile->getDestination(nullptr)), "file:///new/set/Pics/");
    // A folder outside the old root has no place below the new one.
    profile->updateRootUris(uri("file:///elsewhere/").get(), uri("file:///new/").get());
    EXPECT_EQ(text(profile->getDestination(nullptr)), "<none>");
}

TEST(SyncedFileObject, AnswersAsTheFileObjectOfItsUri) {
    struct Row {
        const char* uri;
        bool folder;
        const char* name;
    };
    const Row rows[] = {
        {"file:///b/Music/rock/", true, "rock"},
        {"file:///b/Music/rock/song%201.mp3", false, "song 1.mp3"},
        {"wpd:///DCIM/Camera/#phone", true, "Camera"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uri);
        const auto source = uri(row.uri);
        const auto record = vanto::newObject<CSyncedFileObject>(*source, 42, 1, 2, 3);
        EXPECT_EQ(record->isFolder(), row.folder);
        EXPECT_EQ(record->isFile(), !row.folder);
        EXPECT_EQ(record->getType(), row.folder ? 1 : 0);
        EXPECT_EQ(record->mightContainFolders(), row.folder);
        EXPECT_EQ(text(record->getName()), row.name);
        EXPECT_EQ(record->getSize(), 42);
        EXPECT_EQ(record->getAccessTimeMicros(), 1);
        EXPECT_EQ(record->getModifiedTimeMicros(), 2);
        EXPECT_EQ(record->getCreatedTimeMicros(), 3);
        EXPECT_NE(record->getUri().get(), source.get());
        EXPECT_EQ(text(record->getUri()), row.uri);
        record->setAttributes(vanto::IFileObject::kAttributeHidden);
        EXPECT_EQ(record->getAttributes(), 0u);

        const auto copy = vanto::newObject<CSyncedFileObject>(*record);
        EXPECT_EQ(text(copy->getName()), row.name);
        EXPECT_EQ(copy->isFolder(), row.folder);
        EXPECT_EQ(copy->getModifiedTimeMicros(), 2);
    }
}

TEST(SyncedFileObject, GroupRoundTripAndUnusableGroups) {
    const auto store = vanto::newObject<vanto::CXmlValueStore>();
    const auto record = vanto::newObject<CSyncedFileObject>(*uri("file:///b/a%20b.jpg"),
                                                            1234567890123LL, 11, 22, 33);
    ASSERT_TRUE(record->saveTo(store.get()));
    EXPECT_FALSE(record->saveTo(nullptr));
    const auto read = CSyncedFileObject::loadFrom(store.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(text(read->getUri()), "file:///b/a%20b.jpg");
    EXPECT_EQ(read->getSize(), 1234567890123LL);
    EXPECT_EQ(read->getAccessTimeMicros(), 11);
    EXPECT_EQ(read->getModifiedTimeMicros(), 22);
    EXPECT_EQ(read->getCreatedTimeMicros(), 33);

    const auto bare = vanto::newObject<vanto::CXmlValueStore>();
    bare->setString("SyncedUri", "file:///b/x y.txt");
    const auto defaults = CSyncedFileObject::loadFrom(bare.get());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(text(defaults->getUri()), "file:///b/x%20y.txt");
    EXPECT_EQ(defaults->getSize(), -1);
    EXPECT_EQ(defaults->getModifiedTimeMicros(), 0);

    EXPECT_FALSE(CSyncedFileObject::loadFrom(nullptr));
    EXPECT_FALSE(CSyncedFileObject::loadFrom(vanto::newObject<vanto::CXmlValueStore>().get()));
}

}  // namespace
}  // namespace MediaSync
