/*
 * Checks how start arguments become a start request. Parse drives a test starter through its
 * feature set and command line, and Summary flattens the outcome into one line, so tables of cases
 * can compare plain text. FindRefusedArgument is checked on its own, because its verdict on the
 * same arguments can differ from what parsing does with them. The later tests write path lists to
 * scratch folders and follow them from decoding to the request, including which lists are deleted
 * after use and how relative paths are resolved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/app/CommandLine.h"
#include "kelvad/app/tests/StarterTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The request as one line: type, kind, drive, authoring disc and the record it carries.
std::string Summary(const CKelvadStarter& starter) {
    // Type and kind are printed even when zero, because neither alone tells whether something was
    // requested: an empty audio disc is "type=0 kind=1", a notification "type=36 kind=0". The
    // other parts appear only when set, so an expected text without them also proves their
    // absence.
    std::string text = "type=" + std::to_string(starter.GetRequestedProjectType()) +
                       " kind=" + std::to_string(starter.GetRequestKind());
    if (!starter.GetSelectedDrive().empty()) {
        text += " drive=" + starter.GetSelectedDrive();
    }
    if (starter.GetAuthoringDiscKind() != 0) {
        text += " disc=" + std::to_string(starter.GetAuthoringDiscKind());
    }
    const StartRequestParams* params = starter.GetStartRequest();
    if (params == nullptr) {
        return text;
    }
    // The kind field alone decides the cast, and nothing checks it at run time: a record must
    // carry the kind of its real type. A record of another kind adds nothing to the text.
    if (params->kind == kPathRequestKind) {
        text += " path=" + static_cast<const PathRequest*>(params)->path;
    } else if (params->kind == kAudioFileListKind) {
        text += " audio=[";
        for (const std::string& path : static_cast<const AudioFileList*>(params)->paths) {
            text += path + ";";
        }
        text += "]";
    } else if (params->kind == kDataItemListKind) {
        const auto* list = static_cast<const DataItemList*>(params);
        // The list's second value stands directly behind the word, and each item is kind, path and
        // target: "data0=[0:/x/song.mp3>/;]".
        text += " data" + std::to_string(list->secondValue) + "=[";
        for (const DataItem& item : list->items) {
            text += std::to_string(item.kind) + ":" + item.path + ">" + item.target + ";";
        }
        text += "]";
    }
    return text;
}

// Holds copies, so a result stays valid after Parse has let go of its starter.
struct Parsed {
    std::string summary;
    std::vector<std::string> notices;
};

// Can change the disk: a list file inside one of temporaryFolders is deleted once it has been
// read. With the default of no folders, every list is kept.
Parsed Parse(const Args& args, const CFeatureSet& features = CFeatureSet::ThisBuild(),
             const std::vector<std::string>& temporaryFolders = {}) {
    const TestStarterPtr starter = MakeTestStarter();
    starter->features = features;
    starter->temporaryFolders = temporaryFolders;
    // Features, folders and arguments are all in place before the two calls below; the feature set
    // is initialised before the command line is parsed.
    starter->SetArguments(args);
    starter->InitFeatureSet();
    starter->ParseCommandLine();
    return {Summary(*starter), starter->notices};
}

// Labels a failed case with its arguments; they are not quoted, so an argument containing spaces
// looks like several.
std::string Joined(const Args& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += arg + " ";
    }
    return text;
}

TEST(StartCommandLine, OptionsGiveTheirStartRequests) {
    // The same arguments are tried with different sets: "-authoringdvd" only raises a notice in
    // this edition but gives type 26 with disc 1 under dvdAuthoring.
    const CFeatureSet edition = CFeatureSet::ThisBuild();
    const CFeatureSet dvdAuthoring{1, 23};
    const CFeatureSet allAuthoring{1, 24};
    const CFeatureSet noCoverEditor{1};
    const CFeatureSet noProjects{3, 23};
    struct Case {
        Args args;
        // Refers to one of the sets above, which must live as long as the table.
        const CFeatureSet& features;
        std::string expected;
        bool notice;
    };
    // Letter case does not matter in options, and the last one wins: "-copy -rip" gives 17, and of
    // two drives the second is kept. A refused option does not undo an earlier one, so "-copy
    // -authoringbd" still requests type 3 along with its notice. Paths stay as typed, relative
    // ones included.
    const Case cases[] = {
        {{}, edition, "type=0 kind=0", false},
        {{"-autoplay", "-selectdrive", "E:", "-copy"}, edition, "type=3 kind=1 drive=E:", false},
        {{"-autoplay", "-copy", "-rip"}, edition, "type=17 kind=1", false},
        {{"-AUTOPLAY", "-COPY"}, edition, "type=3 kind=1", false},
        {{"-autoplay", "-burndatacd"}, edition, "type=1 kind=1", false},
        {{"-autoplay", "-backupexternaldevices"}, edition, "type=33 kind=1", false},
        {{"-autoplay", "-crypteddatadisc"}, edition, "type=34 kind=1", false},
        {{"-autoplay", "-selectdrive", "/dev/sr1", "-rip", "-selectdrive", "/dev/sr0"},
         edition,
         "type=17 kind=1 drive=/dev/sr0",
         false},
        // Authoring is not part of this edition: nothing is requested, and the user is told.
        {{"-autoplay", "-authoringdvd"}, edition, "type=0 kind=0", true},
        {{"-autoplay", "-copy", "-authoringbd"}, edition, "type=3 kind=1", true},
        {{"-autoplay", "-authoringdvd"}, dvdAuthoring, "type=26 kind=1 disc=1", false},
        {{"-autoplay", "-authoringbd"}, allAuthoring, "type=26 kind=1 disc=2", false},
        {{"-authoring", "-emptyproject"}, edition, "type=0 kind=0", true},
        {{"-authoring", "-emptyproject"}, dvdAuthoring, "type=26 kind=1", false},
        {{"-covereditor", "-emptyproject"}, edition, "type=20 kind=1", false},
        {{"-covereditor", "-emptyproject"}, noCoverEditor, "type=0 kind=0", true},
        {{"-open", "/home/u/My Disc.zubprj"},
         edition,
         "type=11 kind=1 path=/home/u/My Disc.zubprj",
         false},
        {{"-Open", "rel/x.zubprj"}, edition, "type=11 kind=1 path=rel/x.zubprj", false},
        {{"-notify", "/tmp/message"}, edition, "type=36 kind=0 path=/tmp/message", false},
        {{"-datacd", "-emptyproject"}, edition, "type=1 kind=1", false},
        {{"-audiocd", "-EmptyProject"}, edition, "type=0 kind=1 audio=[]", false},
        // A first word that is none of the options requests nothing; the user is told.
        {{"disc.iso", "more"}, edition, "type=0 kind=0", true},
        {{"disc.iso"}, edition, "type=0 kind=0", true},
        {{"-open"}, edition, "type=0 kind=0", false},
        // Without projects in the edition no command line has any effect.
        {{"-open", "x.zubprj"}, noProjects, "type=0 kind=0", true},
        {{"-authoring", "-emptyproject"}, noProjects, "type=0 kind=0", true},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.args, c.features);
        EXPECT_EQ(parsed.summary, c.expected) << Joined(c.args);
        // Only whether there was a notice is compared, not how many or what they say beyond the
        // prefix checked below.
        EXPECT_EQ(!parsed.notices.empty(), c.notice) << Joined(c.args);
        for (const std::string& notice : parsed.notices) {
            EXPECT_TRUE(notice.starts_with("tarnwellapp: ")) << notice;
        }
    }
}

TEST(StartCommandLine, ArgumentAccessorsNeedTwoArgumentsForFirstAndSecond) {
    const TestStarterPtr starter = MakeTestStarter();
    starter->SetArguments({"-copy"});
    // A single argument can be reached by its index, yet the first and second accessors stay empty
    // until there are two.
    EXPECT_EQ(starter->GetArgumentCount(), 1);
    EXPECT_EQ(starter->GetArgument(0), "-copy");
    EXPECT_EQ(starter->GetArgument(1), "");
    EXPECT_EQ(starter->GetFirstArgument(), "");
    EXPECT_EQ(starter->GetSecondArgument(), "");
    starter->SetArguments({"-open", "a b.zubprj", "extra"});
    EXPECT_EQ(starter->GetFirstArgument(), "-open");
    EXPECT_EQ(starter->GetSecondArgument(), "a b.zubprj");
    // An index outside the list, on either side, gives an empty text and does not fail.
    EXPECT_EQ(starter->GetArgument(-1), "");
}

TEST(StartCommandLine, RefusesUnknownOptionsAndMissingOperands) {
    struct Case {
        Args args;
        std::string named;  // the argument the message names; empty: accepted
    };
    // When an operand is missing, the message names the option that lacks it: "-autoplay -copy
    // -selectdrive" blames "-selectdrive", while "-autoplay" alone blames itself. A first word
    // without a dash is accepted here and what follows it is not examined, although parsing such a
    // line requests nothing and gives a notice.
    const Case cases[] = {
        {{}, ""},
        {{"-frobnicate"}, "-frobnicate"},
        {{"-copy"}, "-copy"},
        {{"--open", "x"}, "--open"},
        {{"-open"}, "-open"},
        {{"-notify"}, "-notify"},
        {{"-datacd"}, "-datacd"},
        {{"-audiocd"}, "-audiocd"},
        {{"-authoring"}, "-authoring"},
        {{"-covereditor"}, "-covereditor"},
        {{"-autoplay"}, "-autoplay"},
        {{"-autoplay", "-selectdrive"}, "-selectdrive"},
        {{"-autoplay", "-copy", "-selectdrive"}, "-selectdrive"},
        {{"-autoplay", "-bogus"}, "-bogus"},
        {{"-autoplay", "-copy", "E:"}, "E:"},
        {{"-autoplay", "-selectdrive", "E:", "-copy"}, ""},
        {{"-AutoPlay", "-SelectDrive", "E:", "-AUTHORINGDVD"}, ""},
        {{"-open", "x.zubprj"}, ""},
        {{"-datacd", "-emptyproject"}, ""},
        {{"disc.iso"}, ""},
        {{"disc.iso", "-whatever"}, ""},
    };
    for (const Case& c : cases) {
        const std::string message = FindRefusedArgument(c.args);
        if (c.named.empty()) {
            EXPECT_EQ(message, "") << Joined(c.args);
            continue;
        }
        // The argument is searched for with its quotes, so an unquoted mention elsewhere in the
        // message does not count.
        EXPECT_NE(message.find("\"" + c.named + "\""), std::string::npos) << Joined(c.args) << "\n"
                                                                          << message;
        // Every refusal also has to carry the full description of the accepted forms.
        EXPECT_NE(message.find(DescribeAcceptedForms()), std::string::npos) << Joined(c.args);
    }
}

// Path lists as a second program writes them, from the script beside the tests.
class StartPathLists : public ::testing::Test {
protected:
    // Needs python3 on the machine; if the script fails, the assertion ends the set-up and the
    // test body does not run.
    void SetUp() override {
        const std::string command =
            "python3 " + std::string(TW_TEST_SCRIPTS) + "/write_pathlists.py " + lists.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Must be declared before lists, whose initialiser already uses it.
    CScratchFolder scratch;
    const fs::path lists = scratch.folder("lists");
};

TEST_F(StartPathLists, EveryEncodingGivesTheSameList) {
    // The second path has a character that takes four bytes in UTF-8 and a surrogate pair in
    // UTF-16, so decoding one unit at a time would fail. The last shows that runs of spaces inside
    // a path are kept.
    const std::vector<std::string> expected = {"/music/Äpfel und Birnen.flac",
                                               "/music/\xF0\x9F\x8E\xB5 song.ogg", "zeta.mp3",
                                               "inner  spaces  .wav"};
    for (const char* name : {"utf16le.txt", "utf16be.txt", "utf8.txt", "utf8bom.txt"}) {
        const auto lines = ReadPathList((lists / name).string());
        ASSERT_TRUE(lines.has_value()) << name;
        EXPECT_EQ(*lines, expected) << name;
    }
    // Without a byte-order mark the first character belongs to the first path.
    const auto plain = ReadPathList((lists / "plain.txt").string());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, (std::vector<std::string>{"abc.mp3", "def.mp3"}));
    // A missing file and a folder both give no value, which a caller can tell apart from a list
    // that is merely empty.
    EXPECT_FALSE(ReadPathList((lists / "missing.txt").string()).has_value());
    EXPECT_FALSE(ReadPathList(lists.string()).has_value());
}

// A data disc filled from a list: existing files and folders, the list used up when it was
// handed over in a temporary folder and kept anywhere else.
class StartDataDiscList : public ::testing::Test {
protected:
    void SetUp() override {
        // "missing.doc", which the list also names, is deliberately not created.
        std::ofstream(content / "song.mp3") << "x";
        fs::create_directories(content / "photos");
    }

    fs::path WriteList(const fs::path& folder) const {
        const fs::path list = folder / "list.txt";
        // Mixes what a list may contain: both kinds of line end, an empty line, a file that does
        // not exist and a folder with a trailing slash.
        std::ofstream(list) << (content / "song.mp3").string() << "\r\n"
                            << (content / "missing.doc").string() << "\r\n\r\n"
                            << (content / "photos").string() << "/\n";
        return list;
    }

    std::string Expected() const {
        return "type=1 kind=2 data0=[0:" + (content / "song.mp3").string() +
               ">/;3:" + (content / "photos").string() + "/*.*>/;]";
    }

    // The members below are built from this one and from each other, in the order of declaration;
    // temporaryFolders has to stay last.
    CScratchFolder scratch;
    const fs::path content = scratch.folder("content");
    const fs::path temporary = scratch.folder("tmp");
    const fs::path cache = scratch.folder("cache");
    const fs::path home = scratch.folder("home");
    const std::vector<std::string> temporaryFolders = {cache.string(), temporary.string()};
};

TEST_F(StartDataDiscList, AHandedOverListIsReadAndUsedUp) {
    // Both configured folders count, and so does a subfolder of one. Each round writes a new list
    // because the round before used its own up.
    for (const fs::path& folder : {temporary, cache, scratch.folder("tmp/sub")}) {
        const fs::path list = WriteList(folder);
        EXPECT_EQ(
            Parse({"-datacd", list.string()}, CFeatureSet::ThisBuild(), temporaryFolders).summary,
            Expected())
            << folder;
        EXPECT_FALSE(fs::exists(list)) << folder;
    }
}

TEST_F(StartDataDiscList, AListOfTheUsersOwnSurvives) {
    // The home folder is not among temporaryFolders, so the list is read in the same way but left
    // in place.
    const fs::path list = WriteList(home);
    EXPECT_EQ(Parse({"-datacd", list.string()}, CFeatureSet::ThisBuild(), temporaryFolders).summary,
              Expected());
    EXPECT_TRUE(fs::exists(list));
    const fs::path audioList = home / "audio.txt";
    // Neither song exists, yet both stay in the request: unlike the items of a data disc, audio
    // paths are not dropped for being missing.
    std::ofstream(audioList) << "a.mp3\nb.mp3\n";
    EXPECT_EQ(
        Parse({"-audiocd", audioList.string()}, CFeatureSet::ThisBuild(), temporaryFolders).summary,
        "type=0 kind=1 audio=[a.mp3;b.mp3;]");
    EXPECT_TRUE(fs::exists(audioList));
    // A link in a temporary folder to the user's file goes nowhere, nor does the file.
    const fs::path link = temporary / "link.txt";
    fs::create_symlink(list, link);
    EXPECT_EQ(Parse({"-datacd", link.string()}, CFeatureSet::ThisBuild(), temporaryFolders).summary,
              Expected());
    // is_symlink looks at the link itself, where exists would follow it; together the two checks
    // prove that neither link nor target was removed.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(list));
}

TEST_F(StartDataDiscList, AnUnreadableListRequestsNothing) {
    const Parsed parsed = Parse({"-datacd", (temporary / "gone.txt").string()},
                                CFeatureSet::ThisBuild(), temporaryFolders);
    EXPECT_EQ(parsed.summary, "type=0 kind=0");
    // The user is told exactly once, although nothing is requested.
    EXPECT_EQ(parsed.notices.size(), 1u);
    // A list that is no form of ours is neither used nor deleted.
    const fs::path list = WriteList(temporary);
    // The option is unknown, so the path behind it is never taken as a list, even though it lies
    // in a folder whose lists are used up.
    EXPECT_EQ(Parse({"-other", list.string()}, CFeatureSet::ThisBuild(), temporaryFolders).summary,
              "type=0 kind=0");
    EXPECT_TRUE(fs::exists(list));
}

TEST(StartCommandLine, HandedOverPathsAreTakenAgainstTheSendersFolder) {
    CScratchFolder scratch;
    const fs::path sender = scratch.folder("sender");
    std::ofstream(sender / "list.txt") << "a.mp3\n/abs/b.mp3\nsub/../c.mp3\n";
    // Calls the parser directly instead of through a starter, because the base folder is what is
    // being tested.
    CommandLineContext context;
    context.isFeatureEnabled = [](std::uint32_t feature) {
        return CFeatureSet::ThisBuild().IsEnabled(feature);
    };
    context.baseFolder = sender.string();
    const StartRequest open = ParseStartRequest({"-open", "rel/x.zubprj"}, context);
    EXPECT_EQ(open.pathRequest.path, (sender / "rel/x.zubprj").string());
    // The sender's folder applies twice: to find "list.txt" itself and then to the relative paths
    // inside it.
    const StartRequest audio = ParseStartRequest({"-audiocd", "list.txt"}, context);
    // An absolute path is left alone, and "sub/../c.mp3" is reduced to "c.mp3" although no folder
    // "sub" exists.
    EXPECT_EQ(audio.audioFileList.paths,
              (std::vector<std::string>{(sender / "a.mp3").string(), "/abs/b.mp3",
                                        (sender / "c.mp3").string()}));
}

TEST(StartCommandLine, OnlyRegularFilesOfTheUserInsideTheFoldersAreHandedOver) {
    CScratchFolder scratch;
    const fs::path temporary = scratch.folder("tmp");
    // The name begins with that of the temporary folder, so comparing paths as plain text would
    // wrongly count this one as inside.
    const fs::path outside = scratch.folder("tmpother");
    std::ofstream(temporary / "list.txt") << "x";
    std::ofstream(outside / "list.txt") << "x";
    fs::create_directories(temporary / "deep/er");
    std::ofstream(temporary / "deep/er/list.txt") << "x";
    fs::create_directory_symlink(temporary, scratch.path() / "tmplink");
    fs::create_symlink(outside / "list.txt", temporary / "link.txt");
    // The folder is given through a link while the files are named by their real paths, so the
    // comparison has to work on resolved paths.
    const std::vector<std::string> folders = {(scratch.path() / "tmplink").string()};
    struct Case {
        fs::path file;
        bool handedOver;
    };
    // What counts is where a path ends up: "deep/../list.txt" stays inside and is accepted,
    // "../tmpother/list.txt" leaves and is not. A link, a folder and a missing file are turned
    // down even inside.
    const Case cases[] = {
        {temporary / "list.txt", true},
        {temporary / "deep/er/list.txt", true},
        {temporary / "deep/../list.txt", true},
        {outside / "list.txt", false},
        {temporary / "../tmpother/list.txt", false},
        {temporary / "link.txt", false},
        {temporary / "deep", false},
        {temporary / "missing.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHandedOverPathList(c.file.string(), folders), c.handedOver) << c.file;
    }
    // Without configured folders no file counts as handed over, so none would be deleted.
    EXPECT_FALSE(IsHandedOverPathList((temporary / "list.txt").string(), {}));
}

}  // namespace
