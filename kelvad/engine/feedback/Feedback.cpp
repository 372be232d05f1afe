/*
 * Receives the engine's callbacks and turns them into window messages, stored answers and running
 * figures. Progress, buffer and speed reports are thinned out by time before post() hands them to
 * the window registered for them, and the progress and decision callbacks also let the pump thread
 * handle its window messages. m_lock guards the kept error and the speed report, m_targetsLock the
 * window targets; reportSpeeds() needs both and takes m_targetsLock inside m_lock, so the opposite
 * order could deadlock. Answers and targets must be set before the engine asks or reports, since a
 * callback uses what is stored at that moment.
 */
#include "kelvad/engine/feedback/Feedback.h"

#include <chrono>
#include <cstdio>

#include <tinyxml.h>

namespace {

// The count is cut to 32 bits and wraps after about 49.7 days. Intervals are therefore worked out
// by unsigned subtraction, which stays right across the wrap: from 4294967290 to 10 is 16 ms.
uint32_t steadyMilliseconds() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Kinds of progress reports.
bool isMainProgress(int32_t kind) {
    return kind == 1 || kind == 8 || kind == 25;
}
bool isStepProgress(int32_t kind) {
    return kind == 2 || kind == 3 || kind == 5;
}
bool isPhaseProgress(int32_t kind) {
    return kind == 9 || kind == 26 || kind == 27;
}
constexpr int32_t kProgressReset = 7;
constexpr int32_t kSpeedWrite = 0;
constexpr int32_t kSpeedRead = 1;
constexpr int32_t kBufferWrite = 0;
// Progress states of a display outside the program.
constexpr int32_t kStateNormal = 1;
constexpr int32_t kStatePhase = 2;

std::string speedText(double speed) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", speed);
    return text;
}

}  // namespace

// An empty clock or pump selects the default one, so a caller can supply its own time source. The
// time stamps start at the present, which makes the first buffer and speed reports wait a full
// interval.
CFeedback_Impl::CFeedback_Impl(IFeedbackHost& host, Clock clock, Pump pump)
    : m_host(host),
      m_clock(clock ? std::move(clock) : Clock(&steadyMilliseconds)),
      m_pump(pump ? std::move(pump) : Pump(&pumpWindowMessages)) {
    const uint32_t now = m_clock();
    m_lastSpeedReport = now;
    m_lastPump = now;
    m_lastProgressPost = now;
    m_lastBufferPost = now;
}

CFeedback_Impl::~CFeedback_Impl() = default;

int32_t CFeedback_Impl::AddRef() {
    return m_references.fetch_add(1) + 1;
}

int32_t CFeedback_Impl::Release() {
    // fetch_sub returns the count before the subtraction, so exactly one caller sees 1 and
    // deletes. The object must therefore have been created with new.
    if (m_references.fetch_sub(1) == 1) {
        delete this;
        return 0;
    }
    return 1;
}

bool CFeedback_Impl::QueryInterface(int32_t id, void** out) {
    if (out == nullptr) {
        return false;
    }
    // Two ids are known, and both lead to the same IFeedback pointer. Any other id clears the
    // caller's pointer; a successful query adds a reference that the caller has to release.
    if (id != vorx::kIdInterface && id != vorx::kIdFeedback) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<vorx::IFeedback*>(this);
    return true;
}

bool CFeedback_Impl::OnProgress(int32_t, int32_t kind, int32_t percent) {
    pumpIfDue();
    const uint32_t now = m_clock();
    // Falling below the threshold starts a new run, whose first nearly finished report may again
    // pass ahead of time.
    if (percent < kProgressNearlyDone) {
        m_reached99 = false;
    }
    bool passes = true;
    // Within the interval an ordinary report is dropped, but the first one at or above
    // kProgressNearlyDone passes, so that the display does not stop short of the end. Further ones
    // in the same run wait for the interval again.
    if (now - m_lastProgressPost.load() <= kProgressIntervalMs) {
        if (m_reached99) {
            passes = false;
        } else if (percent < kProgressNearlyDone) {
            return true;
        }
    }
    if (passes) {
        const double fraction = percent / 100.0;
        if (isMainProgress(kind) || isStepProgress(kind)) {
            // Main and step progress change the stored fraction only when post() succeeds; reset
            // and phase progress store it in either case. Kind 2 at 40 percent leaves 0.4 and
            // kStateNormal.
            if (post(&STargets::progress, kind, percent)) {
                setProgress(fraction, isMainProgress(kind) ? kStatePhase : kStateNormal);
            }
        } else if (kind == kProgressReset) {
            setProgress(fraction, kStateNormal);
            post(&STargets::reset, kind, percent);
        } else if (isPhaseProgress(kind)) {
            setProgress(fraction, kStatePhase);
            post(&STargets::phaseProgress, kind, percent);
        }
        m_lastProgressPost = now;
    }
    if (percent >= kProgressNearlyDone) {
        m_reached99 = true;
    }
    return true;
}

bool CFeedback_Impl::OnBufferLevel(int32_t, int32_t kind, int32_t level) {
    const uint32_t now = m_clock();
    // A level that arrives within the interval is dropped, not queued; the next one after it is
    // posted with its own value.
    if (now - m_lastBufferPost.load() > kBufferIntervalMs) {
        if (kind == kBufferWrite) {
            post(&STargets::bufferLevel, 0, level);
        }
        m_lastBufferPost = now;
    }
    return true;
}

// Nobody is asked at this point: the reply comes from answers stored earlier, and a kind without a
// case gets false. Kind 3 is satisfied by either of two answers.
bool CFeedback_Impl::AskDecision(int32_t, int32_t kind) {
    pumpIfDue();
    switch (kind) {
        case 1:
            return m_answerA;
        case 3:
            return m_answerA || m_answerB;
        case 2:
            return m_answerD;
        case 6:
        case 7:
        case 24:
            return m_answerC;
        case 8:
            return m_answerE;
        default:
            return false;
    }
}

bool CFeedback_Impl::OnSpeed(int32_t, int32_t kind, double value) {
    if (kind == kSpeedWrite) {
        // Moving average that gives each new sample a tenth of the weight: an average of 1000 and
        // a sample of 2000 give 900 + 200 = 1100. A single outlier thus moves the display little.
        m_writeSpeed = 0.9 * m_writeSpeed.load() + 0.1 * value;
    } else if (kind == kSpeedRead) {
        m_readSpeed = 0.1 * value + 0.9 * m_readSpeed.load();
    }
    const uint32_t now = m_clock();
    // This first test runs without the lock, so that calls within the interval return without
    // waiting for m_lock.
    if (now - m_lastSpeedReport.load() > kSpeedReportIntervalMs) {
        const std::lock_guard lock(m_lock);
        // Another engine thread may have reported while this one waited for the lock.
        if (now - m_lastSpeedReport.load() > kSpeedReportIntervalMs) {
            reportSpeeds(now);
        }
    }
    return true;
}

// The caller must hold m_lock. Both averages are copied once, so the windows and the run report
// get the same figures even if another thread adds a sample meanwhile.
void CFeedback_Impl::reportSpeeds(uint32_t now) {
    const double read = m_readSpeed;
    const double write = m_writeSpeed;
    // The first number tells the window which speed it gets, 1 for read and 0 for write. The
    // fraction is cut off for the window, 1385.7 becoming 1385, while the report below keeps it.
    post(&STargets::speed, 1, static_cast<int64_t>(read));
    post(&STargets::speed, 0, static_cast<int64_t>(write));
    m_lastSpeedReport = now;
    if (CSessionReport* report = m_host.GetSessionReport()) {
        TiXmlElement performance("performance");
        TiXmlElement readSpeed("vorx:read-speed");
        readSpeed.SetAttribute("value", speedText(read).c_str());
        TiXmlElement writeSpeed("vorx:write-speed");
        writeSpeed.SetAttribute("value", speedText(write).c_str());
        // InsertEndChild stores a copy of the element, so the attributes must be set before this
        // call and the local elements may end with the block.
        performance.InsertEndChild(readSpeed);
        performance.InsertEndChild(writeSpeed);
        report->AddElement(performance);
    }
}

void CFeedback_Impl::pumpIfDue() {
    const std::thread::id thread = m_pumpThread;
    // A default thread id means that no pump is set. Engine callbacks on other threads leave at
    // once, because a thread can only handle the messages of its own windows.
    if (thread == std::thread::id() || thread != std::this_thread::get_id()) {
        return;
    }
    const uint32_t now = m_clock();
    if (now - m_lastPump.load() <= m_pumpInterval.load()) {
        return;
    }
    // The time is noted before pumping, so that a handler that leads back into this method does
    // not pump again straight away.
    m_lastPump = now;
    m_pump();
}

void CFeedback_Impl::setProgress(double fraction, int32_t state) {
    m_progressFraction = fraction;
    m_progressState = state;
}

// The interval is stored before the thread, since pumpIfDue() checks the thread first and should
// then find the matching interval. A default thread id turns pumping off.
void CFeedback_Impl::SetMessagePump(std::thread::id thread, uint32_t intervalMs) {
    m_pumpInterval = intervalMs;
    m_pumpThread = thread;
}

void CFeedback_Impl::Resume() {
    const std::lock_guard lock(m_lock);
    m_forwarding = true;
}

void CFeedback_Impl::Suspend() {
    const std::lock_guard lock(m_lock);
    m_forwarding = false;
}

// Window and message id are replaced together under the lock, so a post cannot pair a new window
// with an old message.
void CFeedback_Impl::setTarget(SWindowTarget STargets::*which, wxWindow* window, uint32_t message) {
    const std::lock_guard lock(m_targetsLock);
    m_targets.*which = SWindowTarget{window, message};
}

bool CFeedback_Impl::post(SWindowTarget STargets::*which, int32_t wParam, int64_t lParam,
                          vorx::Ref<vorx::IInterface> object, std::optional<double> value) {
    // The lock is held until the message has been handed over. Once setTarget() has returned, no
    // post to the former window is still under way, so a target should be replaced before its
    // window is destroyed.
    const std::lock_guard lock(m_targetsLock);
    return postWindowMessage(m_targets.*which, wParam, lParam, std::move(object), value);
}

void CFeedback_Impl::SetStatusTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::status, window, message);
}
void CFeedback_Impl::SetResetTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::reset, window, message);
}
void CFeedback_Impl::SetProgressTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::progress, window, message);
}
void CFeedback_Impl::SetPhaseProgressTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::phaseProgress, window, message);
}
void CFeedback_Impl::SetBufferLevelTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::bufferLevel, window, message);
}
void CFeedback_Impl::SetMessageDetailTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::messageDetail, window, message);
}
void CFeedback_Impl::SetSpeedTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::speed, window, message);
}
void CFeedback_Impl::SetDiscEventTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::discEvent, window, message);
}
void CFeedback_Impl::SetValueTarget(wxWindow* window, uint32_t message) {
    setTarget(&STargets::value, window, message);
}

void CFeedback_Impl::PostValue(double value) {
    // The number travels as the separate double, because lParam is an integer and would lose the
    // fraction.
    post(&STargets::value, 0, 0, {}, value);
}

void CFeedback_Impl::SetAnswerA(bool answer) {
    m_answerA = answer;
}
void CFeedback_Impl::SetAnswerB(bool answer) {
    m_answerB = answer;
}
void CFeedback_Impl::SetAnswerC(bool answer) {
    m_answerC = answer;
}
void CFeedback_Impl::SetAnswerD(bool answer) {
    m_answerD = answer;
}
void CFeedback_Impl::SetAnswerE(bool answer) {
    m_answerE = answer;
}

// Returns the entry of the kept error, not the run report that the host's method of the same name
// gives.
CReportErrorHandle CFeedback_Impl::GetSessionReport() {
    const std::lock_guard lock(m_lock);
    return m_firstErrorEntry;
}

// The result is the message id of the first error, not a plain yes or no; it is 0 after
// ResetErrors().
int32_t CFeedback_Impl::HasError() {
    const std::lock_guard lock(m_lock);
    return m_firstErrorId;
}

std::u16string CFeedback_Impl::GetLastErrorText() {
    const std::lock_guard lock(m_lock);
    return m_firstErrorText;
}

vorx::Ref<vorx::IProperties> CFeedback_Impl::GetLastErrorMessage() {
    const std::lock_guard lock(m_lock);
    return m_firstErrorValues;
}

// Gives the stored error word, which is a different number from the id in HasError() and has -1,
// not 0, as its empty value.
int32_t CFeedback_Impl::GetLastErrorId() {
    const std::lock_guard lock(m_lock);
    return m_firstErrorWord;
}

// The set is copied under the lock, so the caller can walk through it while the engine goes on
// reporting.
std::set<int32_t> CFeedback_Impl::GetReportEntries() {
    const std::lock_guard lock(m_lock);
    return m_problemNumbers;
}

// All six fields are cleared in one locked step, so a getter does not meet a half-cleared error.
// Two getter calls in a row can still fall on either side of a reset.
void CFeedback_Impl::ResetErrors() {
    const std::lock_guard lock(m_lock);
    m_firstErrorId = 0;
    m_firstErrorValues.reset();
    m_firstErrorWord = -1;
    m_firstErrorText.clear();
    m_firstErrorEntry = CReportErrorHandle();
    m_problemNumbers.clear();
}

void CFeedback_Impl::ClearDiscChangedFlag() {
    m_discChanged = false;
}
bool CFeedback_Impl::IsDiscChanged() const {
    return m_discChanged;
}
void CFeedback_Impl::ClearFlagB() {
    m_flagB = false;
}
bool CFeedback_Impl::GetFlagB() const {
    return m_flagB;
}
// This is the moving average from OnSpeed(), which favours recent samples, and not the mean over
// the whole run.
double CFeedback_Impl::GetAverageWriteSpeed() const {
    return m_writeSpeed;
}
double CFeedback_Impl::GetAverageReadSpeed() const {
    return m_readSpeed;
}
double CFeedback_Impl::GetProgressFraction() const {
    return m_progressFraction;
}
int32_t CFeedback_Impl::GetProgressState() const {
    return m_progressState;
}
// Only the fraction goes back to zero; the progress state stays as it was and no window is told.
void CFeedback_Impl::ResetProgressWindow() {
    m_progressFraction = 0.0;
}
