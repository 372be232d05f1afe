/*
 * Turns a failed write into an XML element with the code, the file's URL and the encoding
 * settings, and enters it in the session report as a fatal error that the user is already being
 * told about.
 */
#include "kelvad/rip/RipReport.h"

#include <cstdio>

#include "kelvad/rip/RipEncoders.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"

TiXmlElement makeRipWriteErrorElement(const SRipWriteError& error) {
    TiXmlElement entry("error");
    TiXmlElement code("tw:code");
    code.SetAttribute("value", "rip-write-error");
    entry.InsertEndChild(code);
    TiXmlElement location("location");
    location.SetAttribute("ref", wstringToUtf8(pathToFileUrl(error.path)));
    entry.InsertEndChild(location);
    TiXmlElement settings("tw:audio-encoding-settings");
    settings.SetAttribute("format", ripReportFormatName(error.format));
    settings.SetAttribute("sample-rate", error.sampleRate);
    settings.SetAttribute("channels", error.channels);
    char quality[32] = {};
    // The detour through float drops digits beyond single precision, and %g leaves out trailing
    // zeros: 0.5 is written as 0.5, 1.0 as 1.
    std::snprintf(quality, sizeof quality, "%g",
                  static_cast<double>(static_cast<float>(error.quality)));
    settings.SetAttribute("quality", quality);
    entry.InsertEndChild(settings);
    return entry;
}

void reportRipWriteError(CSessionReport& report, const SRipWriteError& error) {
    CReportErrorHandle handle;
    report.AddElement(makeRipWriteErrorElement(error), &handle);
    handle.MarkFatal();
    handle.MarkShown();
}
