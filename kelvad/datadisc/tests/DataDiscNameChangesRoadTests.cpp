// Names the disc's file systems cannot keep, as a user meets them: a compilation of files whose
// names Joliet changes or shortens (forbidden characters, names past its length, a changed name
// that meets a kept one), listed by the compilation page before the write, and the image written
// with them read back by isoinfo, 7z and xorriso: every file under a name of its own with its own
// bytes, and the names the readers show are the page's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "legacy/fs/tests/HostileNames.h"
#include "vanto/core/String.h"

namespace roadtest {
namespace {

using Files = std::map<std::string, std::string>;  // path on the disc -> bytes

std::string utf8Of(const std::u16string& wide) {
    return vanto::String(wide.data(), static_cast<std::int32_t>(wide.size())).toStdString();
}

// Every regular file below root with its bytes.
Files filesBelow(const stdfs::path& root) {
    Files files;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[stdfs::relative(entry.path(), root).generic_string()] =
                tooltest::readFile<std::string>(entry.path());
        }
    }
    return files;
}

// isoinfo takes Joliet names in ISO 8859-1, with '_' for each UTF-16 unit beyond.
std::string asIsoinfoNamesIt(const std::string& path) {
    std::string out;
    for (const char16_t c : vanto::String::fromUTF8Bytes(path).toStdU16String()) {
        out += c < 0x100 ? static_cast<char>(c) : '_';
    }
    return out;
}

class DataDiscNameChangesRoad : public ::testing::Test, public CRoadFlow {
protected:
    DataDiscNameChangesRoad() { m_shotPrefix = "datadisc-names"; }

    // The path on the disc of each source path, by the page's list: every name of the path
    // that the list changes is the name the list shows.
    Files expectedOnDisc(const Files& source,
                         const std::vector<datadisc::SChangedName>& changed) const {
        std::map<std::string, std::string> shown;  // compilation path -> name on the disc
        for (const datadisc::SChangedName& name : changed) {
            EXPECT_EQ(utf8Of(name.tree), "Joliet") << utf8Of(name.path);
            shown[utf8Of(name.path)] = utf8Of(name.shown);
        }
        Files expected;
        for (const auto& [path, bytes] : source) {
            std::string onDisc;
            std::string prefix;
            for (size_t from = 0;;) {
                const size_t slash = path.find('/', from);
                const std::string name = path.substr(from, slash - from);
                prefix += (prefix.empty() ? "" : "/") + name;
                const auto found = shown.find(prefix);
                onDisc +=
                    (onDisc.empty() ? "" : "/") + (found != shown.end() ? found->second : name);
                if (slash == std::string::npos) {
                    break;
                }
                from = slash + 1;
            }
            expected[onDisc] = bytes;
        }
        return expected;
    }
};

TEST_F(DataDiscNameChangesRoad, ThePageListsTheNamesTheReadersShow) {
    if (!tooltest::haveTools({"isoinfo", "7z", "xorriso"})) {
        GTEST_SKIP() << "isoinfo, 7z or xorriso missing";
    }
    const stdfs::path src = folder / "src";
    const Files source = hostilenames::makeTree(src);
    std::vector<stdfs::path> top;
    for (const auto& entry : stdfs::directory_iterator(src)) {
        top.push_back(entry.path());
    }
    CAddFilesAndDirsDlg* const page = startFromStartPage();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_TRUE(addAll(*page, {top}));
    shoot("datadisc-names-compiled");

    // Next lists the names before the write; Yes writes them so.
    app->answers = {{"cannot keep these names", CKelvadApp::kIdYes}};
    const std::size_t asked = app->shown.size();
    const stdfs::path image = folder / "out" / "names.iso";
    ASSERT_NE(writeIsoFile(image), nullptr) << allMessages();
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    const std::vector<datadisc::SChangedName>& changed = page->GetChangedNames();
    ASSERT_FALSE(changed.empty());
    std::string question;
    for (std::size_t i = asked; i < app->shown.size(); ++i) {
        if (app->shown[i].find("cannot keep these names") != std::string::npos) {
            question = app->shown[i];
        }
    }
    ASSERT_FALSE(question.empty()) << allMessages();
    for (const datadisc::SChangedName& name : changed) {
        EXPECT_NE(question.find(utf8Of(name.path) + " \xE2\x86\x92 " + utf8Of(name.shown)),
                  std::string::npos)
            << "the question names " << utf8Of(name.path);
    }

    // Each reader shows exactly the compilation with the listed names changed: no other name
    // changes, no file is lost or doubled, and each keeps its bytes.
    const Files expected = expectedOnDisc(source, changed);
    ASSERT_EQ(expected.size(), source.size()) << "two files got one name on the disc";
    const stdfs::path by7z = folder / "read-7z";
    ASSERT_EQ(runCommand("7z x -tiso -y -o" + quoted(by7z) + " " + quoted(image)).status, 0);
    EXPECT_EQ(filesBelow(by7z), expected) << "7z";
    const stdfs::path byXorriso = folder / "read-xorriso";
    ASSERT_EQ(runCommand("xorriso -osirrox on -indev " + quoted(image) + " -extract / " +
                         quoted(byXorriso) + " 2>/dev/null")
                  .status,
              0);
    EXPECT_EQ(filesBelow(byXorriso), expected) << "xorriso";
    // isoinfo lists the identifiers (a name that ends in a dot has a second one, which the
    // other readers drop) and reads each file by its identifier.
    std::map<std::string, std::string> wanted;  // path as isoinfo names it -> bytes
    for (const auto& [path, bytes] : expected) {
        wanted[asIsoinfoNamesIt(path)] = bytes;
    }
    Files byIsoinfo;
    for (const std::string& identifier : isoinfoTree(image)) {
        if (identifier.back() == '/') {
            continue;
        }
        const std::string shown =
            identifier.back() == '.' ? identifier.substr(0, identifier.size() - 1) : identifier;
        byIsoinfo[shown] = runCommand("isoinfo -J -i " + quoted(image) + " -x " +
                                      quoted(stdfs::path("/" + identifier + ";1")))
                               .output;
    }
    EXPECT_EQ(byIsoinfo, wanted) << "isoinfo -J";
}

}  // namespace
}  // namespace roadtest
