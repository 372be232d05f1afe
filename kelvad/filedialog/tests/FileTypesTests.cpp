// Filter texts: splitting them into the filters of a dialog, and building them from the
// engine's formats and from file types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/filedialog/tests/FileDialogTestSupport.h"

namespace kelvat {
namespace {

using vanto::String;

// The filters as one line: "name [ext ext]; name [ext]".
std::string shown(const std::vector<SFilterEntry>& entries) {
    std::string out;
    for (const SFilterEntry& entry : entries) {
        if (!out.empty()) {
            out += "; ";
        }
        out += entry.name.toStdString() + " [";
        for (std::size_t i = 0; i < entry.extensions.size(); ++i) {
            out += (i ? " " : "") + entry.extensions[i].toStdString();
        }
        out += "]";
    }
    return out;
}

// A dialog that writes down what it is given.
class CRecordingSink : public vanto::CObject, public IFileDialogEx {
public:
    void AddFilter(const std::vector<String>& extensions, const String& name) override {
        added.push_back({name, extensions});
    }
    std::vector<SFilterEntry> added;
};

TEST(FilterText, SplitsIntoTheFiltersOfADialog) {
    const struct {
        const char16_t* defaultExtension;
        const char16_t* text;
        const char* filters;
    } cases[] = {
        {u"", u"ISO Files|*.iso|All Files|*.*||", "ISO Files (.iso) [.iso]; All Files (.*) [.*]"},
        {u"", u"Images (*.png;*.jpg)|*.png;*.jpg||", "Images (.png;.jpg) [.png .jpg]"},
        // Three extensions or more: the name without its pattern list and without a suffix.
        {u"", u"Images (*.png)|*.png;*.jpg;*.gif||", "Images [.png .jpg .gif]"},
        {u"", u"Text|.txt;;*.log||", "Text (.txt;.log) [.txt .log]"},
        {u"", u"Nothing|;||", "Nothing () []"},
        // The first closing bracket lies before the later opening one: only trimmed.
        {u"", u"  A (*.x) (.y)  |*.x||", "A (*.x) (.y) (.x) [.x]"},
        {u"", u"ISO Files (*.iso) |*.iso||", "ISO Files (.iso) [.iso]"},
        {u".ISO", u"All Files|*.*|ISO Files|*.iso||",
         "ISO Files (.iso) [.iso]; All Files (.*) [.*]"},
        // The last filter holding the default extension comes first.
        {u".cue", u"A|*.cue|B|*.iso|C|*.bin;*.cue||",
         "C (.bin;.cue) [.bin .cue]; A (.cue) [.cue]; B (.iso) [.iso]"},
        // A default extension given as a pattern matches nothing.
        {u"*.txt", u"All|*.*|Text|*.txt||", "All (.*) [.*]; Text (.txt) [.txt]"},
        {u"", u"One field", ""},
        {u"", u"", ""},
        {u"", u"|||", ""},
        // A last description without patterns is dropped.
        {u"", u"ISO|*.iso|Orphan", "ISO (.iso) [.iso]"},
        // Not a filter text at all: no crash, the pairs as they come (the last part alone).
        {u"", u"(*.|)(|*", "(*. (() [(]"},
    };
    for (const auto& c : cases) {
        const std::string text = String(c.text).toStdString();
        EXPECT_EQ(shown(filterEntries(String(c.defaultExtension), String(c.text))), c.filters)
            << "text: " << text << " default: " << String(c.defaultExtension).toStdString();
        CRecordingSink sink;
        addFilters(String(c.defaultExtension), String(c.text), sink);
        EXPECT_EQ(shown(sink.added), c.filters) << text;
    }
}

// The engine's formats handed out one at a time, as the engine does.
class CFormats : public IEngineFileFormats {
public:
    explicit CFormats(std::vector<SEngineFileFormat> formats) : m_formats(std::move(formats)) {}
    std::optional<SEngineFileFormat> Next() override {
        if (m_next >= m_formats.size()) {
            return std::nullopt;
        }
        return m_formats[m_next++];
    }
    std::size_t m_next = 0;

private:
    std::vector<SEngineFileFormat> m_formats;
};

std::vector<SEngineFileFormat> engineFormats() {
    return {{String(u"fileformat.discimage.iso"), String(u"ISO"), {String(u".iso")}},
            {String(u"fileformat.discimage.cuebin"),
             String(u"CUE"),
             {String(u".cue"), String(u".bin")}},
            {String(u"fileformat.discimage.nrg"), String(u"NRG"), {String(u".nrg")}},
            {String(u"fileformat.project.vorx"), String(u"Project"), {String(u".twprj")}},
            {String(u"fileformat.discimage.vorx"), String(u"Image"), {String(u".twi")}},
            {String(u"fileformat.discimage.ISO"), String(u"Upper"), {}}};
}

TEST(FilterText, BuiltFromTheEngineFormats) {
    testing::CFakeApp app;
    {
        CFormats formats(engineFormats());
        EXPECT_EQ(buildFormatFilter(formats, false, String(u"All Disc Images")).toStdString(),
                  "ISO Files|*.iso|CUE/BIN Files|*.cue;*.bin|NRG Files|*.nrg|"
                  "Quilmont Project Files|*.twprj|Quilmont Disc-Image Files|*.twi|Upper Files||"
                  "All Files|*.*||");
    }
    {
        CFormats formats(engineFormats());
        EXPECT_EQ(buildFormatFilter(formats, true, String(u"All Disc Images")).toStdString(),
                  "All Disc Images|*.iso;*.cue;*.bin;*.nrg;*.twprj;*.twi|ISO Files|*.iso|"
                  "CUE/BIN Files|*.cue;*.bin|NRG Files|*.nrg|Quilmont Project Files|*.twprj|"
                  "Quilmont Disc-Image Files|*.twi|Upper Files||All Files|*.*||");
    }
    for (const bool first : {false, true}) {
        CFormats none({});
        EXPECT_EQ(buildFormatFilter(none, first, String(u"All Disc Images")).toStdString(),
                  first ? "All Disc Images||All Files|*.*||" : "All Files|*.*||");
    }
    // The texts of the suite's own formats go through the application's placeholders.
    testing::setText(u"Global.FileType.discimage.iso", u"%APP% Abbilder");
    CFormats formats(engineFormats());
    EXPECT_EQ(buildFormatFilter(formats, false, String(u"")).toStdString().substr(0, 24),
              "Tarnwell Abbilder|*.iso|");
    testing::clearTexts();
}

TEST(FilterText, BuiltFromFileTypes) {
    EXPECT_EQ(buildFileTypeFilter({}).toStdString(), "|");
    EXPECT_EQ(buildFileTypeFilter({{String(u"Playlists"), {String(u".m3u"), String(u".pls")}},
                                   {String(u"Projects"), {String(u".twprj")}}})
                  .toStdString(),
              "Playlists|*.m3u;*.pls|Projects|*.twprj||");
    // What is built splits again into the same filters.
    EXPECT_EQ(shown(filterEntries(
                  String(u""), buildFileTypeFilter(
                                   {{String(u"Playlists"), {String(u".m3u"), String(u".pls")}}}))),
              "Playlists (.m3u;.pls) [.m3u .pls]");
}

TEST(FilterText, FindsAFormatByExtension) {
    const struct {
        const char16_t* extension;
        int index;
    } cases[] = {{u".iso", 0}, {u".BIN", 1},  {u".cue", 1}, {u".twi", 4},
                 {u"iso", -1}, {u".xyz", -1}, {u"", -1}};
    for (const auto& c : cases) {
        CFormats formats(engineFormats());
        EXPECT_EQ(findFormatIndex(formats, String(c.extension)), c.index)
            << String(c.extension).toStdString();
    }
    // The walk stops at the first format that has it.
    CFormats formats(engineFormats());
    EXPECT_EQ(findFormatIndex(formats, String(u".cue")), 1);
    EXPECT_EQ(formats.m_next, 2u);
}

}  // namespace
}  // namespace kelvat
