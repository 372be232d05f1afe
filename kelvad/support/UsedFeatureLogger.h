#pragma once
// How often the user started each kind of project, counted across runs.

#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace kelvat {

// The counters live in the application's settings, section "Logs", entry = the feature number in
// decimal. Reference counted, no state of its own; GUI thread only. Settings failures are the
// settings store's and are not reported.
class CUsedFeatureLogger : public vanto::CObject {
public:
    // Features 0 to kReportedFeatures - 1 appear in the report; higher ones are counted only.
    static constexpr int kReportedFeatures = 40;

    // Adds one to the feature's counter; argument (the project start's further number) is
    // not used.
    virtual void logFeature(int feature, int argument);
    // The counters as XML: "info" with five "entry" elements, each "value" holding the eight
    // counters of a group as two-digit hex pairs of "%04X" (the first four digits), each pair
    // followed by a blank.
    virtual std::string getReport();
};

}  // namespace kelvat

// The application's factory of the run's logger.
vanto::P<kelvat::CUsedFeatureLogger> newUsedFeatureLogger();
