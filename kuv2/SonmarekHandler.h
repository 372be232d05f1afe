#pragma once
// The media framework's binding of the sonmarek library: its equalizer, its loudness analyser
// and its decibel conversion.

#include <memory>

#include "sonmarek/Equalizer.h"
#include "sonmarek/LoudnessAnalyser.h"
#include "vanto/core/DynamicLibrary.h"
#include "vanto/core/Object.h"

namespace sonmarekhandler {

// Keeps the library object and looks every entry point up by its name again on each call.
// sonmarek is linked into the program, so the library object is its name table
// (sonmarek::linkedLibrary); nothing is loaded from disk. A library without the entry point
// asked for raises kuv2::common::CKUVError naming it. Any thread.
class CSonmarekHandler : public vanto::CObject {
public:
    CSonmarekHandler();
    // Over another library object (one with the same entry-point names).
    explicit CSonmarekHandler(vanto::P<vanto::IDynamicLibrary> library);
    ~CSonmarekHandler() override = default;

    // "createEqualizer": a flat ten-band equalizer of the library.
    std::unique_ptr<CEqualizer> createEqualizer() const;
    // "createNormalizeAnalysator": a loudness analyser of the library.
    std::unique_ptr<CNormalizeAnalysator> createNormalizeAnalysator() const;
    // "convertDeltaDBValue": the 16.16 fixed-point factor of a gain in decibels.
    double convertDeltaDBValue(double deltaDb) const;

private:
    void* entryPoint(const char* name) const;

    vanto::P<vanto::IDynamicLibrary> m_library;
};

}  // namespace sonmarekhandler
