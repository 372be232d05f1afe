/*
 * Turns the effective output format number into a new encoder, owned by the caller, and into the
 * name the run report shows. The report name goes through the same WMA test that decides the WMA
 * flag, so the two agree.
 */
#include "kelvad/rip/RipEncoders.h"

#include "kelvad/audio/Mp3AcmEncoder.h"
#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/rip/RipAudioContext.h"

std::unique_ptr<IAudioSink> makeRipEncoder(std::int32_t format) {
    switch (format) {
        case kRipFormatWma:
            return std::make_unique<CWMAEncoder>();
        case kRipFormatMp3:
            return std::make_unique<CMP3ACMEncoder>();
        case kRipFormatFlac:
            return std::make_unique<CFLACEncoder>();
        case kRipFormatOgg:
            return std::make_unique<COGGEncoder>();
        case kRipFormatOpus:
            return std::make_unique<COPUSEncoder>();
        case kRipFormatApe:
            return std::make_unique<CAPEEncoder>();
        // kRipFormatWav has no case of its own and lands here.
        default:
            return std::make_unique<CWAVEncoder>();
    }
}

bool isRipWmaFormat(std::int32_t format) {
    return format == kRipFormatWma;
}

const char* ripReportFormatName(std::int32_t format) {
    return isRipWmaFormat(format) ? "wma" : "wav";
}
