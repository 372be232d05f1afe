/*
 * Checks the replace, remove and delete questions at two levels: the functions that build their
 * texts are called directly, and the dialogs are opened and answered by modal hooks that press
 * their buttons. A hook works while its object is alive, so a test creates the answerer before the
 * call that opens a dialog and reads its notes afterwards. The replace and remove dialogs keep
 * their answer, flag and labels after closing, which the tests then read. The delete question
 * keeps a remembered yes in the application's profile, so its test sets that entry first.
 */
#include "kelvad/taskpages/ConfirmDialogs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/engine/LocalTime.h"
#include "kelvad/taskpages/tests/ConfirmTestSupport.h"
#include "kelvad/util/FormatHelpers.h"

using confirmtest::CQuestionAnswerer;
using confirmtest::fileNamed;
using confirmtest::folderNamed;
using confirmtest::SAnswer;

namespace {

// Only the pointer is handed over, so the text ends at its first zero character.
std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

std::string utf8(const wxString& text) {
    return text.ToStdString(wxConvUTF8);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// 2021-07-01 12:00 UTC.
constexpr uint64_t kSummerNoon = (1'625'140'800ULL + 11'644'473'600ULL) * 1'000'000'000ULL;

// GoogleTest builds a new fixture for each test, so each gets its own application and shown main
// window; settings in the profile are not reset by that.
class ConfirmDialogs : public ::testing::Test, public confirmtest::CConfirmApp {};

// Answers the small don't-show-again box with Yes or No, its box ticked or not.
class CDeleteAnswerer : public wxModalDialogHook {
public:
    CDeleteAnswerer(bool yes, bool tick) : m_yes(yes), m_tick(tick) { Register(); }
    ~CDeleteAnswerer() override { Unregister(); }
    // Runs before the dialog's modal loop starts. Returning wxID_NONE lets the dialog open;
    // another value becomes the result of ShowModal without showing it.
    int Enter(wxDialog* dialog) override {
        auto* const box = dynamic_cast<CDontShowAgainDlgSmall*>(dialog);
        if (!box) {
            // A dialog of another type is cancelled unseen and not counted, so an unexpected one
            // cannot leave the test waiting for a user.
            return wxID_CANCEL;
        }
        ++asked;
        message = utf8(box->GetMessageText()->GetLabel());
        // The click has to wait for the modal loop, which it is meant to end. The queued call uses
        // this object, so the answerer must outlive the question; the tests ensure that by asking
        // within its scope.
        box->CallAfter([box, this] {
            box->GetCheckBox()->SetValue(m_tick);
            insertpagestest::click(m_yes ? *box->GetFirstButton() : *box->GetSecondButton());
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    int asked = 0;
    std::string message;

private:
    bool m_yes;
    bool m_tick;
};

}  // namespace

TEST_F(ConfirmDialogs, ReplaceTextsFollowTheFolderFlags) {
    struct Case {
        bool existingFolder;
        bool addedFolder;
        std::string messageStart;
        std::string existingCaptionStart;
        std::string addedCaption;
    };
    // The message follows the existing entry's kind, and the added caption the new one's. Two
    // folders are a case of their own: both captions change and the message gains a sentence about
    // replacing files.
    const Case cases[] = {
        {false, false, "A file with the name 'a.txt' already exists on ", "Replace file on ",
         "With file:"},
        {false, true, "A file with the name 'a.txt' already exists on ", "Replace file on ",
         "With folder:"},
        {true, false, "A folder with the name 'a.txt' already exists on ", "Replace folder on ",
         "With file:"},
        {true, true, "A folder with the name 'a.txt' already exists on ", "Existing Folder on ",
         "Folder you are adding:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.existingFolder) + "/" + std::to_string(c.addedFolder));
        const CConfirmReplaceDlg::STexts texts =
            CConfirmReplaceDlg::QuestionTexts(*app, u"a.txt", c.existingFolder, c.addedFolder);
        const std::string message = utf8(texts.message);
        // rfind with position 0 is a prefix test: it can match at the start alone, leaving what
        // follows "on " open.
        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
        EXPECT_EQ(utf8(texts.existingCaption).rfind(c.existingCaptionStart, 0), 0u);
        EXPECT_EQ(utf8(texts.addedCaption), c.addedCaption);
        // Every placeholder is expanded.
        EXPECT_FALSE(contains(message, "%")) << message;
        EXPECT_FALSE(contains(utf8(texts.existingCaption), "%"));
        EXPECT_FALSE(contains(utf8(texts.title), "%"));
        EXPECT_EQ(utf8(texts.title).rfind("Confirm Replace on ", 0), 0u);
        // Compared with the condition rather than just expected, so the sentence must also be
        // absent from the other three cases.
        EXPECT_EQ(contains(message, "they will be replaced.  Do you still want to add the folder?"),
                  c.existingFolder && c.addedFolder);
    }
}

TEST_F(ConfirmDialogs, InfoTextsOfNodesSourcesAndMissingFiles) {
    // The expected line goes through the same local-time conversion as the program's, so the test
    // does not depend on the machine's time zone.
    const std::string modified =
        "modified: " +
        utf8(formatFileTime(toLocalTime(kSummerNoon, false) / kNanosecondsPerFileTimeUnit));
    const std::string grouped = app->FormatNumber(1'234'567).toStdString();
    const auto file = fileNamed("movie.mp4", 1'536, kSummerNoon);
    const auto folder = folderNamed("Photos");
    // folderNamed sets no date, unlike fileNamed, so the modification time is given here.
    folder->dates[vorx::kSourceDateWritten] = vorx::SNodeTime{0, kSummerNoon};

    const SConfirmItem fileItem = CConfirmReplaceDlg::ItemOfNode(file.get());
    const SConfirmItem folderItem = CConfirmReplaceDlg::ItemOfNode(folder.get());
    EXPECT_FALSE(fileItem.folder);
    EXPECT_TRUE(folderItem.folder);
    // A folder node: only the modification line; a file node: its size with the unit first.
    EXPECT_EQ(utf8(CConfirmReplaceDlg::NodeInfoText(*app, folderItem)), modified);
    EXPECT_EQ(utf8(CConfirmReplaceDlg::NodeInfoText(*app, fileItem)),
              "size: " + utf8(formatSize(1'536, 1)) + "\n" + modified);
    // The expectation above is itself built with formatSize; this pins that 1,536 bytes really
    // come out with a unit.
    EXPECT_TRUE(contains(utf8(formatSize(1'536, 1)), "KB"));
    // The folder populator's items and the remove question give bytes with grouped digits.
    SConfirmItem source{u"song.flac", vorx::SNodeTime{0, kSummerNoon}, 1'234'567, u"", false};
    // The same item gives two texts: the remove question puts the name on a line before the size,
    // the replace question's info leaves it out.
    EXPECT_EQ(utf8(CConfirmReplaceDlg::SourceInfoText(*app, source)),
              "size: " + grouped + " bytes\n" + modified);
    EXPECT_EQ(utf8(CConfirmRemoveDlg::InfoText(*app, source)),
              "song.flac\nsize: " + grouped + " bytes\n" + modified);

    // The path of a source the engine resolves is the local path, else the locator itself.
    source.source = u"file:///home/user/Music/song.flac";
    EXPECT_EQ(utf8(CConfirmRemoveDlg::MessageText(*app, source)),
              "The path of 'song.flac' referring to\n'/home/user/Music/song.flac' does not "
              "exist anymore.");
    source.source = u"embobj:file:///x.iso#fs@0:/joliet/SONG.FLAC";
    EXPECT_TRUE(contains(utf8(CConfirmRemoveDlg::MessageText(*app, source)),
                         "'embobj:file:///x.iso#fs@0:/joliet/SONG.FLAC'"));
}

// The answers: 1 before any question, Yes and No store the box, Cancel does not.
TEST_F(ConfirmDialogs, AnswersAndTheApplyToAllBox) {
    // One pair of dialogs serves all the cases below, because the stored flag has to carry over
    // from one question to the next.
    CConfirmRemoveDlg remove(*app, main);
    CConfirmReplaceDlg replace(*app, main);
    EXPECT_EQ(remove.GetAnswer(), 1);
    EXPECT_EQ(replace.GetAnswer(), 1);
    EXPECT_FALSE(remove.GetApplyToAll());
    EXPECT_FALSE(replace.GetApplyToAll());

    const SConfirmItem item{u"gone.txt", vorx::SNodeTime{0, kSummerNoon}, 12,
                            u"file:///tmp/gone.txt", false};
    struct Case {
        SAnswer answer;
        int expected;
        bool applyToAll;
    };
    // Traced through the rows, the flag goes false, false, true, false. The second question
    // therefore opens unticked although the box was ticked when the first was cancelled, and the
    // fourth opens ticked.
    const Case cases[] = {
        {{2, true}, 2, false},  // cancel with the box ticked: not stored
        {{7, false}, 7, false},
        {{6, true}, 6, true},
        {{7, false}, 7, false},  // the box shows ticked and is unticked: stored again
    };
    bool previous = false;
    for (const Case& c : cases) {
        // Two copies of the answer: the remove question takes the first and the replace question
        // the second, so index 0 of the notes below belongs to the remove question.
        CQuestionAnswerer answerer({c.answer, c.answer});
        EXPECT_EQ(remove.Ask(item), c.expected);
        EXPECT_EQ(remove.GetAnswer(), c.expected);
        EXPECT_EQ(remove.GetApplyToAll(), c.applyToAll);
        EXPECT_EQ(replace.AskForSource(item, item), c.expected);
        EXPECT_EQ(replace.GetApplyToAll(), c.applyToAll);
        // Asserted rather than expected, since the lines below index the notes and would read past
        // the end if no question had opened.
        ASSERT_EQ(answerer.asked(), 2u);
        // Each question opens with the box as the flag stood.
        EXPECT_EQ(answerer.boxShownTicked[0], previous);
        previous = c.applyToAll;
        EXPECT_EQ(answerer.titles[0], "Confirm Remove");
    }
}

// The two questions as the user sees them, in the suite's skin.
TEST_F(ConfirmDialogs, ScreenshotsOfBothQuestions) {
    const auto existing = fileNamed("Holiday 2021.mp4", 734'003'200, kSummerNoon);
    // 86,400,000,000,000 ns are 24 hours, so the added file is a day newer, and its 870 MB stand
    // against the existing 700 MB.
    const auto added =
        fileNamed("Holiday 2021.mp4", 912'261'120, kSummerNoon + 86'400'000'000'000ULL);
    CConfirmReplaceDlg replace(*app, main);
    {
        // The block ends this answerer before the remove question is asked. With its single answer
        // used up it would cancel any further dialog, even while a second answerer was registered.
        CQuestionAnswerer answerer({{6, false, "confirm-replace"}});
        EXPECT_EQ(replace.AskForNode(existing.get(), added.get()), 6);
        ASSERT_EQ(answerer.asked(), 1u);
        EXPECT_TRUE(contains(answerer.messages[0], "'Holiday 2021.mp4'"));
    }
    // The labels can still be read here because closing the modal loop does not destroy the dialog
    // object.
    EXPECT_TRUE(contains(utf8(replace.GetExistingInfo()->GetLabel()), "MB"));
    EXPECT_TRUE(contains(utf8(replace.GetAddedCaption()->GetLabel()), "With file:"));

    CConfirmRemoveDlg remove(*app, main);
    const SConfirmItem item{u"Holiday 2021.mp4", vorx::SNodeTime{0, kSummerNoon}, 734'003'200,
                            u"file:///home/user/Videos/Holiday 2021.mp4", false};
    CQuestionAnswerer answerer({{7, false, "confirm-remove"}});
    EXPECT_EQ(remove.Ask(item), 7);
    EXPECT_TRUE(contains(utf8(remove.GetInfoText()->GetLabel()), "Holiday 2021.mp4\nsize: "));
    EXPECT_EQ(utf8(remove.GetQuestionText()->GetLabel()),
              "Would you like to remove this file from the project?");
}

// The page's delete question: a remembered yes answers at once, a no is never remembered.
TEST_F(ConfirmDialogs, DeletingEntriesIsConfirmedAndAYesRemembered) {
    const vanto::String section(u"General");
    const vanto::String entry(u"NeverAskDelete_1012");
    // Profile values can outlast an application object, so a yes remembered earlier would suppress
    // the first question.
    app->WriteProfileInt(section, entry, 0);
    {
        CDeleteAnswerer answerer(true, true);
        EXPECT_TRUE(ConfirmDeleteEntries(*app, 1012, main));
        EXPECT_EQ(answerer.asked, 1);
        EXPECT_EQ(answerer.message, "Are you sure that you want to delete the selected entries?");
    }
    // The default of -1 tells a missing entry from a stored 0 or 1.
    EXPECT_EQ(app->GetProfileInt(section, entry, -1), 1);
    {
        // Set to answer No on purpose: a true result with nothing asked can come from the
        // remembered yes alone.
        CDeleteAnswerer answerer(false, true);
        EXPECT_TRUE(ConfirmDeleteEntries(*app, 1012, main));
        EXPECT_EQ(answerer.asked, 0);
    }
    app->WriteProfileInt(section, entry, 0);
    {
        // No with the box ticked: the entry must stay 0, otherwise the next deletion would go
        // ahead unasked.
        CDeleteAnswerer answerer(false, true);
        EXPECT_FALSE(ConfirmDeleteEntries(*app, 1012, main));
        EXPECT_EQ(answerer.asked, 1);
    }
    EXPECT_EQ(app->GetProfileInt(section, entry, -1), 0);
    {
        // Yes without the tick deletes this once and leaves the entry at 0, so the question would
        // come again.
        CDeleteAnswerer answerer(true, false);
        EXPECT_TRUE(ConfirmDeleteEntries(*app, 1012, main));
        EXPECT_EQ(answerer.asked, 1);
    }
    EXPECT_EQ(app->GetProfileInt(section, entry, -1), 0);
}
