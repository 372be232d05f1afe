#pragma once
// The "Remaining: about N minutes" text of the write status page: progress fractions and the
// engine's remaining-time values turned into a short text that changes at most every 5 seconds.

#include <memory>

#include <wx/string.h>

#include "kelvad/status/StatusClock.h"

class CRemainingTimePredictor;
class CTransparentStatic;

// A plain member of a status page, used on the GUI thread. Idle until Start (or the first
// progress or remaining-time value), running until Stop. While running it predicts the end of
// the step from the fractions it is given; an end time that the engine gives overrides that
// prediction for as long as it lies in the future. Nothing is shown without a display.
class CEstimatedTimeRemaining {
public:
    // The text changes at most once per interval.
    static constexpr double kUpdateIntervalSeconds = 5;

    explicit CEstimatedTimeRemaining(status::TickClock clock = {});
    ~CEstimatedTimeRemaining();

    CEstimatedTimeRemaining(const CEstimatedTimeRemaining&) = delete;
    CEstimatedTimeRemaining& operator=(const CEstimatedTimeRemaining&) = delete;

    // The control that shows the text (none allowed: nothing is shown).
    void SetDisplay(CTransparentStatic* display) { m_display = display; }
    // Begins a new prediction; the next update shows at once.
    void Start();
    // The fraction of the step done (0 to 1).
    void SetProgress(double fraction);
    // The engine's remaining time of the step.
    void SetRemainingSeconds(double seconds);
    // Ends the step: the last values go in, then the prediction is dropped.
    void Stop();
    // Puts the current estimate into the display, unless it changed less than the interval ago.
    void Update();

    // The text last put into the display.
    const wxString& GetText() const { return m_text; }
    bool IsRunning() const { return m_predictor != nullptr; }

private:
    double Now() const;

    status::TickClock m_clock;
    double m_lastUpdate = 0;
    // Put in front of the text; nothing sets it so far.
    wxString m_prefix;
    std::unique_ptr<CRemainingTimePredictor> m_predictor;
    double m_knownEnd = -1;
    CTransparentStatic* m_display = nullptr;
    wxString m_text;
};

// The phrase for a remaining time in seconds ("less than a minute", "about 4 minutes",
// "about 1:30 hours"); empty when the time is negative or more than 10 hours.
wxString remainingTimePhrase(double seconds);
