#include "kelvad/status/EstimatedTimeRemaining.h"

#include <cmath>

#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/support/RemainingTimePredictor.h"
#include "wxutil/WxText.h"

namespace {

wxString text(const char* key, const char* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

// A phrase below an upper limit of seconds.
struct SPhrase {
    double below;
    const char* key;
    const char* english;
};

constexpr SPhrase kShortPhrases[] = {
    {60, "CEstimatedTimeRemainingUpdater.lessThanAMinute", "less than a minute"},
    {90, "CEstimatedTimeRemainingUpdater.1Minute", "about 1 minute"},
    {150, "CEstimatedTimeRemainingUpdater.2Minutes", "about 2 minutes"},
    {210, "CEstimatedTimeRemainingUpdater.3Minutes", "about 3 minutes"},
    {270, "CEstimatedTimeRemainingUpdater.4Minutes", "about 4 minutes"},
};

constexpr double kHour = 3600;
constexpr int kMostHours = 10;

}  // namespace

wxString remainingTimePhrase(double seconds) {
    if (seconds < 0) {
        return {};
    }
    for (const SPhrase& phrase : kShortPhrases) {
        if (seconds < phrase.below) {
            return text(phrase.key, phrase.english);
        }
    }
    if (seconds < kHour) {
        wxString minutes = text("CEstimatedTimeRemainingUpdater.Minutes", "about %MIN% minutes");
        minutes.Replace("%MIN%",
                        wxString::Format("%d", static_cast<int>(std::floor(seconds / 60 + 0.5))));
        return minutes;
    }
    const int hours = static_cast<int>(seconds / kHour);
    if (hours > kMostHours) {
        return {};
    }
    // The minutes of the hour's fraction, truncated; taken from the seconds past the whole
    // hours so that 3660 s is 1:01 and not 1:00 by a rounding of the fraction.
    const int minutes = static_cast<int>((seconds - hours * kHour) / 60);
    wxString phrase =
        text("CEstimatedTimeRemainingUpdater.HoursAndMinutes", "about %HOURS%:%MIN% hours");
    phrase.Replace("%MIN%", wxString::Format("%02d", minutes));
    phrase.Replace("%HOURS%", wxString::Format("%d", hours));
    return phrase;
}

CEstimatedTimeRemaining::CEstimatedTimeRemaining(status::TickClock clock)
    : m_clock(status::orSteady(std::move(clock))) {}

CEstimatedTimeRemaining::~CEstimatedTimeRemaining() = default;

double CEstimatedTimeRemaining::Now() const {
    return m_clock() / 1000.0;
}

void CEstimatedTimeRemaining::Start() {
    m_predictor = std::make_unique<CRemainingTimePredictor>([this] { return Now(); });
    m_lastUpdate = Now() - kUpdateIntervalSeconds;
}

void CEstimatedTimeRemaining::SetProgress(double fraction) {
    if (!m_predictor) {
        Start();
    }
    m_predictor->AddSample(fraction);
    Update();
}

void CEstimatedTimeRemaining::SetRemainingSeconds(double seconds) {
    if (!m_predictor) {
        Start();
    }
    m_knownEnd = Now() + seconds;
    Update();
}

void CEstimatedTimeRemaining::Stop() {
    if (!m_predictor) {
        Start();
    }
    m_predictor->AddSample(1.0);
    Update();
    m_knownEnd = Now();
    Update();
    m_predictor.reset();
    m_lastUpdate = 0;
    m_knownEnd = -1;
}

void CEstimatedTimeRemaining::Update() {
    if (m_display == nullptr || !m_predictor) {
        return;
    }
    const double now = Now();
    if (now - m_lastUpdate < kUpdateIntervalSeconds) {
        return;
    }
    m_lastUpdate = now;
    double end = m_knownEnd;
    if (now > m_knownEnd) {
        end = m_predictor->GetEstimatedEndTime();
    }
    const wxString phrase = remainingTimePhrase(end - now);
    const wxString body = phrase.empty()
                              ? wxString()
                              : text("CEstimatedTimeRemaining.Prefix", "Remaining:") + " " + phrase;
    const wxString shown = m_prefix + " " + body;
    m_text = shown == " " ? wxString() : shown + " ";
    m_display->SetText(m_text);
    // The text is transparent: the page's background below it is drawn again at once. A
    // hidden display needs no drawing; it is drawn when it shows again.
    if (!m_display->IsShown()) {
        return;
    }
    if (wxWindow* parent = m_display->GetParent()) {
        parent->RefreshRect(m_display->GetRect(), true);
        parent->Update();
    }
}
