#pragma once
// The drive layer's disc layout record of a session written at once: one entry per track of
// the write job with its write code, start, length and pregap.

#include "legacy/scsi/DiscLayout.h"
#include "legacy/writer/DriverContext.h"
#include "legacy/writer/WriteJob.h"

// Fills the layout from the job and posts it as a table ("TOC", one line per track, the
// length); false when the job has more tracks than the record holds.
bool buildDiscLayout(DriverContext& ctx, const WriteJob& job, DiscLayout& layout);
