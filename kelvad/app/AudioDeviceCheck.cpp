/*
 * Tries an output device by opening and closing it in the probe format and writes the outcome into
 * the run report. Exceptions are caught at two levels: the inner one covers the format and the
 * opening, the outer one getting the device and reading its name. Both lead to false and to the
 * no-device entries, so a logged cause stands before the verdict.
 */
#include "kelvad/app/AudioDeviceCheck.h"

#include <string>

#include "kelvad/support/SessionReport.h"
#include "vanto/core/Exception.h"

namespace {

constexpr const char* kNoDevice = "no audio device found.";

void logFrameworkError(CSessionReport& report, const vanto::CException& error) {
    report.AddLog(u"audio device error: type: " + error.getTitle().toStdU16String() + u" text: " +
                  error.getMessage().toStdU16String());
}

void logNoDevice(CSessionReport& report) {
    report.AddLog(kNoDevice);
    report.AddError(kNoDevice);
}

}  // namespace

bool ProbeAudioOutput(const std::function<vanto::P<vanto::media::IAudioOutDevice>()>& outputDevice,
                      CSessionReport& report) {
    bool present = false;
    try {
        vanto::P<vanto::media::IAudioOutDevice> device = outputDevice();
        present = device != nullptr;
        if (device) {
            // A failure in here only clears present, so control still reaches the verdict below,
            // which writes the no-device entries once.
            try {
                const vanto::P<vanto::media::CAudioFormat> format =
                    device->findFormat(kProbeSampleRate, kProbeBytesPerSample, kProbeChannels);
                if (format) {
                    device->open(format.get());
                    device->close();
                } else {
                    report.AddLog("audio device error: could not find suitable format");
                    present = false;
                }
            } catch (const vanto::CException& error) {
                logFrameworkError(report, error);
                present = false;
            } catch (...) {
                report.AddLog("audio device error: unknown exception");
                present = false;
            }
        }
        if (present) {
            // If getName raises, the outer handlers turn the result back to false.
            report.AddLog(u"audio device found : " + device->getName().toStdU16String());
        } else {
            logNoDevice(report);
        }
        device = nullptr;
    } catch (const vanto::CException& error) {
        logFrameworkError(report, error);
        logNoDevice(report);
        present = false;
    } catch (...) {
        logNoDevice(report);
        present = false;
    }
    return present;
}
