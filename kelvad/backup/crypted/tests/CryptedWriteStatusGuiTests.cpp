// The encrypted disc write page as the manager's callback: item errors reported on the thread
// that reads the archive are asked on the GUI thread through the error dialog with the
// feedback sink's last error, and the user's answer goes back to that thread.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/backup/crypted/CryptedWriteStatusDlg.h"
#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "wxutil/WxText.h"

namespace {

using pagetest::CDialogAnswer;

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

struct SSeen {
    std::string title;
    std::string file;
    std::string message;
    bool ignoreShown = false;
};

class CErrorQuestions : public simplepagestest::CPagesWindow {
public:
    CErrorQuestions() {
        // The page's window, without the run that showing the page starts.
        page = &Host(std::make_unique<CCryptedWriteStatusDlg>(*app), false);
        page->CreatePage(window);
        vanto::gui::win32::testing::yieldToEvents();
    }

    // The sink's last error, as the archive's item cursor reports it (engine message -88).
    void reportError(const std::vector<STestValue>& values) {
        app->GetFeedback()->OnMessage(0, 19, 0, -88, makeValues(values).get());
    }

    // Asks the items' errors on a worker thread, each dialog answered with the next result;
    // the answers the worker got.
    std::vector<int> askOnWorker(const std::vector<std::u16string>& items,
                                 const std::vector<int>& results) {
        CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
            seen.push_back({text(dialog.GetTitle()), text(dialog.GetFileNameText()->GetLabel()),
                            text(dialog.GetMessageText()->GetLabel()),
                            dialog.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown()});
            const std::size_t index = seen.size() - 1;
            dialog.EndModal(index < results.size() ? results[index]
                                                   : CBackupErrorDlg::kResultClosed);
        });
        std::vector<int> answers;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (const std::u16string& item : items) {
                reportError(
                    {{"PartyID", std::u16string(u"Win32Error")}, {"LASTERROR", int64_t{5}}});
                answers.push_back(page->OnItemError(item));
            }
            done = true;
        });
        const bool finished = simplepagestest::waitUpTo(30000, [&] { return done.load(); });
        if (!finished) {
            page->OnLeavePage(false);
        }
        worker.join();
        EXPECT_TRUE(finished);
        return answers;
    }

    CCryptedWriteStatusDlg* page = nullptr;
    std::vector<SSeen> seen;
};

TEST(CryptedWriteStatusQuestions, RetryIgnoreAndIgnoreAllGoBackToTheWorker) {
    CErrorQuestions flow;
    const std::vector<int> answers =
        flow.askOnWorker({u"file:///srv/docs/a.txt", u"/srv/docs/b.txt", u"/srv/docs/c.txt",
                          u"/srv/docs/d.txt", u"/srv/docs/e.txt"},
                         {CBackupErrorDlg::kResultRetry, CBackupErrorDlg::kResultIgnore,
                          CBackupErrorDlg::kResultIgnoreAll});
    // After Ignore All the later items are ignored without a dialog.
    EXPECT_EQ(answers, (std::vector<int>{1, 2, 2, 2, 2}));
    ASSERT_EQ(flow.seen.size(), 3u);
    EXPECT_EQ(flow.seen[0].title, "An error occurred while writing your data");
    EXPECT_EQ(flow.seen[0].file, "/srv/docs/a.txt");
    EXPECT_EQ(flow.seen[0].message,
              text(wxutil::toWxString(vanto::String(systemErrorText(5).c_str()))));
    EXPECT_TRUE(flow.seen[0].ignoreShown);
    EXPECT_EQ(flow.seen[2].file, "/srv/docs/c.txt");
    EXPECT_TRUE(flow.page->IsIgnoringAll());
    EXPECT_FALSE(flow.page->WasAborted());
}

TEST(CryptedWriteStatusQuestions, AbortAndTheCloseBoxAbortTheRun) {
    for (const int result : {CBackupErrorDlg::kResultAbort, CBackupErrorDlg::kResultClosed}) {
        CErrorQuestions flow;
        EXPECT_EQ(flow.askOnWorker({u"/srv/docs/a.txt"}, {result}), std::vector<int>{0}) << result;
        EXPECT_EQ(flow.seen.size(), 1u);
        EXPECT_TRUE(flow.page->WasAborted()) << result;
    }
}

TEST(CryptedWriteStatusQuestions, ARestoreErrorShowsTheSinksOwnText) {
    CErrorQuestions flow;
    flow.reportError({{"PartyID", std::u16string(u"CRestoreBackupManager")},
                      {"CRestoreBackupManager::ErrorCode", int64_t{3}}});
    const std::string own = text(
        wxutil::toWxString(vanto::String(flow.app->GetFeedback()->GetLastErrorText().c_str())));
    CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
        flow.seen.push_back({"", "", text(dialog.GetMessageText()->GetLabel()), false});
        dialog.EndModal(CBackupErrorDlg::kResultIgnore);
    });
    // On the GUI thread the question is asked directly.
    EXPECT_EQ(flow.page->OnItemError(u"/srv/docs/a.txt"), 2);
    ASSERT_EQ(flow.seen.size(), 1u);
    EXPECT_EQ(flow.seen[0].message, own.empty() ? "The item could not be written." : own);
}

}  // namespace
