// The filter texts of the file dialogs: the system's filter form and the extension rules.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/dialog/wx/FileFilterTexts.h"

namespace common::dialog::wx {
namespace {

struct SParsed {
    std::string description;
    std::vector<std::string> extensions;
    bool operator==(const SParsed&) const = default;
};

void PrintTo(const SParsed& parsed, std::ostream* out) {
    *out << '"' << parsed.description << "\" [";
    for (const std::string& extension : parsed.extensions) {
        *out << ' ' << extension;
    }
    *out << " ]";
}

std::vector<SParsed> parse(const std::string& text) {
    std::vector<SParsed> result;
    for (const SFilterText& filter : parseFilterText(vanto::String::fromUTF8Bytes(text))) {
        SParsed parsed{filter.description.toStdString(), {}};
        for (const vanto::String& extension : filter.extensions) {
            parsed.extensions.push_back(extension.toStdString());
        }
        result.push_back(parsed);
    }
    return result;
}

TEST(FileFilterTexts, WindowsFormFilterTexts) {
    const struct {
        const char* text;
        std::vector<SParsed> expected;
    } cases[] = {
        {"Text (*.txt)|*.txt|All|*.*", {{"Text (.txt)", {".txt"}}, {"All (.*)", {".*"}}}},
        {"Images (*.jpg;*.png)|*.jpg;*.png|All files (*.*)|*.*",
         {{"Images (.jpg;.png)", {".jpg", ".png"}}, {"All files (.*)", {".*"}}}},
        // Three patterns: the description keeps only its own words.
        {"Audio files (*.mp3;*.wav;*.ogg)|*.mp3;*.wav;*.ogg",
         {{"Audio files", {".mp3", ".wav", ".ogg"}}}},
        {"  Sound  |*.mp3;*.wav;*.flac", {{"Sound", {".mp3", ".wav", ".flac"}}}},
        // A leading dot gets its star; a bare word loses its first letter.
        {"Dots (.mp3)|.mp3;mp3", {{"Dots (.mp3;p3)", {".mp3", "p3"}}}},
        // Empty parts are dropped, an odd last part is ignored.
        {"||Text|*.txt||Lonely", {{"Text (.txt)", {".txt"}}}},
        {"Empty|;|Next|*.md", {{"Empty ()", {}}, {"Next (.md)", {".md"}}}},
        {"", {}},
        // The later of "(*." and "(." counts: after the first ")" nothing is cut.
        {"Mixed (*.a) (.b)|*.c", {{"Mixed (*.a) (.b) (.c)", {".c"}}}},
        {"Mixed (.b) (*.a)|*.c", {{"Mixed (.b) (*.a) (.c)", {".c"}}}},
        {"Plain (.txt)|*.txt", {{"Plain (.txt)", {".txt"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.text), c.expected) << c.text;
    }
}

TEST(FileFilterTexts, ExtensionsOfNames) {
    const struct {
        const char* name;
        const char* ofName;
        const char* last;
    } cases[] = {
        {"a.tar.gz", ".gz", ".gz"}, {".profile", ".profile", ".profile"}, {"name.", "", "."},
        {"name", "", ""},           {"Song.MP3", ".MP3", ".MP3"},         {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extensionOfName(vanto::String(c.name)).toStdString(), c.ofName) << c.name;
        EXPECT_EQ(lastExtension(vanto::String(c.name)).toStdString(), c.last) << c.name;
    }
    EXPECT_TRUE(sameExtension(vanto::String(".mp3"), vanto::String(".MP3")));
    EXPECT_FALSE(sameExtension(vanto::String(".mp3"), vanto::String(".mp4")));
    EXPECT_FALSE(sameExtension(vanto::String(".gz"), vanto::String(".tar.gz")));
}

}  // namespace
}  // namespace common::dialog::wx
