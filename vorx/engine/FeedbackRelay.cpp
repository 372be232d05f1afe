/*
 * Passes engine messages and questions to the host's feedback object, and splits a writer's single
 * percentage into a writing and a closing phase. Each forwarding method takes its own reference
 * through host() and calls the feedback after the lock is released, so setHost may change the host
 * while a call is still running.
 */
#include "vorx/engine/FeedbackRelay.h"

#include <algorithm>

#include "vorx/Objects.h"

namespace vorx::engine {

CFeedbackRelay* CFeedbackRelay::create() {
    return new CFeedbackRelay;
}

bool CFeedbackRelay::QueryInterface(int32_t id, void** out) {
    if (id == kIdInterface || id == kIdMessageSink) {
        *out = static_cast<IMessageSink*>(this);
    } else if (id == kIdReportSink) {
        *out = static_cast<IReportSink*>(this);
    } else if (id < 0) {
        *out = this;
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

void CFeedbackRelay::setHost(IInterface* host, const FeedbackParameters& parameters) {
    // Declared before the guard, so the old host swapped into it is released after the lock is let
    // go; a host that calls back while being destroyed would otherwise block on m_lock.
    Ref<IFeedback> feedback = query<IFeedback>(host, kIdFeedback);
    std::lock_guard guard(m_lock);
    std::swap(m_host, feedback);
    m_parameters = parameters;
}

Ref<IFeedback> CFeedbackRelay::host(FeedbackParameters* parameters) {
    std::lock_guard guard(m_lock);
    if (parameters) {
        *parameters = m_parameters;
    }
    return m_host;
}

bool CFeedbackRelay::IsFiltered(int32_t) {
    return !host();
}

void CFeedbackRelay::Report(int32_t kind, int32_t level, int32_t messageId, IProperties* values) {
    FeedbackParameters parameters;
    const Ref<IFeedback> feedback = host(&parameters);
    if (!feedback || (parameters.filterDebugLevel2 && level == kDebugLevel2)) {
        return;
    }
    // Message -5 gives error word -5, and 120 gives -1; 0 passes through as 0.
    const int32_t errorWord = messageId <= 0 ? messageId : -1;
    feedback->OnMessage(kind, errorWord, 0, messageId, values);
}

void CFeedbackRelay::Progress(int32_t kind, int32_t percent) {
    if (const Ref<IFeedback> feedback = host()) {
        feedback->OnProgress(0, kind, percent);
    }
}

void CFeedbackRelay::BufferLevel(int32_t kind, int32_t level) {
    if (const Ref<IFeedback> feedback = host()) {
        feedback->OnBufferLevel(0, kind, level);
    }
}

void CFeedbackRelay::Speed(int32_t kind, double kbs) {
    if (const Ref<IFeedback> feedback = host()) {
        feedback->OnSpeed(0, kind, kbs);
    }
}

bool CFeedbackRelay::AskDecision(int32_t kind) {
    const Ref<IFeedback> feedback = host();
    return feedback && feedback->AskDecision(0, kind);
}

bool CFeedbackRelay::IsCancelled(int32_t kind) {
    // The kind is the host's question: 1 stops a write (the page's abort answer), 3 a dump or
    // an image file; the host answers each from its own answer flag.
    return AskDecision(kind);
}

IProperties* CFeedbackRelay::CreateProperties() {
    return makePropertyBag();
}

void CWriteProgress::report(int32_t runnerPercent) {
    if (!m_sink) {
        return;
    }
    const int32_t percent = std::clamp(runnerPercent, 0, 100);
    if (percent <= kWritingShare) {
        m_sink->Progress(kProgressWrite, percent * 100 / kWritingShare);
        return;
    }
    // Runs once, at the first value past the share, so the writing bar reaches 100 even when the
    // runner skipped that step. If the share were 80, 40 would report 50 for writing and 90 would
    // report 50 for closing.
    if (!m_closing) {
        m_closing = true;
        m_sink->Progress(kProgressWrite, 100);
        m_sink->Progress(kProgressReset, 0);
    }
    m_sink->Progress(kProgressClose, (percent - kWritingShare) * 100 / (100 - kWritingShare));
}

}  // namespace vorx::engine
