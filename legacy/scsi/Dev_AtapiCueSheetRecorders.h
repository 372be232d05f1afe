#pragma once
// The later ATAPI recorders that write a disc at once from an MMC cue sheet: each is a variant
// of the cue-sheet recorder family.

#include "legacy/scsi/Dev_CueSheetRecorders.h"

#define TW_CUE_SHEET_RECORDER(Name)            \
    class Name : public Dev_CueSheetRecorder { \
    public:                                    \
        explicit Name(ScsiManager& manager);   \
    };

TW_CUE_SHEET_RECORDER(Dev_Teac_CD_512EB)
TW_CUE_SHEET_RECORDER(Dev_YAMAHA_CRW2100E)
TW_CUE_SHEET_RECORDER(Dev_Waitec_WT3284)
TW_CUE_SHEET_RECORDER(Dev_SonyCRX160E)
TW_CUE_SHEET_RECORDER(Dev_Generic_CRD_BP1400P)
TW_CUE_SHEET_RECORDER(Dev_LiteOn_Ltr_12101B)
TW_CUE_SHEET_RECORDER(Dev_Samsung_SW408B)
TW_CUE_SHEET_RECORDER(Dev_TDK_CDRW161040X)
TW_CUE_SHEET_RECORDER(Dev_SonyCRX145E)
TW_CUE_SHEET_RECORDER(Dev_LG8120B)
TW_CUE_SHEET_RECORDER(Dev_NEC_NR7500A)

#undef TW_CUE_SHEET_RECORDER
