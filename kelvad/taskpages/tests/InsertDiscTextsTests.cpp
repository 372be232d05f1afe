// The lines the insert windows show for a state, a reason, a warning and an information kind,
// the medium's name in them, and the question before a rewritable medium with data is
// overwritten.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"

namespace {

// Builds the object under test over the given host. A test that only reads texts leaves the host
// out and gets a default one; a test that sets the start mode, the answer or the rewritable check
// passes its own and keeps the pointer to it.
std::unique_ptr<CTestInsertDisc> insertDisc(std::int32_t mode,
                                            std::shared_ptr<CTestInsertDiscHost> host = nullptr) {
    if (!host) {
        host = std::make_shared<CTestInsertDiscHost>();
    }
    // The move gives away this function's own copy of the pointer. The caller's copy stays valid,
    // which the overwrite test relies on when it reads the recorded questions afterwards.
    return std::make_unique<CTestInsertDisc>(std::move(host), mode);
}

// GetReasonText returns the sentence with %MEDIUMTYPE% still in it; the name is put in later, as
// the medium text tests show. The one type already spelled out here is the expected one, so a
// change that replaces the placeholder too early fails in this test.
TEST(InsertDiscTexts, EveryReasonCodeHasItsText) {
    // Four codes share this sentence: the three read errors and the unreadable file systems.
    const std::string unsupported =
        "The contents of the %MEDIUMTYPE% are stored in an unsupported format.";
    const struct {
        std::int32_t code;
        std::string text;
    } cases[] = {
        {kReasonNoAudioTrack, "The %MEDIUMTYPE% is not an Audio-CD."},
        // The expected type is the previous medium's.
        {kReasonOtherDiscType, "The %MEDIUMTYPE% is not a DVD+R. Please check the write-options."},
        {kReasonNotFinalizable, "The inserted %MEDIUMTYPE% can't be finalized."},
        {kReasonReadErrorOther, unsupported},
        {kReasonReadErrorTrackTooShort, unsupported},
        {kReasonReadErrorGapTooSmall, unsupported},
        {kReasonDiscClosed, "The %MEDIUMTYPE% is closed."},
        {kReasonNotDetected, "The inserted %MEDIUMTYPE% could not be detected successfully."},
        {kReasonNoFileSystemView,
         "The file systems on the %MEDIUMTYPE% could not be detected successfully."},
        {kReasonNotOriginal, "The %MEDIUMTYPE% is not the original %MEDIUMTYPE%."},
        {kReasonTypeNotSupported, "The type of %MEDIUMTYPE% is not supported."},
        {kReasonTypeNotCompatible,
         "The type of %MEDIUMTYPE% is not compatible with the current project."},
        {kReasonNotErasable, "The %MEDIUMTYPE% is not erasable."},
        {kReasonDiscEmpty, "The %MEDIUMTYPE% is empty."},
        {kReasonNotEnoughSpace, "There is not enough free space on the %MEDIUMTYPE%."},
        {kReasonDiscNotEmpty, "The %MEDIUMTYPE% is not empty."},
        {kReasonNotWritable, "The %MEDIUMTYPE% is not writable."},
        {kReasonFileSystemsNotReadable, unsupported},
        // Codes without a text of their own, engine codes among them.
        {kReasonNone, ""},
        {-93, ""},
        {-75, ""},
        {850, ""},
    };
    // One object serves all the rows, so a text must not depend on the code asked for before it.
    const auto disc = insertDisc(kInsertWriteProject);
    // Type 6 is what the kReasonOtherDiscType row reads as "DVD+R". It has to be set before the
    // loop; the other rows don't name a previous type.
    disc->SetPreviousDiscType(6);
    for (const auto& c : cases) {
        // The string starts out filled so that a code without a text has to clear it. For -93 the
        // expected result is "", which fails if the call leaves the argument alone or appends to
        // it.
        vanto::String text("stale");
        disc->GetReasonText(text, c.code);
        EXPECT_EQ(toStd(text), c.text) << c.code;
    }
}

// The state picks the first sentence and the reason supplies the rest. Rejected puts "not the
// required type" and a line break before the reason, and the break stays even when the reason has
// no text; Failed shows the reason alone. For a closed CD-R, start mode 2 adds "No more data can
// be added anymore." and start mode 1 stops after "is closed."
TEST(InsertDiscTexts, MediumTextOfEachState) {
    const struct {
        const char* name;
        std::int32_t mode;
        std::int32_t state;
        std::int32_t reason;
        std::int32_t discType;  // -1: no medium
        bool empty;
        std::int32_t startMode;
        std::string text;
    } cases[] = {
        {"busy", kInsertWriteProject, kStateBusy, 0, -1, true, 1, "Please wait..."},
        {"no medium", kInsertWriteProject, kStateNoMedium, 0, -1, true, 1,
         "There is no CD/DVD/Blu-ray Disc in the drive"},
        {"blank CD-R", kInsertWriteProject, kStateAccepted, 0, 1, true, 1,
         "The inserted CD-R is OK."},
        {"DVD+RW with data", kInsertWriteProject, kStateAccepted, 0, 8, false, 1,
         "The inserted DVD+RW is OK.\nAll files and folders on the DVD+RW will be overwritten!"},
        // CD-RW is overwritten as any rewritable medium is, and warned of alike.
        {"CD-RW with data", kInsertWriteProject, kStateAccepted, 0, 2, false, 1,
         "The inserted CD-RW is OK.\nAll files and folders on the CD-RW will be overwritten!"},
        {"continuing a disc", kInsertWriteProject, kStateAccepted, 0, 8, false, 2,
         "The inserted DVD+RW is OK."},
        {"only the plain write warns", kInsertWriteProjectNextDisc, kStateAccepted, 0, 8, false, 1,
         "The inserted DVD+RW is OK."},
        {"managed write", kInsertWriteManaged, kStateAccepted, 0, 8, false, 1,
         "The inserted DVD+RW is OK."},
        {"erasing a blank disc", kInsertErase, kStateAccepted, 0, 2, true, 1,
         "The CD-RW is already empty, but it is still OK."},
        {"erasing a disc with data", kInsertErase, kStateAccepted, 0, 2, false, 1,
         "The inserted CD-RW is OK."},
        {"accepted without medium", kInsertWriteProject, kStateAccepted, 0, -1, true, 1, ""},
        {"wrong category", kInsertWriteProject, kStateRejected, kReasonTypeNotCompatible, 3, false,
         1,
         "The inserted DVD-ROM is not the required type.\nThe type of DVD-ROM is not compatible "
         "with the current project."},
        {"refused without reason", kInsertWriteProject, kStateRejected, 0, 1, false, 1,
         "The inserted CD-R is not the required type.\n"},
        // Without a drive nothing was inserted: no medium text beside the instruction.
        {"no drive", kInsertWriteProject, kStateRejected, 0, -1, true, 1, ""},
        // A closed rewritable disc while continuing: the closed text, the no-more-data
        // sentence and, on a line of its own, the erase hint.
        {"closed CD-RW, continuing", kInsertContinueDisc, kStateRejected, kReasonDiscClosed, 2,
         false, 2,
         "The inserted CD-RW is not the required type.\nThe CD-RW is closed. No more data can be "
         "added anymore.\nIf you want to reuse the CD-RW, please erase it first."},
        {"closed CD-R, continuing", kInsertContinueDisc, kStateFailed, kReasonDiscClosed, 1, false,
         2, "The CD-R is closed. No more data can be added anymore."},
        {"closed CD-R, new disc", kInsertContinueDisc, kStateFailed, kReasonDiscClosed, 1, false, 1,
         "The CD-R is closed."},
        {"too small", kInsertWriteProject, kStateFailed, kReasonNotEnoughSpace, 1, true, 1,
         "There is not enough free space on the CD-R."},
        {"next disc of another type", kInsertWriteProjectNextDisc, kStateAcceptedOtherType,
         kReasonOtherDiscType, 8, true, 1,
         "The DVD+RW is not a DVD+R. Please check the write-options."},
        {"file not found", kInsertFileOrDisc, kStateFileNotFound, 0, 1, false, 1,
         "Could not find file."},
    };
    // Host and object are made anew for each row, so no state, medium or start mode carries over
    // from the row before.
    for (const auto& c : cases) {
        const auto host = std::make_shared<CTestInsertDiscHost>();
        host->startMode = c.startMode;
        const auto disc = insertDisc(c.mode, host);
        // Needed by the row with the other disc type: the medium is type 8, the previous one type
        // 6, giving "The DVD+RW is not a DVD+R."
        disc->SetPreviousDiscType(6);
        // No medium is a null reference, which differs from a blank disc: in the accepted state
        // the first gives an empty text, the second "The inserted CD-R is OK."
        disc->Hold(c.discType < 0 ? nullptr : mediumOf(c.discType, c.empty));
        disc->Judge(c.state, c.reason);
        EXPECT_EQ(disc->MediumText(), c.text) << c.name;
    }
}

// While the size check is pending, the text follows the sub-state and not the pending state
// itself. The reason is handed over at the start but must stay hidden until the check has failed.
TEST(InsertDiscTexts, PendingSizeCheckShowsItsResult) {
    const auto disc = insertDisc(kInsertWriteManaged);
    disc->Hold(mediumOf(6, true));
    // SetState leaves the sub-state at 2 (accepted).
    disc->Judge(kStateSizeCheckPending, kReasonNotEnoughSpace);
    EXPECT_EQ(disc->MediumText(), "The inserted DVD+R is OK.");
    // Only the result is passed here. The sentence about free space therefore comes from the
    // reason given to Judge earlier, which has to survive until now.
    disc->JudgePending(kStateFailed);
    EXPECT_EQ(disc->MediumText(), "There is not enough free space on the DVD+R.");
}

TEST(InsertDiscTexts, CdRwWarningDoesNotDependOnTheEnginesRewritableAnswer) {
    // An engine that does not count CD-RW among its rewritable types: the warning of the
    // medium text and the overwrite question still agree on it.
    const auto host = std::make_shared<CTestInsertDiscHost>();
    // Answers false for type 2, the CD-RW, and passes other types on to the engine's own function.
    host->rewriteable = [](std::int32_t type) {
        return type != 2 && vorx::isDiscTypeRewriteable(type);
    };
    const auto disc = insertDisc(kInsertWriteProject, host);
    disc->Hold(mediumOf(2, false));
    disc->Judge(kStateAccepted, 0);
    EXPECT_EQ(disc->MediumText(),
              "The inserted CD-RW is OK.\nAll files and folders on the CD-RW will be overwritten!");
    // The quiet call returns false where a question would be due. True would mean that the CD-RW
    // had been let through on the strength of the host's answer.
    EXPECT_FALSE(disc->ConfirmOverwrite(true));
}

// The first two flags decide the name: only the first gives "CD", only the second "DVD", and both
// or neither the general name. The third makes no difference beside the second, as {0, 1, 0, 0}
// and {0, 1, 1, 0} both give "DVD".
TEST(InsertDiscTexts, MediumNameWithoutAKnownDiscType) {
    // No medium: the categories the drive handles name it.
    const struct {
        std::array<std::uint8_t, 4> flags;
        const char* name;
    } cases[] = {
        {{0, 1, 0, 0}, "DVD"},
        {{0, 1, 1, 0}, "DVD"},
        {{1, 0, 0, 0}, "CD"},
        {{1, 1, 0, 0}, "CD/DVD/Blu-ray Disc"},
        {{0, 0, 0, 0}, "CD/DVD/Blu-ray Disc"},
    };
    for (const auto& c : cases) {
        const auto disc = insertDisc(kInsertCopySource);
        disc->SetCategoryFlags(c.flags);
        // This reason's sentence has a placeholder of its own, so the name must come out the same
        // in the state's line and in the reason's line.
        disc->Judge(kStateRejected, kReasonReadErrorGapTooSmall);
        EXPECT_EQ(disc->MediumText(), std::string("The inserted ") + c.name +
                                          " is not the required type.\nThe contents of the " +
                                          c.name + " are stored in an unsupported format.");
        // Two placeholders in one string show that the replacement doesn't stop at the first.
        vanto::String text("%MEDIUMTYPE% and %MEDIUMTYPE%");
        disc->ReplaceMediumType(text);
        EXPECT_EQ(toStd(text), std::string(c.name) + " and " + c.name);
    }
    // A known type wins over the flags.
    const auto disc = insertDisc(kInsertCopySource);
    // On their own these flags would give "DVD", as in the first row above, so the longer name can
    // only come from the medium.
    disc->SetCategoryFlags({0, 1, 0, 0});
    disc->Hold(mediumOf(9, true));
    vanto::String text("%MEDIUMTYPE%");
    disc->ReplaceMediumType(text);
    EXPECT_EQ(toStd(text), "DVD+R DL (Double Layer)");
}

// Warning and information kinds are looked up separately: kind 1 has a text in both, while 2 has
// one only as a warning. Values outside the known kinds, such as 4 and -1, give an empty text.
TEST(InsertDiscTexts, WarningAndInfoTexts) {
    const struct {
        std::int32_t warning;
        std::int32_t info;
        std::string warningText;
        std::string infoText;
    } cases[] = {
        {0, 0, "", ""},
        {1, 1, "Some Audio-CD players are not able to play RW media.",
         "Some DVD players are not able to play RW media. For further information please "
         "consult the documentation of your DVD-Player."},
        {2, 0,
         "Many DVD players do not play DVD-Video files burned on a CD. Please consider burning "
         "them on a DVD.",
         ""},
        {3, 2,
         "The inserted disc already contains backup data.\nThe backup will be lost permanently "
         "if you continue.",
         ""},
        {4, -1, "", ""},
    };
    for (const auto& c : cases) {
        const auto disc = insertDisc(kInsertWriteProject);
        disc->SetKinds(c.warning, c.info);
        // Both strings start out filled, so a kind without a text must empty them.
        vanto::String warning("stale");
        vanto::String info("stale");
        disc->GetWarningText(warning);
        disc->GetInfoText(info);
        EXPECT_EQ(toStd(warning), c.warningText) << c.warning;
        EXPECT_EQ(toStd(info), c.infoText) << c.info;
    }
}

// True means that writing may go on, either because no question was due or because it was answered
// with yes. The question needs a rewritable medium with data and a start that doesn't continue the
// disc; dropping one of these gives true unasked.
TEST(InsertDiscTexts, OverwriteQuestionOnlyForRewritableMediaWithData) {
    const struct {
        const char* name;
        std::int32_t discType;  // -1: no medium
        bool empty;
        std::int32_t startMode;
        bool quiet;
        int answer;
        bool result;
        bool asked;
    } cases[] = {
        {"DVD+RW with data, yes", 8, false, 1, false, 6, true, true},
        {"DVD+RW with data, no", 8, false, 1, false, 7, false, true},
        // Quiet: false exactly where it would ask.
        {"DVD+RW with data, quiet", 8, false, 1, true, 6, false, false},
        {"CD-RW with data, quiet", 2, false, 1, true, 6, false, false},
        {"BD-RE with data, no", 16, false, 1, false, 7, false, true},
        {"blank DVD+RW", 8, true, 1, true, 6, true, false},
        {"CD-R with data", 1, false, 1, false, 7, true, false},
        {"continuing a DVD+RW", 8, false, 2, false, 7, true, false},
        {"no medium", -1, false, 1, true, 7, true, false},
    };
    for (const auto& c : cases) {
        const auto host = std::make_shared<CTestInsertDiscHost>();
        host->startMode = c.startMode;
        // In the rows, 6 stands for yes and 7 for no. The CD-R and the continued DVD+RW carry 7
        // but expect true, so a question asked by mistake would also change their result.
        host->answer = c.answer;
        const auto disc = insertDisc(kInsertWriteProject, host);
        disc->Hold(c.discType < 0 ? nullptr : mediumOf(c.discType, c.empty));
        EXPECT_EQ(disc->ConfirmOverwrite(c.quiet), c.result) << c.name;
        // The count is asserted before the first entry is read, because indexing an empty list
        // would be undefined. A failure here ends the whole test, not just the row.
        ASSERT_EQ(host->Questions().size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(host->Questions()[0],
                      "The inserted CD/DVD might contain data, that will be irrecoverably lost "
                      "if you proceed.\nDo you want to proceed?");
            EXPECT_EQ(host->Styles()[0], 0x34u);
        }
    }
    // A medium without disc information is never asked about.
    const auto host = std::make_shared<CTestInsertDiscHost>();
    const auto disc = insertDisc(kInsertWriteProject, host);
    // Type 8 with data is the combination that asks in the table above; the last argument, which
    // leaves out the disc information, is what makes the difference.
    disc->Hold(vorx::Ref<vorx::IMedium>::adopt(new CTestMedium(8, false, false)));
    EXPECT_TRUE(disc->ConfirmOverwrite(false));
    // The result alone proves little, since a yes would also return true; the empty list shows
    // that nothing was asked.
    EXPECT_TRUE(host->Questions().empty());
}

}  // namespace
