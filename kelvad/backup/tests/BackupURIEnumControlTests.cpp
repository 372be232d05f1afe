/*
 * Checks how the enumeration control answers filesystem errors. On its own it skips each failing
 * object and records its URI; with another control attached, it returns that control's answer and
 * records only what was skipped. A scripted control stands in for the attached one, handing out
 * prepared answers and logging the URIs it was asked about, so the test sees both sides of the
 * exchange.
 */
#include <gtest/gtest.h>

#include <deque>

#include "kelvad/backup/BackupURIEnumControl.h"

namespace {

class CAnsweringControl final : public bckprj::CBase, public bckprj::IURIEnumControl {
public:
    vanto::P<bckprj::IURI> getScopeUri() override { return {}; }
    bool shouldDescend(const bckprj::IURI&) override { return true; }
    int onError(const bckprj::CFilesystemObjectException& error) override {
        asked.push_back(error.getUri()->toString());
        // The script needs one answer for each error it will be asked about, since front() on an
        // empty deque is undefined behaviour.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    std::vector<std::string> asked;
};

bckprj::CFilesystemObjectException errorAt(const char* uri) {
    return bckprj::CFilesystemObjectException(bckprj::createUri(uri).get(), bckprj::kAccessDenied);
}

TEST(BackupURIEnumControl, SkippedObjectsAreRememberedAndTheCursorsControlAsks) {
    const auto control = bckprj::makeObject<CBackupURIEnumControl>();
    EXPECT_EQ(control->getScopeUri().get(), nullptr);
    EXPECT_TRUE(control->shouldDescend(*bckprj::createUri("file:///a/")));

    // Without a control of the cursor every error is skipped, each object named once.
    EXPECT_EQ(control->onError(errorAt("file:///data/locked/")), CBackupURIEnumControl::kSkip);
    EXPECT_EQ(control->onError(errorAt("file:///data/locked/")), CBackupURIEnumControl::kSkip);
    EXPECT_EQ(control->GetSkippedItems(), std::vector<std::string>{"file:///data/locked/"});

    // With one, its answers count: retry and abort skip nothing.
    const auto cursor = bckprj::makeObject<CAnsweringControl>();
    cursor->answers = {CBackupURIEnumControl::kRetry, CBackupURIEnumControl::kSkip, 2};
    control->SetErrorControl(cursor);
    EXPECT_EQ(control->onError(errorAt("file:///data/a")), CBackupURIEnumControl::kRetry);
    // The object retried one line above is asked about again, so it appears twice in the log but
    // once in the skipped list. The answer 2 for /data/b comes back unchanged and leaves that
    // object off the list.
    EXPECT_EQ(control->onError(errorAt("file:///data/a")), CBackupURIEnumControl::kSkip);
    EXPECT_EQ(control->onError(errorAt("file:///data/b")), 2);
    EXPECT_EQ(cursor->asked,
              (std::vector<std::string>{"file:///data/a", "file:///data/a", "file:///data/b"}));
    EXPECT_EQ(control->GetSkippedItems(),
              (std::vector<std::string>{"file:///data/locked/", "file:///data/a"}));
    control->ClearSkippedItems();
    EXPECT_TRUE(control->GetSkippedItems().empty());
}

}  // namespace
