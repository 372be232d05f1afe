#pragma once
// The CD-database protocol lives below the ripping library, shared with the cover editor's client.
#include "freedb/protocol/FreeDBDiscRecord.h"
