// Engine texts of paths and URLs, walks over the folder tree of a data project, and the error
// property sets of the archive code, against the suite's own engine.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "bckprj/URI.h"
#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "kelvad/enginetexts/NodeShellInfo.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"

namespace {

using vorx::Ref;

// The text goes in through c_str(), so it ends at the first null character. The UTF-8 result
// labels failures and builds the "name=value" lines that reported() compares.
std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}
std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}
// A missing string object becomes "(none)", so a comparison with a real text fails with a readable
// message and no null pointer is followed.
std::u16string wide(vorx::IString* text) {
    return text ? std::u16string(text->GetWideText()) : u"(none)";
}

// The suite's engine manager as the application's: the process-wide manager while it lives.
class EngineTexts : public ::testing::Test {
protected:
    // Members are initialised before the constructor body runs, so the manager declared below
    // already exists when it is made the process-wide one.
    EngineTexts() { SetLegacyManager(manager.get()); }
    // The destructor body runs before the members are destroyed, so the process-wide pointer is
    // cleared while the manager still lives. The other order would leave it dangling for a moment.
    ~EngineTexts() override { SetLegacyManager(nullptr); }

    Ref<vorx::engine::CEngineManager> manager =
        Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
};

TEST_F(EngineTexts, PathsSurviveTheRoundTripThroughTheEngine) {
    // With two such names the fifth path has 5 + 300 + 1 + 300 + 4 = 610 characters, well past the
    // 260 of a classic Windows path buffer. A conversion through a fixed buffer of that size would
    // cut it.
    const std::string longName(300, 'n');
    const std::string cases[] = {
        "/home/user/My Documents/a b.txt",
        "/tmp/Grüße/Ärger ß €.mp3",
        "/tmp/日本語/音楽 ♪.flac",
        "/tmp/odd %20 #1 ?.iso",
        "/tmp/" + longName + "/" + longName + ".wav",
        "/tmp/emoji 😀/file",
    };
    for (const std::string& path : cases) {
        const std::u16string wantPath = utf16(path);
        const std::u16string locator = engineUrlDisplayText(wantPath);
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // does not search the rest of the text.
        EXPECT_EQ(locator.rfind(u"file://", 0), 0u) << path;
        const auto object = Ref<vorx::IString>::adopt(makeEngineUrl(locator));
        ASSERT_TRUE(object) << path;
        EXPECT_EQ(wide(object.get()), locator) << path;
        // Nothing is cut, nothing is mapped through a code page.
        EXPECT_EQ(engineUrlText(locator), wantPath) << path;
        // A plain path must pass through undecoded. The case "/tmp/odd %20 #1 ?.iso" proves it:
        // its "%20" is part of the name, and decoding it would turn it into a space and fail here.
        EXPECT_EQ(engineUrlText(wantPath), wantPath) << path;
    }
}

TEST_F(EngineTexts, TextsTheEngineCannotPlaceStayAsTheyAre) {
    // One text points into an image, one is relative and one has a scheme other than file. None of
    // them maps to a local path, so each must come back unchanged, without an error or an empty
    // text.
    for (const std::u16string text :
         {u"embobj:file:///x.iso#fs@0:/joliet/a", u"relative/path", u"http://example.invalid/a"}) {
        EXPECT_EQ(engineUrlText(text), text) << utf8(text);
    }
    // A relative path is made absolute against the current folder first.
    const std::u16string cwd = utf16(std::filesystem::current_path().string());
    // For a relative path the round trip does not give the input back. From a current folder
    // /work, "sub dir/x.txt" becomes the locator of /work/sub dir/x.txt, and that absolute path is
    // what returns.
    EXPECT_EQ(engineUrlText(engineUrlDisplayText(u"sub dir/x.txt")), cwd + u"/sub dir/x.txt");
}

// A plain TEST without the fixture, so no manager is created. The pointer is still set to null
// explicitly, which keeps the result independent of whichever test ran before.
TEST(EngineTextsWithoutEngine, FallBackToTheirInput) {
    SetLegacyManager(nullptr);
    EXPECT_FALSE(Ref<vorx::IString>::adopt(makeEngineUrl(u"/a")));
    EXPECT_EQ(engineUrlText(u"file:///a%20b"), u"file:///a%20b");
    EXPECT_EQ(engineUrlDisplayText(u"/a b"), u"/a b");
}

// A data project shown as the project volume: folders "a" with "b" (and a file "f.txt" in a),
// "Music" with "é", and "x.txt" at the top; "a" comes from the disc's folder /src/a.
class ProjectTree : public EngineTexts {
protected:
    // The base constructor has already installed the manager that text() needs. The tree is filled
    // first and handed to the volume last. A failed ASSERT in SetUp makes gtest skip the test
    // body, so the tests can use root without checking it.
    void SetUp() override {
        const auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(manager.get()));
        const auto data = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
        // The third argument is the source that nodeSourceAndName reports later. Folders made with
        // null there, such as "b", report an empty source.
        const auto a = Ref<vorx::IDataDirectory>::adopt(data->CreateDirectory(
            text(u"a").get(), text(u"a").get(), text(u"file:///src/a").get()));
        Ref<vorx::IDataDirectory>::adopt(
            a->CreateDirectory(text(u"b").get(), text(u"b").get(), nullptr));
        // The name "f.txt" and the source's "f%20x.txt" differ on purpose in this data: a lookup
        // that mixed up name and source would show in SourcesAndNamesOfNodes.
        Ref<vorx::IDataNode>::adopt(a->AddFile(text(u"f.txt").get(), text(u"f.txt").get(),
                                               text(u"file:///src/a/f%20x.txt").get(), 3));
        const auto music = Ref<vorx::IDataDirectory>::adopt(
            data->CreateDirectory(text(u"Music").get(), text(u"Music").get(), nullptr));
        Ref<vorx::IDataDirectory>::adopt(
            music->CreateDirectory(text(u"é").get(), text(u"é").get(), nullptr));
        Ref<vorx::IDataNode>::adopt(data->AddFile(text(u"x.txt").get(), text(u"x.txt").get(),
                                                  text(u"file:///src/x.txt").get(), 1));
        volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
        const auto layer =
            vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
        // The local references to project and layer end with SetUp, so the tests depend on the
        // volume side holding on to the project it shows.
        ASSERT_TRUE(layer && layer->SetProject(static_cast<vorx::IDataProject*>(project.get())));
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        ASSERT_TRUE(root);
    }
    Ref<vorx::IString> text(const std::u16string& value) {
        return Ref<vorx::IString>::adopt(manager->CreateString(value.c_str(), -1));
    }
    // Resolution starts at root for each path, with or without a leading "\". A path that leads to
    // no folder gives an empty Ref, which callers have to test.
    Ref<vorx::IDirectory> resolve(const std::u16string& path) {
        return Ref<vorx::IDirectory>::adopt(
            resolveFolderPath(vanto::String::copyOf(path.c_str()), root.get()));
    }
    // Goes through files and folders alike and compares names exactly, unlike findChildFolder,
    // which ignores case. The Ref returned keeps the node after the enumerator is gone; without a
    // match it is empty.
    Ref<vorx::INode> child(vorx::IDirectory* folder, const std::u16string& name) {
        const auto entries = Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumAll));
        while (entries->HasMore()) {
            auto node =
                Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(entries->Next(vorx::kIdNode)));
            if (engineNodeName(node.get()).toStdU16String() == name) {
                return node;
            }
        }
        return {};
    }

    // Members are destroyed in reverse order: root goes first, then volume, and only then the base
    // class clears and releases the manager. Nodes therefore never outlive the engine they came
    // from.
    Ref<CV2PVolume> volume;
    Ref<vorx::IDirectory> root;
};

TEST_F(ProjectTree, FolderPathsAndTheirResolutionAgree) {
    EXPECT_EQ(enginePathOfFolder(nullptr).toStdU16String(), u"");
    EXPECT_EQ(enginePathOfFolder(root.get()).toStdU16String(), u"\\");
    struct Case {
        std::u16string path;
        std::u16string found;  // the engine path of the folder found, empty for none
    };
    // The result carries the stored spelling, not the typed one: "\A\B\" is found as "\a\b\".
    // "\music\É\" shows that case is ignored beyond ASCII too. An empty path means the root.
    const Case cases[] = {
        {u"", u"\\"},
        {u"\\", u"\\"},
        {u"\\a\\", u"\\a\\"},
        {u"\\a\\b\\", u"\\a\\b\\"},
        {u"a\\b\\", u"\\a\\b\\"},
        {u"\\A\\B\\", u"\\a\\b\\"},
        {u"\\music\\É\\", u"\\Music\\é\\"},
        {u"\\a\\b", u""},        // a last name without "\" is not found
        {u"\\a\\x\\", u""},      // missing
        {u"\\a\\f.txt\\", u""},  // a file
        {u"\\x.txt\\", u""},
    };
    for (const Case& c : cases) {
        const auto folder = resolve(c.path);
        // An empty text can stand for "not found" because even the root has the path "\", so no
        // folder that was found yields an empty one.
        EXPECT_EQ(folder ? enginePathOfFolder(folder.get()).toStdU16String() : u"", c.found)
            << utf8(c.path);
    }
    // Every folder's path resolves back to it.
    const auto b = resolve(u"\\a\\b\\");
    ASSERT_TRUE(b);
    // The pointers are compared, not the paths: walking to the same folder twice has to return the
    // same object.
    EXPECT_EQ(resolve(enginePathOfFolder(b.get()).toStdU16String()).get(), b.get());
}

TEST_F(ProjectTree, ChildFoldersAreFoundWithoutRegardToCase) {
    // Separators around the name are tolerated, so "\A\" finds the folder "a". A file of the name
    // asked for, such as x.txt below, does not count as a match.
    const auto a = Ref<vorx::IDirectory>::adopt(findChildFolder(root.get(), u"\\A\\"));
    ASSERT_TRUE(a);
    EXPECT_EQ(engineNodeName(static_cast<vorx::INode*>(a.get())).toStdU16String(), u"a");
    EXPECT_FALSE(Ref<vorx::IDirectory>::adopt(findChildFolder(root.get(), u"x.txt")));
    EXPECT_FALSE(Ref<vorx::IDirectory>::adopt(findChildFolder(nullptr, u"a")));
    EXPECT_EQ(engineNodeName(nullptr).toStdU16String(), u"");
    // What the walk took it gave back: the root holds only what the volume and the test hold.
    const int32_t held = root->AddRef() - 1;
    root->Release();
    // The Ref is a temporary that ends with this statement. What the lookup returned is released
    // before the next count, so any difference would be a reference the walk itself kept.
    Ref<vorx::IDirectory>::adopt(findChildFolder(root.get(), u"music"));
    EXPECT_EQ(root->AddRef() - 1, held);
    root->Release();
}

TEST_F(ProjectTree, SourcesAndNamesOfNodes) {
    const auto a = resolve(u"\\a\\");
    ASSERT_TRUE(a);
    struct Case {
        vorx::INode* node;
        std::u16string source;
        std::u16string name;
    };
    const auto file = child(a.get(), u"f.txt");
    const auto b = child(a.get(), u"b");
    ASSERT_TRUE(file && b);
    // The cases hold raw pointers. They stay valid because a, file and b are held by the Refs
    // above until the test ends.
    const Case cases[] = {
        {file.get(), u"file:///src/a/f%20x.txt", u"f.txt"},
        {static_cast<vorx::INode*>(a.get()), u"file:///src/a", u"a"},
        {b.get(), u"", u"b"},  // made in the project: no source
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that both outputs are really overwritten. For "b" the source
        // has to become empty, while a null node, tested further down, leaves both texts alone.
        std::u16string source = u"old";
        std::u16string name = u"old";
        nodeSourceAndName(c.node, source, name);
        EXPECT_EQ(source, c.source) << utf8(c.name);
        EXPECT_EQ(name, c.name);
    }
    // Without a node both outputs stay as they were.
    std::u16string source = u"kept";
    std::u16string name = u"kept";
    nodeSourceAndName(nullptr, source, name);
    EXPECT_EQ(source + name, u"keptkept");
}

TEST_F(ProjectTree, TextsCompareWithoutRegardToCase) {
    // True means that the first text sorts before the second. By code units "BETA" would come
    // first, since B is 0x42 and a is 0x61, so this passes only when case is ignored.
    EXPECT_TRUE(compareEngineTextsNoCase(text(u"alpha").get(), text(u"BETA").get()));
    EXPECT_FALSE(compareEngineTextsNoCase(text(u"Beta").get(), text(u"alpha").get()));
    // Texts that differ only in case give false both ways round. A sort needs this from its
    // comparison: if each were less than the other, the order would be undefined.
    EXPECT_FALSE(compareEngineTextsNoCase(text(u"ÄRGER").get(), text(u"ärger").get()));
    EXPECT_FALSE(compareEngineTextsNoCase(text(u"ärger").get(), text(u"ÄRGER").get()));
}

TEST_F(ProjectTree, ShellInfoOfNodesByNameAndKind) {
    const auto a = resolve(u"\\a\\");
    const auto file = child(root.get(), u"x.txt");
    ASSERT_TRUE(a && file);
    const std::uint32_t all = kShellInfoDisplayName | kShellInfoTypeName | kShellInfoIconIndex;
    SShellFileInfo info;
    nodeShellFileInfo(static_cast<vorx::INode*>(a.get()), info, all);
    EXPECT_EQ(info.attributes, kFileAttributeDirectory);
    EXPECT_EQ(info.typeName, u"Folder");
    EXPECT_EQ(info.displayName, u"a");
    // Icon index and file type name depend on the desktop the test runs on, so the checks ask only
    // that something was found, not for a fixed value.
    EXPECT_GE(info.iconIndex, 0);
    nodeShellFileInfo(file.get(), info, all);
    EXPECT_EQ(info.attributes, kFileAttributeNormal);
    EXPECT_FALSE(info.typeName.empty());
    EXPECT_NE(info.typeName, u"Folder");
    EXPECT_EQ(info.displayName, u"x.txt");
    // Only what was asked for.
    nodeShellFileInfo(file.get(), info, kShellInfoTypeName);
    EXPECT_TRUE(info.displayName.empty());
    EXPECT_EQ(info.iconIndex, -1);
}

// What the message sink received as the one -88 report: "name=value" per property.
std::vector<std::string> reported(vorx::CMessageSink& sink) {
    const auto messages = sink.messages();
    EXPECT_EQ(messages.size(), 1u);
    std::vector<std::string> lines;
    if (messages.empty()) {
        return lines;
    }
    const auto& message = messages.front();
    EXPECT_EQ(message.kind, 19);
    EXPECT_EQ(message.level, 19);
    EXPECT_EQ(message.id, -88);
    vorx::IProperties& values = *message.values;
    for (int32_t i = 0; i < values.GetCount(); ++i) {
        const auto name = Ref<vorx::IString>::adopt(values.GetNameAt(i));
        std::string line = name->GetText() + std::string("=");
        const int32_t type = values.GetTypeAt(i);
        // Texts are stored as objects and printed bare, while other values get their kind
        // appended, such as "LASTERROR=5 (kind 1)". A wrong kind thus fails the comparison even if
        // the number is right. "?" marks an object that is not a string.
        if (type == vorx::kPropertyInterface) {
            vorx::IInterface* object = nullptr;
            values.GetInterface(name.get(), &object);
            const auto text = vorx::query<vorx::IString>(object, vorx::kIdString);
            line += text ? utf8(text->GetWideText()) : "?";
            // GetInterface handed out a reference of its own, which has to be given back by hand
            // because object is a raw pointer.
            if (object) {
                object->Release();
            }
        } else {
            line += std::to_string(static_cast<int32_t>(values.GetValueAt(i))) + " (kind " +
                    std::to_string(type) + ")";
        }
        lines.push_back(line);
    }
    // Sorting makes the result independent of the order in which properties were set. It goes by
    // bytes, capitals before small letters, so the expected lists must have FILENAME, then
    // PartyID, then the lines starting with "bckprj" or "zubarc".
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(EngineTexts, ErrorPropertySetsReachTheMessageSink) {
    using Lines = std::vector<std::string>;
    // Each block takes a fresh sink, since reported() expects exactly one message in it.
    const auto sink = [] { return Ref<vorx::CMessageSink>::adopt(vorx::CMessageSink::create()); };
    {
        const auto target = sink();
        fillErrorPropertiesZubarc(target.get(),
                                  zubarc::CError(zubarc::kOpenFailed, "kann nicht öffnen"),
                                  u"/backup/Übersicht.zub");
        EXPECT_EQ(reported(*target),
                  (Lines{"FILENAME=/backup/Übersicht.zub", "PartyID=zubarc::CError",
                         "zubarc::CError::ErrorCode=6 (kind 2)",
                         "zubarc::CError::Message=kann nicht öffnen"}));
    }
    {
        const auto target = sink();
        // For archive errors an empty file name leaves FILENAME out altogether.
        fillErrorPropertiesZubarc(target.get(), zubarc::CError(zubarc::kCorrupt, "bad"), u"");
        EXPECT_EQ(reported(*target),
                  (Lines{"PartyID=zubarc::CError", "zubarc::CError::ErrorCode=5 (kind 2)",
                         "zubarc::CError::Message=bad"}));
    }
    {
        const auto target = sink();
        const bckprj::CFilesystemObjectException error(
            bckprj::createUri("file:///home/u/Fotos 2020/ß.jpg").get(), bckprj::kAccessDenied);
        fillErrorPropertiesBckprj(target.get(), error);
        EXPECT_EQ(reported(*target),
                  (Lines{"FILENAME=/home/u/Fotos 2020/ß.jpg",
                         "PartyID=bckprj::CFilesystemObjectException",
                         "bckprj::CFilesystemObjectException::Message=" + error.getMessage(),
                         "bckprj::CFilesystemObjectException::Reason=2 (kind 2)"}));
    }
    {
        const auto target = sink();
        // Without a URI there is no FILENAME line, so three remain. PartyID is then the first, as
        // its capital P sorts before "bckprj".
        const bckprj::CFilesystemObjectException error(nullptr, bckprj::kObjectNotFound);
        fillErrorPropertiesBckprj(target.get(), error);
        const Lines lines = reported(*target);
        EXPECT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines.front().rfind("PartyID=", 0), 0u);
    }
    {
        const auto target = sink();
        fillErrorPropertiesWin32(target.get(), 5, nullptr);
        EXPECT_EQ(reported(*target), (Lines{"LASTERROR=5 (kind 1)", "PartyID=Win32Error"}));
    }
    {
        const auto target = sink();
        // Here null and empty differ: the null name above leaves FILENAME out, while an empty one
        // is written as "FILENAME=".
        fillErrorPropertiesWin32(target.get(), 2, u"");
        EXPECT_EQ(reported(*target),
                  (Lines{"FILENAME=", "LASTERROR=2 (kind 1)", "PartyID=Win32Error"}));
    }
    // The feedback's message texts read the values by the same names and kinds.
    {
        const auto target = sink();
        fillErrorPropertiesZubarc(target.get(), zubarc::CError(zubarc::kWrongPart, "part"),
                                  u"/b/x.zub");
        // The raw pointer is good only as long as the sink keeps its message, which is until
        // target ends with this block.
        vorx::IProperties* values = target->messages().front().values.get();
        EXPECT_EQ(readPartyIdProperty(values), u"zubarc::CError");
        EXPECT_EQ(readArchiveErrorCodeProperty(values), zubarc::kWrongPart);
        EXPECT_EQ(readFileNameProperty(values), u"/b/x.zub");
    }
    {
        const auto target = sink();
        const bckprj::CFilesystemObjectException error(bckprj::createUri("file:///a").get(),
                                                       bckprj::kObjectNotFound);
        fillErrorPropertiesBckprj(target.get(), error);
        vorx::IProperties* values = target->messages().front().values.get();
        EXPECT_EQ(readFilesystemObjectReasonProperty(values), bckprj::kObjectNotFound);
        EXPECT_EQ(readFileNameProperty(values), u"/a");
    }
    {
        const auto target = sink();
        fillErrorPropertiesWin32(target.get(), 32, u"/c/locked.iso");
        vorx::IProperties* values = target->messages().front().values.get();
        EXPECT_EQ(readPartyIdProperty(values), u"Win32Error");
        EXPECT_EQ(readLastErrorProperty(values), 32u);
    }
    // No target: nothing to post to, nothing raised.
    fillErrorPropertiesWin32(nullptr, 1, nullptr);
}

}  // namespace
