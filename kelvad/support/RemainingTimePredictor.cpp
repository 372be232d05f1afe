/*
 * Forwards its calls to an owned rate estimator, whose Init runs in the constructor because it
 * stamps the time from which the first sample's rate is measured.
 */
#include "kelvad/support/RemainingTimePredictor.h"

#include <utility>

CRemainingTimePredictor::CRemainingTimePredictor(CRateEstimator::Clock clock, std::int32_t window,
                                                 double minimumSpacing, double total, double offset)
    : m_estimator(std::move(clock)) {
    m_estimator.Init(window, minimumSpacing, total, offset);
}

void CRemainingTimePredictor::AddSample(double fraction) {
    m_estimator.Update(fraction);
}

double CRemainingTimePredictor::GetEstimatedEndTime() const {
    return m_estimator.GetFinishTime();
}
