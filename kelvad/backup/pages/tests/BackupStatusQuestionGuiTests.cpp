// The questions a backup run's worker asks of the status page, answered on the GUI thread
// through the error dialog with the feedback sink's last error.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/pages/tests/BackupStatusTestSupport.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "wxutil/WxText.h"

namespace {

using namespace backupstatustest;
using pagetest::CDialogAnswer;

constexpr std::int64_t kPartSize = 1048576;

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

}  // namespace

namespace {

// The manager asks its questions on the worker: each reaches the GUI thread, where the error
// dialog shows the sink's last error and the item; the worker gets the answer. After Ignore
// All an item error is answered "ignore" at once, a part-file error is still asked, and
// closing the dialog aborts.
TEST_F(BackupStatusGui, QuestionsOfTheWorkerAreAnsweredOnTheGuiThread) {
    SmallTree();
    StartFolderRun(kPartSize);
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(Ended(page));
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    const vorx::Ref<vorx::IProperties> values =
        makeValues({{"PartyID", std::u16string(u"Win32Error")}, {"LASTERROR", int64_t{5}}});
    sink->OnMessage(0, 19, 0, -88, values.get());

    struct SSeen {
        std::string file;
        std::string message;
        bool ignoreShown;
    };
    std::vector<SSeen> seen;
    const int results[] = {CBackupErrorDlg::kResultIgnoreAll, CBackupErrorDlg::kResultRetry,
                           CBackupErrorDlg::kResultClosed};
    CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
        seen.push_back({text(dialog.GetFileNameText()->GetLabel()),
                        text(dialog.GetMessageText()->GetLabel()),
                        dialog.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown()});
        dialog.EndModal(results[std::min<std::size_t>(seen.size() - 1, 2)]);
    });
    std::vector<int> answers;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answers.push_back(page.OnItemError(u"file:///srv/data/first.txt"));
        answers.push_back(page.OnItemError(u"file:///srv/data/second.txt"));
        answers.push_back(page.OnFatalError(u"/srv/backup/.Daily.001.zubbak.part"));
        answers.push_back(page.OnFatalError(u"/srv/backup/.Daily.001.zubbak.part"));
        done = true;
    });
    const bool finished = waitUpTo(30000, [&] { return done.load(); });
    if (!finished) {
        page.OnLeavePage(false);
    }
    worker.join();
    ASSERT_TRUE(finished);

    EXPECT_EQ(answers, (std::vector<int>{2, 2, 1, 0}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].file, "/srv/data/first.txt");
    EXPECT_EQ(seen[0].message, text(wxutil::toWxString(vanto::String(systemErrorText(5).c_str()))));
    EXPECT_TRUE(seen[0].ignoreShown);
    EXPECT_EQ(seen[1].file, "/srv/backup/.Daily.001.zubbak.part");
    EXPECT_FALSE(seen[1].ignoreShown);
    EXPECT_FALSE(seen[2].ignoreShown);
    EXPECT_TRUE(page.IsIgnoringAll());
    EXPECT_TRUE(page.IsAbortRequested());
    EXPECT_TRUE(page.IsAborted());
}

}  // namespace
