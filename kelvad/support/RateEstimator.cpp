/*
 * Keeps a running average of progress per second and extrapolates it to an end time. Init stamps
 * the starting time, and each accepted Update measures its rate from the previous accepted sample.
 */
#include "kelvad/support/RateEstimator.h"

#include <algorithm>
#include <chrono>

double rateEstimatorClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    return milliseconds / 1000.0;
}

void CRateEstimator::Init(std::int32_t window, double minimumInterval, double total,
                          double offset) {
    m_window = window;
    m_minimumInterval = minimumInterval;
    m_total = total;
    m_offset = offset;
    // A negative rate means none yet, so the next accepted sample sets it outright.
    m_rate = -1;
    m_samples = 0;
    m_lastTime = m_clock();
    m_lastValue = 0;
}

void CRateEstimator::Update(double progress) {
    const double now = m_clock();
    const double elapsed = now - m_lastTime;
    // A clock that has not moved gives no rate (a zero minimum interval would divide by 0).
    if (m_minimumInterval > elapsed || elapsed <= 0) {
        return;
    }
    ++m_samples;
    const double rate = (progress - m_lastValue) / elapsed;
    if (m_rate < 0) {
        m_rate = rate;
    } else {
        // With a window of 100 the third sample weighs 1/3 and the 200th 1/100; the lower bound of
        // 1 prevents a division by zero.
        const double weight = 1.0 / std::max(1, std::min(m_samples, m_window));
        m_rate = m_rate * (1 - weight) + weight * rate;
    }
    m_lastTime = now;
    m_lastValue = progress;
}

double CRateEstimator::GetFinishTime() const {
    if (m_rate > 0) {
        // At progress 0.25, total 1, offset 0 and rate 0.05, 0.75 / 0.05 = 15 seconds remain after
        // the last sample.
        const double remaining = ((1 - m_lastValue) * m_total + m_offset) / m_rate;
        if (remaining >= 0) {
            return remaining + m_lastTime;
        }
    }
    return -1;
}
