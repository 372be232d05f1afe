#pragma once
// When a step of a long operation will end, predicted from the fractions it has done so far.

#include <cstdint>

#include "kelvad/support/RateEstimator.h"

// The remaining-time predictor of the status pages: a rate estimator made ready at
// construction, fed with the fraction done (0 to 1) and asked for the end time. Samples closer
// than the minimum spacing to the last accepted one are ignored. A value type for one thread;
// the clock (seconds) is injectable for tests.
class CRemainingTimePredictor {
public:
    // The status pages' predictor: 100 samples, 1 s apart at least, total 1, no offset.
    static constexpr std::int32_t kWindow = 100;
    static constexpr double kMinimumSpacing = 1.0;

    explicit CRemainingTimePredictor(CRateEstimator::Clock clock = &rateEstimatorClock,
                                     std::int32_t window = kWindow,
                                     double minimumSpacing = kMinimumSpacing, double total = 1.0,
                                     double offset = 0.0);

    void AddSample(double fraction);
    // Clock seconds at which the step is expected to end, -1 while the rate is not positive.
    double GetEstimatedEndTime() const;

private:
    CRateEstimator m_estimator;
};
