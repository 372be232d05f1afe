// The files an encrypted disc carries beside its archive, with and without the viewer program
// installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kelvad/backup/CryptedDiscViewerUriEnum.h"
#include "kelvad/backup/tests/ArchiveTestSupport.h"

namespace {

using archivetest::CTempTree;
using archivetest::readFile;
using archivetest::utf16;

struct SListed {
    std::string folder;
    std::string name;
    std::string source;  // relative to the program folder; the text files' content otherwise
    bool operator==(const SListed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SListed& file) {
    return out << file.folder << file.name << " <- " << file.source;
}

std::vector<SListed> listed(CCryptedDiscViewerUriEnum& viewer, const std::string& program) {
    std::vector<SListed> files;
    while (viewer.moveNext()) {
        std::string source = viewer.getSourcePath().toStdString();
        if (source.starts_with(program)) {
            source = source.substr(program.size());
        } else {
            source = readFile(source);
        }
        files.push_back(
            {viewer.getTargetFolder().toStdString(), viewer.getTargetName().toStdString(), source});
    }
    return files;
}

const char* const kConfig =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n    <language>en-US</language>\r\n"
    "    <startupfile>.data/Image 16.12.2026 05-03.zubsec</startupfile>\r\n</config>\r\n";

TEST(CryptedDiscViewerUriEnum, ListsTheViewersFilesOnlyWhenItIsInstalled) {
    CTempTree tree;
    const std::string program = (tree.root() / "program").string() + "/";
    tree.folder("program");
    CCryptedDiscViewerUriEnum::SSettings settings{
        utf16(program), utf16((tree.root() / "skin").string()), u"en-US",
        utf16((tree.root() / "tmp").string()), u"Image 16.12.2026 05-03.zubsec"};
    {
        SCOPED_TRACE("no viewer installed");
        CCryptedDiscViewerUriEnum viewer(settings);
        EXPECT_EQ(listed(viewer, program), (std::vector<SListed>{{"/", "config.xml", kConfig}}));
        EXPECT_EQ(viewer.rootNames(), std::vector<std::u16string>{u"config.xml"});
    }
    // The viewer with its files, a skin folder with a subfolder, and language files of two
    // of the four modules.
    tree.file("program/zubsecexplorer.exe", "MZ viewer");
    tree.file("program/wxmsw28u_vc_zub.dll", "MZ library");
    tree.file("program/res/zubsecexplorer.ico", "icon");
    tree.file("skin/panel.png", "png");
    tree.file("skin/sub/deep.png", "not copied");
    tree.file("program/lang/vanto-en-US.zublang", "vanto texts");
    tree.file("program/lang/wxwidgets-en-US.zublang", "wx texts");
    tree.file("program/lang/common-de-DE.zublang", "another language");
    {
        SCOPED_TRACE("viewer installed");
        CCryptedDiscViewerUriEnum viewer(settings);
        const std::string skin = (tree.root() / "skin").string() + "/";
        std::vector<SListed> files = listed(viewer, program);
        // The skin's source is outside the program folder.
        for (SListed& file : files) {
            if (file.folder == "/skins/default/") {
                file.source = "skin file";
            }
        }
        EXPECT_EQ(files, (std::vector<SListed>{
                             {"/lang/", "wxwidgets-en-US.zublang", "lang/wxwidgets-en-US.zublang"},
                             {"/lang/", "vanto-en-US.zublang", "lang/vanto-en-US.zublang"},
                             {"/skins/default/", "panel.png", "skin file"},
                             {"/", "autorun.inf",
                              "[autorun]\r\nicon=autorun.ico\r\nopen=\"\"zubsecexplorer.exe\"\"\r\n"
                              "action=Launch Disc\r\n"},
                             {"/", "config.xml", kConfig},
                             {"/", "autorun.ico", "res/zubsecexplorer.ico"},
                             {"/", "zubsecexplorer.exe", "zubsecexplorer.exe"},
                             {"/", "wxmsw28u_vc_zub.dll", "wxmsw28u_vc_zub.dll"},
                         }));
        EXPECT_FALSE(viewer.moveNext());
        EXPECT_TRUE(viewer.getTargetName().isEmpty());
        EXPECT_EQ(viewer.rootNames(),
                  (std::vector<std::u16string>{u"wxmsw28u_vc_zub.dll", u"zubsecexplorer.exe",
                                               u"autorun.ico", u"config.xml", u"autorun.inf",
                                               u"skins", u"lang"}));
        // A second build writes the text files anew.
        const std::string first = [&] {
            viewer.reset();
            std::string config;
            while (viewer.moveNext()) {
                if (viewer.getTargetName().toStdString() == "config.xml") {
                    config = viewer.getSourcePath().toStdString();
                }
            }
            return config;
        }();
        viewer.reset();
        while (viewer.moveNext() && viewer.getTargetName().toStdString() != "config.xml") {
        }
        EXPECT_NE(viewer.getSourcePath().toStdString(), first);
    }
}

TEST(CryptedDiscViewerUriEnum, TheConfigurationIsWellFormedWhateverTheArchiveIsCalled) {
    if (std::system("command -v xmllint > /dev/null") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    CTempTree tree;
    for (const std::u16string name :
         {u"Image 16.12.2026 05-03.zubsec", u"Tom & Jerry <1>.zubsec", u"Ärger ß €.zubsec"}) {
        CCryptedDiscViewerUriEnum viewer(
            {u"/nonexistent/", u"", u"en-US", utf16(tree.root().string()), name});
        ASSERT_TRUE(viewer.moveNext());
        ASSERT_EQ(viewer.getTargetName().toStdString(), "config.xml");
        const std::string path = viewer.getSourcePath().toStdString();
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << readFile(path);
        // The start file reads back as the archive's name.
        const std::string xpath =
            "xmllint --xpath 'string(/config/startupfile)' '" + path + "' > '" + path + ".out'";
        ASSERT_EQ(std::system(xpath.c_str()), 0);
        std::string startFile = readFile(path + ".out");
        while (!startFile.empty() && startFile.back() == '\n') {
            startFile.pop_back();
        }
        EXPECT_EQ(utf16(startFile), u".data/" + name);
    }
}

}  // namespace
