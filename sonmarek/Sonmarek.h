#pragma once
// The sonmarek library: its three entry points and the library object through which the
// media framework binds them by name.

#include "sonmarek/Equalizer.h"
#include "sonmarek/LoudnessAnalyser.h"
#include "vanto/core/DynamicLibrary.h"

namespace sonmarek {

// The entry points as the library exports them, under the names of their functions.
using CreateEqualizerFunction = CEqualizer* (*)();
using CreateNormalizeAnalysatorFunction = CNormalizeAnalysator* (*)();
using ConvertDeltaDBValueFunction = double (*)(double);

// "createEqualizer": a new flat equalizer, owned by the caller.
CEqualizer* createEqualizer();
// "createNormalizeAnalysator": a new loudness analyser, owned by the caller.
CNormalizeAnalysator* createNormalizeAnalysator();
// "convertDeltaDBValue": a gain of deltaDb decibels as a 16.16 fixed-point factor,
// round(65536 x 10^(deltaDb / 20)).
double convertDeltaDBValue(double deltaDb);

// The library linked into the program, as a loaded library: getSymbol answers the three
// entry points by their names and null for any other name. Always loaded.
vanto::P<vanto::IDynamicLibrary> linkedLibrary();

}  // namespace sonmarek
