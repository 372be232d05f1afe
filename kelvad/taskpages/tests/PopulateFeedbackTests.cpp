#include "kelvad/taskpages/PopulateFeedback.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/panel.h>

#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/taskpages/tests/ConfirmTestSupport.h"
#include "legacy/fs/tests/ToolSupport.h"

using confirmtest::CQuestionAnswerer;
using confirmtest::FakeDirectory;
using confirmtest::fileNamed;
using confirmtest::folderNamed;
using confirmtest::SAnswer;
using vorx::Ref;

namespace {

std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// A feedback over the application with a virtual clock, an owner that counts the 1231
// messages it is sent and a sink that notes the replacements.
class PopulateFeedback : public ::testing::Test,
                         public confirmtest::CConfirmApp,
                         public INotifyOverwrite {
protected:
    void SetUp() override {
        owner = new wxPanel(main);
        owner->Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            sizeMessages += event.getMessage() == 1231 ? 1 : 0;
        });
        feedback = Ref<CPopulateDirectoryFeedback_Impl>::adopt(new CPopulateDirectoryFeedback_Impl(
            *app, owner, this, 2, 3, [this] { return now; }, [this] { ++dispatches; }));
    }
    void TearDown() override { feedback.reset(); }

    void OnNodeReplaced(vorx::INode* replaced, vorx::INode* replacing) override {
        replacements.emplace_back(replaced, replacing);
    }

    std::uint32_t now = 100'000;
    int dispatches = 0;
    int sizeMessages = 0;
    wxPanel* owner = nullptr;
    std::vector<std::pair<vorx::INode*, vorx::INode*>> replacements;
    Ref<CPopulateDirectoryFeedback_Impl> feedback;
};

}  // namespace

TEST_F(PopulateFeedback, LongPathsKeepTheirEnds) {
    const std::u16string forty(40, u'a');
    std::u16string fortyOne =
        u"0123456789abcdefgh" + std::u16string(5, u'x') + u"ijklmnopqr0123456789";
    ASSERT_EQ(fortyOne.size(), 43u);
    fortyOne.erase(20, 2);
    ASSERT_EQ(fortyOne.size(), 41u);
    struct Case {
        std::u16string path;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"", u""},
        {forty, forty},
        {fortyOne, fortyOne.substr(0, 18) + u"..." + fortyOne.substr(23)},
        {std::u16string(300, u'b') + u"/end/",
         std::u16string(18, u'b') + u"..." + std::u16string(13, u'b') + u"/end/"},
    };
    for (const Case& c : cases) {
        const std::u16string shown = CPopulateDirectoryFeedback_Impl::ShortenPath(c.path);
        EXPECT_EQ(utf8(shown), utf8(c.shown)) << c.path.size();
        EXPECT_EQ(shown.size(), c.path.size() > 40 ? 39u : c.path.size());
    }
    // Each folder from the root down, each followed by "/"; the root's empty name leads.
    const auto root = folderNamed("");
    const auto music = folderNamed("Music", root.get());
    const auto live = folderNamed("Live 1999", music.get());
    EXPECT_EQ(utf8(CPopulateDirectoryFeedback_Impl::FolderPathText(live.get())),
              "/Music/Live 1999/");
    EXPECT_EQ(utf8(CPopulateDirectoryFeedback_Impl::FolderPathText(nullptr)), "");
}

TEST_F(PopulateFeedback, TheFileTypeFilterKeepsOnlyTheListedTypes) {
    struct FilterCase {
        std::u16string text;
        std::vector<std::string> entries;
    };
    const FilterCase filters[] = {
        {u".mp3|.wav||Audio files", {".mp3", ".wav"}},
        {u".ogg||", {".ogg"}},
        {u".mp3|.wav|", {}},  // no "||": no filter
        {u"", {}},
        {u".mp3|.wav||.flac|x||", {".mp3", ".wav"}},  // what follows "||" is not read
    };
    for (const FilterCase& c : filters) {
        std::vector<std::string> parsed;
        for (const std::u16string& e :
             CPopulateDirectoryFeedback_Impl::ParseFileTypeFilter(c.text)) {
            parsed.push_back(utf8(e));
        }
        EXPECT_EQ(parsed, c.entries) << utf8(c.text);
    }

    struct SkipCase {
        const char* name;
        bool skippedWithout;
        bool skippedWith;
    };
    const SkipCase skips[] = {
        {"notes.txt", false, true},       {"Song.MP3", false, false}, {"take.wav", false, false},
        {"archive.wav.zip", false, true}, {"README", false, true},    {"mix.tar.wav", false, false},
        {".wav", false, false},
    };
    for (const SkipCase& c : skips) {
        EXPECT_EQ(feedback->IsFilteredOut(voltest::text(c.name).get()), c.skippedWithout) << c.name;
    }
    feedback->SetFileTypeFilter(voltest::text(".mp3|.wav||Audio files").get());
    for (const SkipCase& c : skips) {
        EXPECT_EQ(feedback->IsFilteredOut(voltest::text(c.name).get()), c.skippedWith) << c.name;
    }
    feedback->SetFileTypeFilter(std::u16string(u"no list"));
    EXPECT_TRUE(feedback->GetFileTypeFilter().empty());
    EXPECT_FALSE(feedback->IsFilteredOut(voltest::text("notes.txt").get()));
}

// The wait text changes at most every 500 ms, the first folder of a run at once; the owner is
// told after each change; pending events run at least every 50 ms of work in between.
TEST_F(PopulateFeedback, TheWaitTextIsThrottledAndEventsKeepRunning) {
    const auto root = folderNamed("DATA");
    const auto first = folderNamed("first", root.get());
    const auto second = folderNamed("second", root.get());
    const wxString prefix = "Please wait...\nadding files and folders to:\n";

    feedback->OnPopulateStart();
    feedback->OnFolder(first.get());
    EXPECT_EQ(feedback->GetRefreshCount(), 1);
    EXPECT_EQ(feedback->GetShownText(), prefix + "DATA/first/");
    EXPECT_EQ(sizeMessages, 1);

    struct Step {
        std::uint32_t at;  // ms after the first refresh
        bool folder;       // enter the second folder, else poll for a cancel
        int refreshes;
    };
    const Step steps[] = {{100, true, 1}, {300, false, 1}, {500, false, 1}, {501, false, 2}};
    const std::uint32_t start = now;
    for (const Step& s : steps) {
        now = start + s.at;
        if (s.folder) {
            feedback->OnFolder(second.get());
        } else {
            EXPECT_FALSE(feedback->IsCancelled());
        }
        EXPECT_EQ(feedback->GetRefreshCount(), s.refreshes) << s.at;
    }
    EXPECT_EQ(feedback->GetShownText(), prefix + "DATA/second/");
    EXPECT_EQ(sizeMessages, 2);

    // Between refreshes only the event dispatch runs, at most every 50 ms; files are asked
    // for one by one also where no folders are reported.
    const int before = dispatches;
    for (std::uint32_t t = 1; t <= 200; ++t) {
        now = start + 501 + t;
        feedback->IsFilteredOut(voltest::text("a.txt").get());
    }
    EXPECT_EQ(dispatches - before, 4);  // at 50, 100, 150 and 200 ms
    EXPECT_EQ(feedback->GetRefreshCount(), 2);

    // A new run shows its first folder at once again.
    now += 10;
    feedback->OnPopulateStart();
    feedback->OnFolder(first.get());
    EXPECT_EQ(feedback->GetRefreshCount(), 3);

    // Without a current folder the text is only the prefix and the owner is not told.
    const auto fresh =
        Ref<CPopulateDirectoryFeedback_Impl>::adopt(new CPopulateDirectoryFeedback_Impl(
            *app, owner, this, 2, 3, [this] { return now; }, [] {}));
    fresh->UpdateNow();
    EXPECT_EQ(fresh->GetShownText(), prefix);
    EXPECT_EQ(sizeMessages, 3);
    // A longer text of the owner's stays the prefix.
    fresh->SetWaitText("Please wait...\nthe data is currently being converted to:\n");
    now += 600;
    fresh->OnFolder(second.get());
    EXPECT_EQ(fresh->GetShownText(),
              "Please wait...\nthe data is currently being converted to:\nDATA/second/");
}

TEST_F(PopulateFeedback, FoldersThatReceiveFilesAreMarkedUpToTheRoot) {
    const auto root = folderNamed("");
    const auto music = folderNamed("Music", root.get());
    const auto live = folderNamed("Live", music.get());
    app->SetNodeState(root.get(), 1, 1);  // the root holds mark 1
    feedback->OnFolder(live.get());
    EXPECT_EQ(app->GetNodeState(live.get()), 2);
    EXPECT_EQ(app->GetNodeState(music.get()), 2);
    EXPECT_EQ(app->GetNodeState(root.get()), 3);
    app->ClearNodeStates();
}

// The replace question: asked unless answered for all, a yes told to the sink, a cancel ends
// the run.
TEST_F(PopulateFeedback, ReplaceQuestionsAndTheirAnswerForAll) {
    const auto root = folderNamed("");
    const auto existing = fileNamed("track.mp3", 4'000'000, 0);
    const auto candidate = fileNamed("track.mp3", 5'000'000, 0);
    struct Case {
        const char* what;
        bool askBefore;    // SetAskBeforeReplace before the two questions
        int presetAnswer;  // 0: none
        std::vector<SAnswer> answers;
        std::vector<bool> results;  // of two ConfirmReplace calls
        std::size_t asked;
        std::size_t sinkCalls;
        bool cancelled;
    };
    const Case cases[] = {
        {"answered no for all: no question, false", false, 7, {}, {false, false}, 0, 0, false},
        {"answered yes for all: the sink each time", false, 6, {}, {true, true}, 0, 2, false},
        {"yes with the box ticked: asked once", true, 0, {{6, true}}, {true, true}, 1, 2, false},
        {"no without the box: asked each time",
         true,
         0,
         {{7, false}, {7, false}},
         {false, false},
         2,
         0,
         false},
        {"cancel with the box ticked: the run ends, the box is not stored",
         true,
         0,
         {{2, true}, {6, false}},
         {false, true},
         2,
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feedback = Ref<CPopulateDirectoryFeedback_Impl>::adopt(new CPopulateDirectoryFeedback_Impl(
            *app, owner, this, 2, 3, [this] { return now; }, [] {}));
        replacements.clear();
        if (c.presetAnswer != 0) {
            feedback->SetReplaceAnswer(c.presetAnswer == 6);
        }
        feedback->SetAskBeforeReplace(c.askBefore);
        CQuestionAnswerer answerer(c.answers);
        std::vector<bool> results;
        results.push_back(feedback->ConfirmReplace(existing.get(), candidate.get()));
        if (c.answers.size() > 1 && c.answers[0].button == 2) {
            EXPECT_TRUE(feedback->IsCancelled());
            EXPECT_FALSE(feedback->GetReplaceDialog().GetApplyToAll());
        }
        results.push_back(feedback->ConfirmReplace(existing.get(), candidate.get()));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(answerer.asked(), c.asked);
        EXPECT_EQ(answerer.unexpected, 0);
        EXPECT_EQ(replacements.size(), c.sinkCalls);
        for (const auto& [replaced, replacing] : replacements) {
            EXPECT_EQ(replaced, existing.get());
            EXPECT_EQ(replacing, candidate.get());
        }
        EXPECT_EQ(feedback->IsCancelled(), c.cancelled);
        // The wait window is back after each question.
        ASSERT_NE(feedback->GetWait().GetDialog(), nullptr);
    }
}

TEST_F(PopulateFeedback, OwnersSetTheReplaceStateAndReadWhatWasSet) {
    struct Step {
        bool ask;
        int expectedAskResult;
        bool yes;
        int expectedYesResult;
    };
    // Asking is on and the answer unasked (1) at first.
    const Step steps[] = {
        {false, 1, true, 0}, {false, 0, false, 1}, {true, 0, true, 0}, {true, 1, true, 1}};
    for (const Step& s : steps) {
        EXPECT_EQ(feedback->SetAskBeforeReplace(s.ask), s.expectedAskResult);
        EXPECT_EQ(feedback->GetReplaceDialog().GetApplyToAll(), !s.ask);
        EXPECT_EQ(feedback->SetReplaceAnswer(s.yes), s.expectedYesResult);
        EXPECT_EQ(feedback->GetReplaceDialog().GetAnswer(), s.yes ? 6 : 7);
    }
}

// The main window is held off while a feedback lives and given back when it goes, also after
// the user cancelled the wait; a new run forgets the cancel.
TEST_F(PopulateFeedback, CancelAndTheMainWindow) {
    EXPECT_FALSE(main->IsEnabled());
    const auto root = folderNamed("DATA");
    feedback->OnPopulateStart();
    feedback->OnFolder(root.get());
    CPleaseWaitDlg* const wait = feedback->GetWait().GetDialog();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsShown());
    ASSERT_NE(wait->GetCancelButton(), nullptr);
    EXPECT_TRUE(wait->GetCancelButton()->IsShown());
    EXPECT_FALSE(feedback->IsCancelled());
    insertpagestest::click(*wait->GetCancelButton());
    EXPECT_TRUE(feedback->HasCancel());
    EXPECT_TRUE(feedback->QueryCancel());
    feedback->OnPopulateStart();
    EXPECT_FALSE(feedback->IsCancelled());
    insertpagestest::click(*wait->GetCancelButton());
    EXPECT_TRUE(feedback->IsCancelled());
    feedback.reset();
    EXPECT_TRUE(main->IsEnabled());
}

// With the program's populator: also where no progress is reported (a large selection reports
// only every n-th item), the events run at least every 50 ms of work, and the filter keeps
// what it lists.
TEST_F(PopulateFeedback, ThePopulatorsWalkKeepsTheEventsRunning) {
    tooltest::TempDir folder("feedbackwalk");
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + (i % 3 == 0 ? ".wav" : ".txt");
        tooltest::writeFile(folder.path / "album" / name, std::string("x"));
    }
    std::vector<std::uint32_t> dispatchedAt;
    std::uint32_t clock = 0;
    // Every look at the clock stands for 5 ms of work.
    const auto walkFeedback =
        Ref<CPopulateDirectoryFeedback_Impl>::adopt(new CPopulateDirectoryFeedback_Impl(
            *app, owner, this, 2, 3, [&clock] { return clock += 5; },
            [&] { dispatchedAt.push_back(clock); }));
    walkFeedback->SetFileTypeFilter(std::u16string(u".wav||Wave files"));
    const std::uint32_t made = clock;
    const auto populator = Ref<vorx::IPopulateDirectory>::adopt(
        createDirectoryPopulator(app->GetEngineManager().get()));
    ASSERT_TRUE(populator);
    const auto root = folderNamed("");
    const std::string source = (folder.path / "album").string() + "/*";
    ASSERT_TRUE(populator->Populate(voltest::text(source).get(), root.get(), 0, walkFeedback.get(),
                                    nullptr, false));
    EXPECT_EQ(root->children.size(), 100u);
    ASSERT_GE(dispatchedAt.size(), 25u);
    std::uint32_t previous = made;
    for (const std::uint32_t at : dispatchedAt) {
        EXPECT_LE(at - previous, 55u);
        previous = at;
    }
    EXPECT_LE(clock - previous, 55u);
}
