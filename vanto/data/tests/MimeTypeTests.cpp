#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/MimeTypeTable.h"

namespace vanto {
namespace {

// A part as UTF-8, or "<null>" for the null text.
std::string shown(const String& text) {
    return text.isNull() ? "<null>" : text.toStdString();
}

TEST(MimeType, ParsesTypeAndSubtype) {
    const struct {
        const char* text;
        const char* type;
        const char* subtype;
    } cases[] = {
        {"text/html", "text", "html"}, {"text/html; charset=utf-8", "text", "html; charset=utf-8"},
        {"Image/PNG", "Image", "PNG"}, {"/html", "<null>", "html"},
        {".JPG", "image", "jpeg"},     {".jpg", "image", "jpeg"},
        {".dvr-ms", "video", "mpeg"},  {".Mp3", "audio", "mpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CMimeType mime{String(c.text)};
        EXPECT_EQ(shown(mime.getType()), c.type);
        EXPECT_EQ(shown(mime.getSubtype()), c.subtype);
    }
}

TEST(MimeType, RefusesTextsThatAreNotTwoPieces) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a/b/c", "Incomplete Mimetype: a/b/c"}, {"a//b", "Incomplete Mimetype: a//b"},
        {"text", "Incomplete Mimetype: text"},   {"text/", "Incomplete Mimetype: text/"},
        {"", "Incomplete Mimetype: "},           {".unknownext", "Incomplete Mimetype: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const CMimeType mime{String(c.text)};
            ADD_FAILURE() << "parsed as " << mime.toString();
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_TRUE(error.getTitle().isNull());
        }
    }
}

TEST(MimeType, PrintsTypeSlashSubtype) {
    EXPECT_EQ(CMimeType(String("text/html")).toString().toStdString(), "text/html");
    EXPECT_EQ(CMimeType(String("audio"), String("ogg")).toString().toStdString(), "audio/ogg");
    const CMimeType empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toString().toStdString(), "/");
    EXPECT_FALSE(CMimeType(String("/html")).isEmpty());
    const CMimeType copy(CMimeType(String("image/gif")));
    EXPECT_EQ(copy.toString().toStdString(), "image/gif");
}

TEST(MimeTypeTable, FindsTheTypeOfAnExtension) {
    const CMimeTypeTable table;
    const struct {
        const char* extension;
        const char* type;
    } cases[] = {
        {".nsc", "application/x-conference"},  // the first pair
        {".vp8", "video/webm"},                // the last pair
        {".dvr-ms", "video/mpeg"},             // listed twice: the later pair wins
        {".JPEG", "image/jpeg"},
        {".ZubAudio", "audio/ogg"},
        {".wbmxl", "application/vnd.wap.wbxml"},
        {"jpg", ""},  // the leading "." belongs to the extension
        {".jpg ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(table.findByExtension(c.extension), c.type);
    }
}

TEST(MimeTypeTable, ListsTheExtensionsOfEachTypeInListOrder) {
    const CMimeTypeTable table;
    const struct {
        const char* type;
        std::vector<std::string> extensions;
    } cases[] = {
        {"image/jpeg", {".jpe", ".jpeg", ".jpg"}}, {"audio/x-aiff", {".aif", ".aifc", ".aiff"}},
        {"video/x-ms-dvr", {".dvr-ms"}},           {"video/webm", {".webm", ".vp9", ".vp8"}},
        {"audio/ogg", {".ogg", ".zubaudio"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto found = table.getTypes().find(c.type);
        ASSERT_NE(found, table.getTypes().end());
        EXPECT_EQ(found->second, c.extensions);
    }
    // 201 pairs, one extension listed twice.
    EXPECT_EQ(table.getExtensions().size(), 200u);
    std::size_t listed = 0;
    for (const auto& [type, extensions] : table.getTypes()) {
        listed += extensions.size();
    }
    EXPECT_EQ(listed, 201u);
}

TEST(MimeTypeTable, WalkingTheTypesByKindFindsTheirExtensions) {
    // What the file estimators do: every extension of the types of one kind.
    std::vector<std::string> video;
    for (const auto& [type, extensions] : CMimeTypeTable::shared().getTypes()) {
        if (type.rfind("video", 0) == 0) {
            video.insert(video.end(), extensions.begin(), extensions.end());
        }
    }
    for (const char* extension : {".mkv", ".avi", ".mp4", ".dvr-ms", ".vob", ".wtv"}) {
        EXPECT_NE(std::find(video.begin(), video.end(), extension), video.end()) << extension;
    }
    EXPECT_EQ(std::find(video.begin(), video.end(), ".mp3"), video.end());
}

}  // namespace
}  // namespace vanto
