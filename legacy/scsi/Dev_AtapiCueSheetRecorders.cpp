#include "legacy/scsi/Dev_AtapiCueSheetRecorders.h"

namespace {

using Variant = Dev_CueSheetRecorder::Variant;
using Fixing = Variant::Fixing;

constexpr uint32_t kTo8[] = {1, 2, 4, 6, 8, 0};
constexpr uint32_t kTo10[] = {1, 2, 4, 6, 8, 10, 0};
constexpr uint32_t kTo12[] = {1, 2, 4, 6, 8, 10, 12, 0};
constexpr uint32_t kTo16[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 0};

// The host writes the first pregap in ten-block writes; the session is closed after the
// drive became ready.
constexpr Variant hostPregap(const char* name, const uint32_t* speeds,
                             Fixing fixing = Fixing::closeAndWait) {
    return Variant{name, speeds, false, 0x10, true,  true, fixing,
                   true, true,   10,    true, false, false};
}

// The drive generates the first pregap; the session is closed without waiting.
constexpr Variant generatedPregap(const char* name, const uint32_t* speeds, bool audioControl) {
    Variant v{name,  speeds, false, 0x10, true,  true, Fixing::reselectNoWait,
              false, false,  0,     true, false, false};
    v.audioFirstPregapControl = audioControl;
    return v;
}

constexpr Variant waitec() {
    Variant v{"Dev_Waitec_WT3284",
              kTo8,
              false,
              0x10,
              true,
              false,
              Fixing::reselectAndWait,
              true,
              false,
              25,
              false,
              false,
              false};
    v.postedPregap = true;
    v.flushTwice = true;
    return v;
}

constexpr Variant lg8120b() {
    Variant v{"Dev_LG8120B", kTo12, false, 0x10,  false, false, Fixing::reselectAndWait,
              true,          true,  25,    false, true,  false};
    v.narrowSpeedTable = true;
    return v;
}

const Variant kTeac = hostPregap("Dev_Teac_CD_512EB", kTo12);
const Variant kYamaha2100 = hostPregap("Dev_YAMAHA_CRW2100E", kTo16);
const Variant kWaitec = waitec();
const Variant kSony160 = generatedPregap("Dev_SonyCRX160E", kTo12, false);
const Variant kGenericBp1400 = hostPregap("Dev_Generic_CRD_BP1400P", kTo16);
const Variant kLiteOn = hostPregap("Dev_LiteOn_Ltr_12101B", kTo12);
const Variant kSamsung = hostPregap("Dev_Samsung_SW408B", kTo8, Fixing::recorder);
const Variant kTdk = hostPregap("Dev_TDK_CDRW161040X", kTo16);
const Variant kSony145 = generatedPregap("Dev_SonyCRX145E", kTo10, true);
const Variant kLg8120 = lg8120b();
const Variant kNec = hostPregap("Dev_NEC_NR7500A", kTo8);

}  // namespace

Dev_Teac_CD_512EB::Dev_Teac_CD_512EB(ScsiManager& m) : Dev_CueSheetRecorder(m, kTeac) {}
Dev_YAMAHA_CRW2100E::Dev_YAMAHA_CRW2100E(ScsiManager& m) : Dev_CueSheetRecorder(m, kYamaha2100) {}
Dev_Waitec_WT3284::Dev_Waitec_WT3284(ScsiManager& m) : Dev_CueSheetRecorder(m, kWaitec) {}
Dev_SonyCRX160E::Dev_SonyCRX160E(ScsiManager& m) : Dev_CueSheetRecorder(m, kSony160) {}
Dev_Generic_CRD_BP1400P::Dev_Generic_CRD_BP1400P(ScsiManager& m)
    : Dev_CueSheetRecorder(m, kGenericBp1400) {}
Dev_LiteOn_Ltr_12101B::Dev_LiteOn_Ltr_12101B(ScsiManager& m) : Dev_CueSheetRecorder(m, kLiteOn) {}
Dev_Samsung_SW408B::Dev_Samsung_SW408B(ScsiManager& m) : Dev_CueSheetRecorder(m, kSamsung) {}
Dev_TDK_CDRW161040X::Dev_TDK_CDRW161040X(ScsiManager& m) : Dev_CueSheetRecorder(m, kTdk) {}
Dev_SonyCRX145E::Dev_SonyCRX145E(ScsiManager& m) : Dev_CueSheetRecorder(m, kSony145) {}
Dev_LG8120B::Dev_LG8120B(ScsiManager& m) : Dev_CueSheetRecorder(m, kLg8120) {}
Dev_NEC_NR7500A::Dev_NEC_NR7500A(ScsiManager& m) : Dev_CueSheetRecorder(m, kNec) {}
