#pragma once
// What the backup dialogs' tests share beside the common dialogs' support: driving a modal
// dialog that the drive must end, and the ways out of an error question.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"

namespace backupdialogs_test {

// whileModal whose drive must end the dialog: one that leaves it open is a failure, and the
// dialog is ended so that the test goes on.
template <class D>
bool whileModalEnded(const std::function<void()>& action, const std::function<void(D&)>& drive) {
    return dialogs_test::whileModal<D>(action, [&](D& shown) {
        drive(shown);
        if (shown.IsModal()) {
            ADD_FAILURE() << "the dialog is still open";
            shown.EndModal(wxID_ABORT);
        }
    });
}

// A way out of an error question: the button pressed (0: Escape, -1: the close box) and the
// result the dialog gives for it.
struct SWayOut {
    const char* name;
    int button;
    int result;
};

// Retry, Ignore, Ignore All (with the dialog's own result), Abort, Escape and the close box.
inline std::vector<SWayOut> errorQuestionWaysOut(int ignoreAllResult) {
    return {
        {"Retry", backupdialogs::kRetryId, 4},
        {"Ignore", backupdialogs::kIgnoreId, 5},
        {"Ignore All", backupdialogs::kIgnoreAllId, ignoreAllResult},
        {"Abort", backupdialogs::kAbortId, 3},
        {"Escape", 0, 2},
        {"close box", -1, 2},
    };
}

template <class D>
void leaveBy(D& shown, const SWayOut& way) {
    if (way.button > 0) {
        dialogs_test::press(shown, way.button);
    } else if (way.button == 0) {
        dialogs_test::pressEscape(shown);
    } else {
        shown.Close();
    }
}

}  // namespace backupdialogs_test
