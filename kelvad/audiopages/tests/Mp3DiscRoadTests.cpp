// The MP3/WMA disc as a user makes it, by clicks from the start page: the output format chosen
// on the settings page (192 kbit/s, automatic normalisation), a FLAC, an Ogg Vorbis and a 48 kHz
// WAV file and a text file added on the compilation page, the conversion page (Cancel clicked
// once and answered No, then through), the options and image options pages and the write page
// of an ISO file. The outside tools read what the image holds: the converted names and the text
// file as it was, each converted file sound (mp3val, ffprobe's codec), as long as its source,
// with its tags and at the normaliser's level. A damaged FLAC fails the run and the failure
// names the file.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kelvad/audiopages/AudioPages.h"
#include "kelvad/audiopages/tests/Mp3DiscRoadSupport.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "vorx/engine/EngineManager.h"

namespace mp3roadtest {
namespace {

// The controls of the output-format settings page.
constexpr int kOutputFormat = 1345;
constexpr int kBitrate = 1352;
constexpr int kNormalize = 1030;
constexpr int kAutomatic = 1033;

// The question of Cancel on the conversion page.
const std::string kCancelQuestion = "Go back to the main menu?";

struct SFormat {
    std::string name;       // as the output-format list names it
    std::string extension;  // of the converted files
    std::string codec;      // ffprobe's name of the codec
    std::string shots;      // the beginning of the road's pictures
};
const SFormat kMp3{"MP3", ".mp3", "mp3", "mp3disc-road"};
const SFormat kWma{"WMA", ".wma", "wmav2", "mp3disc-road-wma"};

class Mp3DiscRoad : public ::testing::Test, public roadtest::CRoadFlow {
protected:
    Mp3DiscRoad() {
        InstallAudioPages(*app);
        m_shotPrefix = kMp3.shots;
    }

    // Clicks the start page's "MP3 or WMA disc" entry; the output-format settings page once it
    // shows, or null.
    CMainPage* startMultiformat() {
        if (!clickStartEntry("Music", "Create MP3 or WMA Disc")) {
            return nullptr;
        }
        waitUpTo(5000, [&] { return app->GetProjectType() == 31 && isShown(kOutputFormat); });
        if (app->GetProjectType() != 31) {
            ADD_FAILURE() << "project type " << app->GetProjectType() << " instead of 31";
            return nullptr;
        }
        if (!isShown(kOutputFormat)) {
            ADD_FAILURE() << "no output-format settings page: " << allMessages();
            return nullptr;
        }
        return window->GetCurrentMainPage();
    }

    // Chooses the first entry of the current page's list of the id whose text holds the part,
    // as the user does; false when the list has none.
    bool chooseListEntry(int id, const std::string& part) {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list = page ? dynamic_cast<wxControlWithItems*>(page->FindWindow(id)) : nullptr;
        if (!list) {
            ADD_FAILURE() << "no list " << id;
            return false;
        }
        for (unsigned int i = 0; i < list->GetCount(); ++i) {
            if (list->GetString(i).utf8_string().find(part) == std::string::npos) {
                continue;
            }
            if (list->GetSelection() != static_cast<int>(i)) {
                list->SetSelection(static_cast<int>(i));
                wxCommandEvent event(
                    dynamic_cast<wxComboBox*>(list) ? wxEVT_COMBOBOX : wxEVT_CHOICE, id);
                event.SetEventObject(list);
                event.SetInt(static_cast<int>(i));
                list->GetEventHandler()->ProcessEvent(event);
                vanto::gui::win32::testing::yieldToEvents();
            }
            return true;
        }
        std::string entries;
        for (unsigned int i = 0; i < list->GetCount(); ++i) {
            entries += "[" + list->GetString(i).utf8_string() + "]";
        }
        ADD_FAILURE() << "list " << id << " has no entry with " << part << ": " << entries;
        return false;
    }
    bool setBox(int id, bool on) {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const box = page ? dynamic_cast<wxCheckBox*>(page->FindWindow(id)) : nullptr;
        if (!box || !box->IsEnabled()) {
            ADD_FAILURE() << "no enabled check box " << id;
            return false;
        }
        if (box->GetValue() != on) {
            check(*box, on);
        }
        return box->GetValue() == on;
    }

    // The settings of every road: the format, 192 kbit/s, automatic normalisation; then Next
    // to the compilation page.
    CAddFilesAndDirsDlg* chooseSettings(const SFormat& format) {
        if (!startMultiformat()) {
            return nullptr;
        }
        EXPECT_TRUE(chooseListEntry(kOutputFormat, format.name));
        EXPECT_TRUE(chooseListEntry(kBitrate, "192"));
        EXPECT_TRUE(setBox(kNormalize, true));
        EXPECT_TRUE(setBox(kAutomatic, true));
        shoot(format.shots + "-settings");
        auto* const compilation = nextUntil<CAddFilesAndDirsDlg>(1);
        if (!compilation) {
            ADD_FAILURE() << "no compilation page after the settings: " << allMessages();
        }
        return compilation;
    }

    // Whether the conversion page runs: its Back button is Cancel.
    bool converting() const { return caption(wizard::kBack) == "Cancel"; }
    // The page after the conversion: the options page or the image options page.
    bool pastConversion() const {
        return current<CInsertAndOptionsPage>() != nullptr ||
               current<CDumpImageOptionsPage>() != nullptr;
    }

    // Next on the compilation page starts the conversion; Cancel is clicked at once (the
    // worker runs from the page's activation on) and the question answered No; the conversion
    // goes on to the options page.
    bool convertWithCancelAnsweredNo(const SFormat& format) {
        app->answers.insert(app->answers.begin(), {kCancelQuestion, CKelvadApp::kIdNo});
        wxWindow* const nextButton = button(wizard::kNext);
        if (!nextButton || !nextButton->IsEnabled()) {
            ADD_FAILURE() << "Next cannot be clicked on the compilation page";
            return false;
        }
        insertpagestest::click(*nextButton);
        if (!converting()) {
            waitUpTo(5000, [&] { return converting() || pastConversion(); });
        }
        if (!converting()) {
            ADD_FAILURE() << "the conversion page ended before Cancel could be clicked: "
                          << allMessages();
            return pastConversion();
        }
        const std::size_t asked = app->shown.size();
        EXPECT_TRUE(click(wizard::kBack));
        EXPECT_GE(waitForMessage(kCancelQuestion, 2000, asked), 0) << allMessages();
        // A few seconds of sound convert within the events a picture runs: the converting
        // page's picture is its own test's, whose conversion the test holds.
        waitUpTo(60000, [&] { return pastConversion(); });
        EXPECT_EQ(app->GetProjectType(), 31) << "No keeps the project";
        return pastConversion();
    }

    // The whole road of the format and what the image holds.
    void road(const SFormat& format) {
        m_shotPrefix = format.shots;
        const SSources sources = makeSources(folder / "src", format.extension);
        ASSERT_EQ(sources.tracks.size(), 3u);
        CAddFilesAndDirsDlg* const page = chooseSettings(format);
        ASSERT_NE(page, nullptr) << allMessages();
        ASSERT_TRUE(addAll(*page, {{sources.tracks[0].source, sources.tracks[1].source},
                                   {sources.tracks[2].source, sources.text}}));
        EXPECT_EQ(page->GetEntries().size(), 4u);
        shoot(format.shots + "-compiled");
        ASSERT_TRUE(convertWithCancelAnsweredNo(format)) << allMessages();
        const stdfs::path image = folder / "out" / "road.iso";
        ASSERT_NE(writeIsoFileFromOptions(image), nullptr) << allMessages();
        ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
        shoot(format.shots + "-written");

        std::set<std::string> names = {"notes.txt"};
        for (const STrack& track : sources.tracks) {
            names.insert(track.discName);
        }
        EXPECT_EQ(roadtest::isoinfoTree(image), names);
        const stdfs::path read = folder / "read";
        ASSERT_TRUE(extractFromIso(image, "notes.txt", read / "notes.txt"));
        EXPECT_TRUE(statusflowtest::sameFile(read / "notes.txt", sources.text));
        for (const STrack& track : sources.tracks) {
            const stdfs::path converted = read / track.discName;
            ASSERT_TRUE(extractFromIso(image, track.discName, converted));
            EXPECT_EQ(probe(converted, "stream=codec_name"), format.codec) << track.discName;
            if (format.codec == "mp3") {
                EXPECT_TRUE(passesMp3val(converted)) << track.discName;
            }
            expectConvertedTrack(converted, track);
        }
    }
};

TEST_F(Mp3DiscRoad, Mp3DiscToAnIsoFile) {
    road(kMp3);
}

TEST_F(Mp3DiscRoad, WmaDiscToAnIsoFile) {
    road(kWma);
}

// A FLAC file whose frames are garbage, beside a sound one: the run does not end in an image
// claimed written, and what the user is told names the damaged file, wherever the pieces find
// it out: when it is added, on the conversion page, or in the write's message.
TEST_F(Mp3DiscRoad, ADamagedFlacFailsTheRunNamingTheFile) {
    const SSources sources = makeSources(folder / "src", kMp3.extension);
    ASSERT_FALSE(sources.tracks.empty());
    const stdfs::path damaged = makeDamagedFlac(folder / "src");
    ASSERT_FALSE(damaged.empty());
    const std::string name = damaged.filename().string();
    const std::string stem = damaged.stem().string();
    CAddFilesAndDirsDlg* const page = chooseSettings(kMp3);
    ASSERT_NE(page, nullptr) << allMessages();
    const std::size_t start = app->shown.size();
    const auto messageNames = [&] { return waitForMessage(stem, 0, start) >= 0; };
    const auto pageNames = [&] {
        CMainPage* const shown = window->GetCurrentMainPage();
        return shown && pagetest::showsText(*shown, stem);
    };
    const auto failedHere = [&] {
        CMainPage* const shown = window->GetCurrentMainPage();
        return shown && pagetest::showsText(*shown, "Converting error.");
    };
    addAll(*page, {{damaged, sources.tracks[0].source}});
    std::string where;
    if (messageNames() || pageNames()) {
        where = "adding";
        // Refused when added: the compilation holds the sound file alone.
        EXPECT_EQ(page->GetEntries().size(), 1u);
    } else {
        ASSERT_TRUE(next());
        waitUpTo(60000, [&] { return failedHere() || pastConversion(); });
        if (failedHere()) {
            where = "conversion page";
            EXPECT_TRUE(pageNames() || messageNames())
                << "the conversion page does not name " << name << ": " << allMessages();
        } else {
            ASSERT_TRUE(pastConversion())
                << "the conversion neither failed nor ended: " << allMessages();
            ASSERT_NE(writeIsoFileFromOptions(folder / "out" / "damaged.iso"), nullptr)
                << allMessages();
            where = "write";
            EXPECT_GE(outcome(stem, 60000), 0)
                << "the run went on past the conversion and nothing names " << name << ": "
                << allMessages();
        }
    }
    shoot(kMp3.shots + "-failed");
    RecordProperty("damagedFileFoundOut", where);
    const int told = waitForMessage(stem, 0, start);
    RecordProperty("damagedFileMessage", told >= 0 ? app->shown[told] : std::string());
    EXPECT_FALSE(shownMessage("saved successfully")) << allMessages();
}

// A FLAC file that was sound when it was added and is damaged before the conversion: the
// conversion page fails, stays, and names the file.
TEST_F(Mp3DiscRoad, AFlacDamagedAfterAddingFailsTheConversionNamingTheFile) {
    const SSources sources = makeSources(folder / "src", kMp3.extension);
    ASSERT_FALSE(sources.tracks.empty());
    const stdfs::path damaged = makeDamagedFlac(folder / "bad");
    ASSERT_FALSE(damaged.empty());
    CAddFilesAndDirsDlg* const page = chooseSettings(kMp3);
    ASSERT_NE(page, nullptr) << allMessages();
    const STrack& flac = sources.tracks[0];
    ASSERT_TRUE(addAll(*page, {{flac.source, sources.tracks[1].source}}));
    ASSERT_EQ(page->GetEntries().size(), 2u);
    stdfs::copy_file(damaged, flac.source, stdfs::copy_options::overwrite_existing);
    const std::string stem = flac.source.stem().string();
    const std::size_t start = app->shown.size();
    ASSERT_TRUE(next());
    const auto failedHere = [&] {
        CMainPage* const shown = window->GetCurrentMainPage();
        return shown && pagetest::showsText(*shown, "Converting error.");
    };
    EXPECT_TRUE(waitUpTo(60000, [&] { return failedHere() || pastConversion(); }));
    EXPECT_TRUE(failedHere()) << "the conversion went on: " << allMessages();
    EXPECT_FALSE(pastConversion());
    CMainPage* const shown = window->GetCurrentMainPage();
    EXPECT_TRUE((shown && pagetest::showsText(*shown, stem)) || waitForMessage(stem, 0, start) >= 0)
        << "the failure does not name " << stem << ": " << allMessages();
    shoot(kMp3.shots + "-conversion-failed");
}

// A machine without recorders: the MP3 disc is written into an image file, as a data disc is,
// without a word of the missing recorder.
class Mp3DiscRoadWithoutRecorder : public Mp3DiscRoad {
protected:
    void SetUp() override {
        auto* const engine =
            dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
        ASSERT_NE(engine, nullptr);
        m_noDrives = std::make_unique<roadtest::SNoDrives>();
        engine->rescanDrives();
        ASSERT_EQ(engine->GetRecorderCount(), 0);
    }
    std::unique_ptr<roadtest::SNoDrives> m_noDrives;
};

TEST_F(Mp3DiscRoadWithoutRecorder, EndsInAnImageFile) {
    const SFormat format{"MP3", ".mp3", "mp3", "mp3disc-norecorder"};
    const SSources sources = makeSources(folder / "src", format.extension);
    ASSERT_FALSE(sources.tracks.empty());
    CAddFilesAndDirsDlg* const page = chooseSettings(format);
    ASSERT_NE(page, nullptr) << allMessages();
    EXPECT_FALSE(shownMessage("No compatible")) << allMessages();
    ASSERT_TRUE(addAll(*page, {{sources.tracks[0].source}}));
    ASSERT_TRUE(next());
    ASSERT_TRUE(waitUpTo(60000, [&] { return pastConversion(); })) << allMessages();
    // The target is an image file: the options page passes itself on to the image options.
    auto* const imageOptions = nextUntil<CDumpImageOptionsPage>(2);
    ASSERT_NE(imageOptions, nullptr) << allMessages();
    shoot("mp3disc-image-target");
    const stdfs::path image = folder / "out" / "norecorder.iso";
    ASSERT_NE(writeIsoFileFromOptions(image), nullptr) << allMessages();
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    EXPECT_EQ(roadtest::isoinfoTree(image), std::set<std::string>{sources.tracks[0].discName});
    EXPECT_FALSE(shownMessage("No compatible")) << allMessages();
}

}  // namespace
}  // namespace mp3roadtest
