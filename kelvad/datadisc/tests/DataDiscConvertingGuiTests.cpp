// The MP3/WMA disc's page of converted audio adds through the program's converting populator,
// and the program's converting creator makes a volume that names only converted files anew.
#include <algorithm>
#include <fstream>

#include "kelvad/audio/PopulateDirectoryAudioConverter.h"
#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vorx/Objects.h"

namespace pagetest {
namespace {

// Half a second of CD-format silence as a WAV file.
void writeSilence(const stdfs::path& path) {
    // Dividing 44100 by 2 gives 22050 samples, which at 44100 per second last half a second.
    cdaudiowav::write(path, cdaudiowav::silence(44100 / 2));
}

class DataDiscConverting : public ::testing::Test, public CDataDiscFlow {
protected:
    // The window holds a plain pointer to the page that m_page owns. Derived members are destroyed
    // before the base class's, so the pages are cleared here, while the page still exists.
    void TearDown() override { window->ClearPages(); }
    std::unique_ptr<IMainPage> m_page;
};

TEST_F(DataDiscConverting, ThePageOfConvertedAudioAddsThroughTheConvertingPopulator) {
    ASSERT_NE(startDataDisc(), nullptr);
    // The text in broken.wav is no WAV data despite the extension, so decoding it has to fail.
    const stdfs::path src = source({{"broken.wav", "no audio in here"}});
    writeSilence(src / "tone.wav");
    SPageArgs args;
    args.values = {0, 1, 0x48};
    m_page = app->GetPageFactories().makePage("CAddFilesPage", *app, args);
    auto* const page = dynamic_cast<CAddFilesAndDirsDlg*>(m_page.get());
    ASSERT_NE(page, nullptr);
    window->ShowPage(window->AddPage(page), true);
    vanto::gui::win32::testing::yieldToEvents();

    // The program's one converting populator, made on first use.
    vorx::IPopulateDirectory* const populator = app->GetAudioConverterPopulator();
    ASSERT_NE(dynamic_cast<CPopulateDirectoryAudioConverter*>(populator), nullptr);
    EXPECT_EQ(app->GetAudioConverterPopulator(), populator);

    addByDialog(*page, {{src / "tone.wav", src / "broken.wav"}});
    // The audio file that cannot be decoded stays out and is named; the other is added.
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"tone.wav"}));
    // The message is matched by the full source path, so a report about another file does not
    // satisfy it.
    EXPECT_TRUE(shownMessage((src / "broken.wav").string())) << allMessages();
}

TEST_F(DataDiscConverting, TheConvertingVolumeGivesOnlyConvertedFilesTheOutputExtension) {
    ASSERT_NE(startDataDisc(), nullptr);
    const stdfs::path src = source({{"notes.txt", "twelve bytes"}});
    writeSilence(src / "tone.wav");
    // These settings belong to the application, so the format is set before the creator is made,
    // and the problem list is emptied so that the count at the end covers this run only.
    vorx::IMultiFormatSettings& settings = app->GetMultiFormatSettings();
    settings.SetFileType(vorx::kMultiFormatMp3);
    settings.ClearProblemFiles();

    const auto creator = app->CreateAudioConverterStreamCreator();
    ASSERT_TRUE(creator);
    const auto volume = vorx::Ref<CV2PVolume>::adopt(CreateProjectVolume(creator.get()));
    vorx::IInterface* raw = nullptr;
    // The entry is tested before it is called, so a null one fails the assertion instead of
    // crashing.
    ASSERT_TRUE(app->GetEngine().Entries().Project_CreateDataProject &&
                app->GetEngine().Entries().Project_CreateDataProject(vorx::kIdDataProject, &raw));
    const auto project = vorx::Ref<vorx::IInterface>::adopt(raw);
    const auto layer =
        vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
    // The volume gets its project before Populate fills its root directory.
    ASSERT_TRUE(layer && layer->SetProject(project.get()));
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    // The mask matches both source files, the text and the audio, in one call.
    const std::string mask = src.string() + "/*";
    const auto text = vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(mask.c_str(), -1));
    EXPECT_TRUE(app->GetAudioConverterPopulator()->Populate(text.get(), root.get(), 0, nullptr,
                                                            nullptr, false));

    std::vector<std::string> names;
    const auto all = vorx::Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
    // If there is no enumerator, the loop is skipped and the empty list fails the comparison
    // below.
    while (all && all->HasMore()) {
        const auto file =
            vorx::Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(all->Next(vorx::kIdFile)));
        const auto name = vorx::Ref<vorx::IString>::adopt(file->GetName());
        // A file of size zero gets a suffix, so a conversion without output would appear as
        // "tone.mp3 (empty)" and fail the name comparison.
        names.push_back(std::string(name->GetText()) + (file->GetSize() > 0 ? "" : " (empty)"));
        // "twelve bytes" is 12 characters long, so the same size here shows that the text file was
        // not converted.
        if (names.back() == "notes.txt") {
            EXPECT_EQ(file->GetSize(), 12u);
        }
    }
    // Sorting keeps the result independent of the order of enumeration.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "tone.mp3"}));
    // Passing a file through unconverted does not count as a problem.
    EXPECT_EQ(settings.GetProblemFileCount(), 0);
}

}  // namespace
}  // namespace pagetest
