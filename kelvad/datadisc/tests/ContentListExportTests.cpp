#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "kelvad/datadisc/ContentList.h"
#include "kelvad/datadisc/ContentListExport.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "vanto/core/URI.h"

namespace {

using datadisctest::ProjectEngine;
using datadisctest::runPython;
using datadisctest::TempFolder;
using vorx::Ref;

const SContentTextOptions kEnglish{{".", ",", 3}};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A source tree with the names that break an unquoted listing: commas, quotes, a line break,
// and folders named "Root" below the volume's root.
void sourceTree(const TempFolder& t) {
    t.file("readme.txt", "hello, disc");
    t.file("docs/manual, part 1.txt", std::string(5000, 'm'));
    t.file("docs/say \"hi\".txt", "q");
    t.file("docs/two\nlines.txt", std::string(2048, 'l'));
    t.file("Root/inner.txt", "i");
    t.file("Root/Root/deep.bin", std::string(3000, 'd'));
    t.file("music/track.wav", "RIFF");
    t.folder("empty");
}

std::string exportOf(ProjectEngine& engine, vorx::IVolume* volume, const TempFolder& t) {
    const std::filesystem::path out = t.path.string() + ".txt";
    exportContentListing(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(out.string())),
                         volume, kEnglish, {});
    std::string data = readFile(out);
    std::filesystem::remove(out);
    (void)engine;
    return data;
}

TEST(ContentListExport, PythonsCsvReaderGetsTheRowsOfAWalkOfTheSource) {
    TempFolder t;
    sourceTree(t);
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    ASSERT_TRUE(volume);
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    ASSERT_TRUE(engine.populate(t.path, root.get()));
    const std::filesystem::path out = t.path.string() + ".txt";
    exportContentListing(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(out.string())),
                         volume.get(), kEnglish, {});

    // Python reads the file with its csv module and compares it with its own walk of the
    // folder: the path inside the disc, the size in whole KB, the modification time in local
    // time as the locale writes short dates and times without seconds, the original file.
    std::ostringstream script;
    script << "import csv, datetime, io, locale, os, re, sys\n"
              "locale.setlocale(locale.LC_ALL, '')\n"
              "data = open(sys.argv[1] if len(sys.argv) > 1 else '"
           << out.string()
           << "', 'rb').read()\n"
              "root = '"
           << t.path.string()
           << "'\n"
              "assert data.startswith(b'\\xef\\xbb\\xbf'), 'no byte-order mark'\n"
              "assert data.endswith(b'\\r\\n'), 'last line without CR LF'\n"
              "text = data[3:].decode('utf-8')\n"
              "rows = list(csv.reader(io.StringIO(text, newline='')))\n"
              "assert rows[0] == ['Name', 'Size', 'Date Modified', 'Type', 'Original File', "
              "'Playing Time'], rows[0]\n"
              "# Every record ends in CR LF; a bare LF stands only inside a quoted name.\n"
              "assert text.count('\\r\\n') == len(rows), (text.count('\\r\\n'), len(rows))\n"
              "timefmt = re.sub(r'[:.]%S', '', locale.nl_langinfo(locale.T_FMT))\n"
              "datefmt = locale.nl_langinfo(locale.D_FMT)\n"
              "expected = []\n"
              "for folder, dirs, files in os.walk(root):\n"
              "    for name in files:\n"
              "        path = os.path.join(folder, name)\n"
              "        st = os.stat(path)\n"
              "        when = datetime.datetime.fromtimestamp(st.st_mtime)\n"
              "        expected.append([os.path.relpath(path, root), '%dKB' % max(1, st.st_size "
              "// 1024), when.strftime(datefmt) + ' ' + when.strftime(timefmt), path, ''])\n"
              "got = [[r[0], r[1], r[2], r[4], r[5]] for r in rows[1:]]\n"
              "for r in rows[1:]:\n"
              "    assert len(r) == 6, r\n"
              "    assert r[3], 'no type name: %r' % r\n"
              "if sorted(got) != sorted(expected):\n"
              "    print('export:', sorted(got))\n"
              "    print('walk:  ', sorted(expected))\n"
              "    sys.exit(1)\n"
              "print(len(got))\n";
    const std::vector<std::string> lines = runPython(script.str(), "export");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "7");
    std::filesystem::remove(out);
}

TEST(ContentListExport, PathsLeaveOutOnlyTheVolumesRoot) {
    TempFolder t;
    t.file("top.txt", "t");
    t.file("Backup/Music/song.mp3", "s");
    t.file("Root/inner.txt", "i");
    t.file("Root/Root/deep.txt", "d");
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    ASSERT_TRUE(engine.populate(t.path, root.get()));
    const std::string data = exportOf(engine, volume.get(), t);
    std::vector<std::string> paths;
    std::istringstream lines(data.substr(3));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        paths.push_back(line.substr(0, line.find(',')));
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"Backup/Music/song.mp3", "Root/Root/deep.txt",
                                               "Root/inner.txt", "top.txt"}));
}

TEST(ContentListExport, OnlyEmptyFoldersGiveTheHeaderAlone) {
    TempFolder t;
    t.folder("a/b");
    t.folder("c");
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    ASSERT_TRUE(engine.populate(t.path, root.get()));
    EXPECT_EQ(exportOf(engine, volume.get(), t),
              "\xEF\xBB\xBFName,Size,Date Modified,Type,Original File,Playing Time\r\n");
}

TEST(ContentListExport, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"plain.txt", u"plain.txt"},           {u"a, b.txt", u"\"a, b.txt\""},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\""}, {u"two\nlines", u"\"two\nlines\""},
        {u"cr\rhere", u"\"cr\rhere\""},         {u"", u""},
    };
    for (const auto& [field, quoted] : cases) {
        EXPECT_EQ(quoteCsvField(field), quoted);
    }
    EXPECT_EQ(csvLine({u"a", u"b,c", u""}), u"a,\"b,c\",");
}

TEST(ContentListExport, AFileThatCannotBeMadeRaises) {
    ProjectEngine engine;
    const auto volume = engine.newVolume();
    EXPECT_THROW(
        exportContentListing(
            *vanto::uriOfNativePath(vanto::String("/nonexistent-folder-of-the-test/list.txt")),
            volume.get(), kEnglish, {}),
        vanto::CException);
}

}  // namespace
