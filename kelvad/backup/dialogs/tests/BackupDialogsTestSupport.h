#pragma once
// What the backup dialogs' tests share beside the common dialogs' support: driving a modal
// dialog that the drive must end.

#include <functional>

#include <gtest/gtest.h>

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

}  // namespace backupdialogs_test
