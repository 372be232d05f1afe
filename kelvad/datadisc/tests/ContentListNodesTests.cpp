/*
 * Checks what a compilation's nodes tell about their source: the path and name they were added
 * from, and the playing time. Each test builds a Compilation, which fills a new volume from a
 * temporary folder, then walks from the root to Music and on to song.mp3. Playing times go through
 * a reader supplied by the test, so it can count how often a source is read.
 */
#include <gtest/gtest.h>

#include "kelvad/datadisc/ContentListNodes.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/taskpages/NodeStateManager.h"

namespace {

using datadisctest::ProjectEngine;
using datadisctest::TempFolder;
using vorx::Ref;

// Returns the first child with exactly this name. A null enumeration and a missing name both give
// an empty Ref, so the caller can't tell them apart.
Ref<vorx::INode> childNamed(vorx::IDirectory* folder, const std::u16string& name) {
    const auto children = Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        const auto child = Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdNode));
        auto node = vorx::query<vorx::INode>(child.get(), vorx::kIdNode);
        if (engineNodeName(node.get()).toStdU16String() == name) {
            return node;
        }
    }
    return {};
}

// Members are built in declaration order: volume needs engine, and root needs volume. They are
// destroyed in reverse, so the references go before the engine and the folder.
struct Compilation {
    TempFolder t;
    ProjectEngine engine;
    Ref<vorx::IVolume> volume = engine.newVolume();
    Ref<vorx::IDirectory> root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    Ref<CNodeStateManager> states;

    Compilation() {
        const auto made =
            makeProjectNodeStateManager(ProjectEngine::componentOf(volume.get()).get());
        states = Ref<CNodeStateManager>::share(static_cast<CNodeStateManager*>(made.get()));
        t.file("Music/song.mp3", "ID3");
        EXPECT_TRUE(engine.populate(t.path, root.get()));
    }
};

TEST(ContentListNodes, SourcesAndTheirNamesComeFromTheDataNode) {
    Compilation c;
    const auto music = childNamed(c.root.get(), u"Music");
    const auto folder = vorx::query<vorx::IDirectory>(music.get(), vorx::kIdDirectory);
    const auto song = childNamed(folder.get(), u"song.mp3");
    ASSERT_TRUE(song);
    EXPECT_EQ(vanto::String::copyOf(getNodeSourcePath(song.get(), u"").c_str()).toStdString(),
              "file://" + (c.t.path / "Music/song.mp3").string());
    song->SetName(voltest::text("renamed.mp3").get());
    EXPECT_EQ(vanto::String::copyOf(getNodeSourceName(song.get()).c_str()).toStdString(),
              "song.mp3")
        << "the name it was added under";
    EXPECT_EQ(getNodeSourcePath(nullptr, u""), u"");
}

TEST(ContentListNodes, PlayingTimesAreReadOnceAndKeptByTheNodeStateManager) {
    Compilation c;
    const auto music = childNamed(c.root.get(), u"Music");
    const auto folder = vorx::query<vorx::IDirectory>(music.get(), vorx::kIdDirectory);
    const auto song = childNamed(folder.get(), u"song.mp3");
    int reads = 0;
    std::u16string asked;
    const SourceDurationReader reader = [&](const std::u16string& source) {
        ++reads;
        asked = source;
        return 187.4;
    };
    EXPECT_DOUBLE_EQ(getNodePlayingTime(song.get(), c.states.get(), reader), 187.4);
    EXPECT_DOUBLE_EQ(getNodePlayingTime(song.get(), c.states.get(), reader), 187.4);
    // The second call was answered from the state manager, without the reader.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(asked, getNodeSourcePath(song.get(), u""));
    // A folder has no source to read; without a manager nothing is known.
    EXPECT_DOUBLE_EQ(getNodePlayingTime(music.get(), c.states.get(), reader), -1.0);
    // Still 1: the folder's -1.0 came without a call to the reader.
    EXPECT_EQ(reads, 1);
    // The manager holds 187.4 for this song by now, yet a null manager still gives -1.0.
    EXPECT_DOUBLE_EQ(getNodePlayingTime(song.get(), nullptr, reader), -1.0);
}

}  // namespace
