#pragma once
// The smoothed progress rate behind the remaining-time texts.

#include <cstdint>
#include <functional>

// The estimator's clock: milliseconds of a steady clock, read as an unsigned 32-bit number,
// in seconds.
double rateEstimatorClock();

// Estimates when a task finishes from samples of its progress (0 to 1). Samples closer than
// the minimum interval to the last one are ignored; the first accepted one sets the rate, each
// later one weighs 1/n (at least 1/window) in the running average. A value type for one
// thread; the clock is injectable for tests.
class CRateEstimator {
public:
    using Clock = std::function<double()>;

    explicit CRateEstimator(Clock clock = &rateEstimatorClock) : m_clock(std::move(clock)) {}

    // window: samples the average spans at most; minimumInterval: seconds between samples;
    // total: the work that progress 1.0 stands for; offset: work added to what remains.
    void Init(std::int32_t window, double minimumInterval, double total, double offset);
    void Update(double progress);
    // Clock seconds at which the work is expected to end, -1 while the rate is not positive.
    double GetFinishTime() const;
    double GetRate() const { return m_rate; }

private:
    Clock m_clock;
    double m_minimumInterval = 1;
    std::int32_t m_window = 100;
    std::int32_t m_samples = 0;
    double m_total = 1;
    double m_offset = 0;
    double m_rate = -1;
    double m_lastTime = 0;
    double m_lastValue = 0;
};
