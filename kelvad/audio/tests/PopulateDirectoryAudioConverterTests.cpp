// The converting populator over a project volume that reads through the converting creator:
// audio files become converted nodes, other files stay as they are, a file whose stream cannot
// be set up is left out, and re-adding finds the earlier node by its source's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kelvad/audio/AudioConverterReadStreamCreator.h"
#include "kelvad/audio/PopulateDirectoryAudioConverter.h"
#include "kelvad/audio/tests/ConversionTestSupport.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vorx/EntryPoints.h"
#include "vorx/Project.h"

using namespace convtest;

namespace {

// Confirms every replacement and counts them.
class ReplacingFeedback final : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                                             vorx::kIdPopulateDirectoryFeedback> {
public:
    void OnPopulateStart() override {}
    void OnPopulateEnd() override {}
    bool OnFolder(vorx::IDirectory*) override { return true; }
    bool ConfirmReplace(vorx::INode*, vorx::INode*) override {
        ++replaced;
        return true;
    }
    bool IsCancelled() override { return false; }
    bool IsFilteredOut(vorx::IString*) override { return false; }
    int replaced = 0;
};

// Narrows each UTF-16 unit to one char, which is right only for ASCII names like the ones used
// here. A null text gives an empty string.
std::string utf8(vorx::IString* text) {
    const std::u16string wide = text ? text->GetWideText() : u"";
    return std::string(wide.begin(), wide.end());
}

// The bed and the settings stand before the creator and the populator because both constructors
// take them: members are built in this order and destroyed in reverse.
class ConvertingPopulatorTest : public ::testing::Test {
protected:
    ConversionBed bed;
    TempFolder folder;
    TestSettings settings;
    Ref<CAudioConverterReadStreamCreator> creator = Ref<CAudioConverterReadStreamCreator>::adopt(
        new CAudioConverterReadStreamCreator(bed.services, settings));
    Ref<CV2PVolume> volume;
    Ref<vorx::IDirectory> root;
    Ref<CPopulateDirectoryAudioConverter> populator = Ref<CPopulateDirectoryAudioConverter>::adopt(
        new CPopulateDirectoryAudioConverter(bed.services, settings));
    Ref<ReplacingFeedback> feedback = Ref<ReplacingFeedback>::adopt(new ReplacingFeedback);

    void SetUp() override {
        // The manager is set for the whole process but belongs to this test's bed, so TearDown
        // takes it back before the bed goes.
        VORX_Project_SetManager(bed.manager.get());
        volumes::resolveEngineEntries(vorx::exportedNames());
        vorx::IInterface* raw = nullptr;
        ASSERT_TRUE(volumes::engineEntries().createDataProject(vorx::kIdDataProject, &raw));
        const auto project = Ref<vorx::IInterface>::adopt(raw);
        // The volume gets the converting creator, so what it reports for a node is the converted
        // size and data: the 22 bytes written for song.flac below are listed as 3000.
        volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(creator.get()));
        const auto layer =
            vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
        ASSERT_TRUE(layer->SetProject(project.get()));
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        ASSERT_TRUE(root);
        // Only song.flac gets a duration in the bed; damaged.flac, which a later test adds, has
        // none.
        bed.seconds[u"song.flac"] = 5.0;
        folder.file("song.flac", "flac bytes of the song");
        folder.file("notes.txt", "twelve bytes");
    }

    void TearDown() override { VORX_Project_SetManager(nullptr); }

    // Adds everything in the temporary folder to the root and passes on Populate's answer, which
    // is false as soon as one file is left out, even if the others were added.
    bool populate() {
        const std::string source = folder.path.string() + "/*";
        const auto text = Ref<vorx::IString>::adopt(vorx::makeNarrowText(source.c_str(), -1));
        return populator->Populate(text.get(), root.get(), 0, feedback.get(), nullptr, false);
    }

    // "name size" of the root's children, sorted.
    std::vector<std::string> listing() {
        std::vector<std::string> lines;
        const auto all = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll));
        while (all && all->HasMore()) {
            const auto node =
                Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
            // The temporary Ref lives to the end of the whole expression, so the name is still
            // held while utf8 reads it.
            lines.push_back(utf8(Ref<vorx::IString>::adopt(node->GetName()).get()) + " " +
                            std::to_string(node->GetSize()));
        }
        // Sorting frees the expectations from the order in which the files were found and added.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // What the project writes for the root's child of that name.
    std::vector<uint8_t> dataOf(const std::string& name) {
        // Takes the first file of that name and reads it through the project's data node, not from
        // the source on disk. A missing name and a stream that doesn't open both give an empty
        // result.
        const auto all = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
        while (all && all->HasMore()) {
            const auto node =
                Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
            if (utf8(Ref<vorx::IString>::adopt(node->GetName()).get()) != name) {
                continue;
            }
            const auto own = vorx::query<IP2VNode>(node.get(), kIdP2VNode);
            const auto data = Ref<vorx::IDataNode>::adopt(own->GetDataNode());
            const auto stream = Ref<vorx::IReadStream>::adopt(data->OpenReadStream());
            return stream ? readAll(*stream) : std::vector<uint8_t>();
        }
        return {};
    }
};

TEST_F(ConvertingPopulatorTest, AudioFilesAreAddedConvertedAndOtherFilesAsTheyAre) {
    EXPECT_TRUE(populate());
    EXPECT_EQ(listing(), (std::vector<std::string>{"notes.txt 12", "song.mp3 3000"}));
    // Equal bytes, not just an equal size, show that the project would write the converter's
    // output.
    EXPECT_EQ(dataOf("song.mp3"), bed.converted);
    const auto text = dataOf("notes.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), "twelve bytes");
    EXPECT_TRUE(settings.problems.empty());
    // The populate feedback reaches the converter.
    ASSERT_FALSE(bed.calls.empty());
    EXPECT_EQ(bed.calls.front().feedback, static_cast<vorx::IInterface*>(feedback.get()));
}

TEST_F(ConvertingPopulatorTest, AFileWhoseStreamCannotBeSetUpIsLeftOutAndReportedOnce) {
    folder.file("damaged.flac", "no media information");
    // One bad file makes the answer false, yet the two good ones are still listed below.
    EXPECT_FALSE(populate());
    EXPECT_EQ(listing(), (std::vector<std::string>{"notes.txt 12", "song.mp3 3000"}));
    // Comparing the whole list proves that there was one report only, with the full path of the
    // source.
    EXPECT_EQ(settings.problems, (std::vector<std::pair<std::u16string, int32_t>>{
                                     {u16((folder.path / "damaged.flac").string()), 2}}));
}

TEST_F(ConvertingPopulatorTest, ReAddingReplacesTheNodeOfTheSameSourceUnderItsNewName) {
    EXPECT_TRUE(populate());
    // Another output kind renames the converted file: the source's name still finds it.
    settings.fileType = vorx::kMultiFormatWma;
    // On this second run notes.txt meets its own name, while song.flac has to be matched to the
    // node now called song.mp3. Without that match the root would end up with both song.mp3 and
    // song.wma.
    EXPECT_TRUE(populate());
    EXPECT_EQ(listing(), (std::vector<std::string>{"notes.txt 12", "song.wma 3000"}));
    // One replacement for each of the two files, both from the second run, since the first found
    // an empty root.
    EXPECT_EQ(feedback->replaced, 2);
    // A file that was not converted answers its own name as its source's name. The check takes the
    // first file enumerated, so it counts on notes.txt coming before song.wma.
    EXPECT_EQ(sourceNameOf(Ref<vorx::INode>::adopt(
                               static_cast<vorx::INode*>(
                                   Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles))
                                       ->Next(vorx::kIdNode)))
                               .get())
                  ->GetWideText(),
              std::u16string(u"notes.txt"));
}

}  // namespace
