#include "kelvad/backup/crypted/CryptedStatusRules.h"

namespace cryptedstatus {

namespace {

// The manager's state once the disc's files are collected.
constexpr int kStreamsPrepared = 4;

}  // namespace

SText resultText(const SRunFacts& facts) {
    if (!facts.withDisc) {
        if (facts.succeeded) {
            return {u"CCryptedWriteStatusDlg.ImageWriteDoneSuccess",
                    u"Data files successfully written!"};
        }
        if (facts.abortedByUser) {
            return {u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"};
        }
        return {u"CCryptedWriteStatusDlg.ImageWriteDoneFailure",
                u"Data files could not be written!"};
    }
    if (!facts.succeeded) {
        if (facts.abortedByUser) {
            return {u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully."};
        }
        if (facts.verifyFailed) {
            return {u"CCryptedWriteStatusDlg.VerifyDoneFailure", u"Verification of data failed."};
        }
        return {u"CCryptedWriteStatusDlg.WriteDoneError", u"Data not recorded successfully."};
    }
    if (facts.verified) {
        return {u"CCryptedWriteStatusDlg.WriteAndVerifyDoneSuccess",
                u"Data recorded and verified successfully!"};
    }
    return {u"CCryptedWriteStatusDlg.WriteDoneSuccess", u"Data recorded successfully!"};
}

SText statusText(const SRunFacts& facts) {
    if (facts.finished) {
        return resultText(facts);
    }
    if (facts.preparing) {
        return {u"CCryptedWriteStatusDlg.Preparing", u"Preparing..."};
    }
    if (facts.writing) {
        if (facts.withDisc) {
            return {};
        }
        return {u"CWriteStatusDlg.Processing.CryptedDisc", u"Writing Data..."};
    }
    if (facts.verifying) {
        return {u"CWriteStatusDlg.Processing.Verifying", u"Verifying %CONTENTTYPE%..."};
    }
    if (facts.erasing) {
        return {u"CWriteStatusDlg.Processing.Erasing", u"Erasing %MEDIUMTYPE%..."};
    }
    return {};
}

bool backLeadsToInsertPage(const SDiscCount& count) {
    return count.managerState == kStreamsPrepared && count.severalDiscs &&
           count.totalDiscs > count.currentDisc;
}

}  // namespace cryptedstatus
