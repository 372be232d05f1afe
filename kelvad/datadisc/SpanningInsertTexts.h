#pragma once
// The texts of the disc-spanning insert page: the verdict of the spanning manager on the
// inserted disc, and the request for the media of a part. Looked up in the current language
// with the English defaults. Plain functions; GUI thread (the language's lookup).

#include <cstdint>

#include "vanto/core/String.h"

class IInsertDiscHost;

// The verdict's sentence as the spanning insert pages share it (two line breaks in front,
// empty for verdict 0 and unknown verdicts); many discs of the inserted kind while another
// kind needs fewer (verdict 8) add the warning on a line of its own.
vanto::String spanningVerdictText(IInsertDiscHost& host, std::int32_t verdict, std::int32_t group,
                                  std::int32_t count);

// What the request of a part is made of: the names of the blank media that hold the plan
// (empty: none), whether rewritable media with data would be erased, and whether the engine
// knows any recorder.
struct SSpanningRequest {
    vanto::String emptyMediaNames;
    bool erasesRewritable = false;
    bool hasRecorders = false;
};
// "Please insert an empty or rewritable DVD." and its variants; the warning that the project
// exceeds every disc type, or that there is no drive, when no medium will do.
vanto::String spanningRequestText(const SSpanningRequest& request);
