#pragma once
// What disc is in the drive, gathered in one record for the engine: the disc information,
// sessions, TOC, PMA, full TOC and CD-Text, the tracks with the next writable track last, the
// medium type and class, the layer sizes and the capacities. The drive is taken for this
// program and its tray locked while the disc is read; both are given back on every path.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/EngineObjects.h"
#include "legacy/writer/MediumInfo.h"

// What the caller asks to be read (bits of the request flags).
enum MediumInfoRequest : uint32_t {
    requestPma = 0x01,
    requestSessions = 0x04,
    requestToc = 0x08,
    requestTracks = 0x10,
    requestCapacities = 0x20,
    requestFullToc = 0x40,
    requestCdText = 0x80,
    requestLayers = 0x400,
};

// Reads what the flags ask for into the record, in the form of the context's driver: the
// writer's, or the reader's that rebuilds the tracks from the TOC. False when the drive is not
// ready (the sense is posted), a required read fails, or (writer form) a read-only disc shows
// no session or track; the record then holds what was gathered so far. Posts "Detecting inserted
// cd-rom" first and the medium found or the failure last.
bool gatherMediumInfo(DeviceContext& ctx, uint32_t flags, MediumInfoRecord& record);

// The engine's disc state over the record: every buffer moves into it.
CDInfoRecord toCDInfoRecord(MediumInfoRecord&& record);

// The driver's medium information: a new disc state with one reference for the caller, or
// null when the disc was not recognised (nothing is kept then).
CCDInfo_Impl* readMediumInfo(DeviceContext& ctx, uint32_t flags);

// The medium index of the disc in the drive as the medium information names it, or -1.
int32_t currentMediumIndex(DeviceContext& ctx);
