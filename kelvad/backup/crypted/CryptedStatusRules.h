#pragma once
// The encrypted disc write page's rules that need no window: the status line of each step and
// of each end of a run (an image file of the disc, written without a disc, has its own result
// texts), and the page Back leads to. Texts are a key with its English default; the page looks
// them up and expands the placeholders.

#include "kelvad/status/WriteStatusRules.h"

namespace cryptedstatus {

using writestatus::SText;

struct SRunFacts {
    // The run writes a disc (not an image file without one).
    bool withDisc = true;
    bool preparing = false;
    bool writing = false;
    bool verifying = false;
    bool erasing = false;
    bool finished = false;
    bool succeeded = false;
    bool abortedByUser = false;
    bool verifyFailed = false;
    bool verified = false;
};

// The status line: the step's text while a step runs, the result once finished, empty before.
// A disc being written gives an empty text: the page asks the base page's writing text.
SText statusText(const SRunFacts& facts);
SText resultText(const SRunFacts& facts);

// What Back leads to: the insert page while the disc's files are collected and a further disc
// of the run is due, else the file selection page.
struct SDiscCount {
    int managerState = 0;
    bool severalDiscs = false;
    int totalDiscs = 0;
    int currentDisc = 0;
};
bool backLeadsToInsertPage(const SDiscCount& count);

}  // namespace cryptedstatus
