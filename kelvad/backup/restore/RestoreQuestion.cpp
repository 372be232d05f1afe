/*
 * Carries questions from a worker to the GUI thread through a locked queue and brings each answer
 * back through a promise. An entry leaves the queue under the lock, in RunWaiting or Close, and
 * whichever took it sets the promise, so it is set only once. Questions and the notification run
 * with the lock released, so they may call the bridge again.
 */
#include "kelvad/backup/restore/RestoreQuestion.h"

#include <utility>

CRestoreQuestionBridge::CRestoreQuestionBridge(int abortAnswer, std::function<void()> notify)
    : m_abortAnswer(abortAnswer), m_notify(std::move(notify)) {}

CRestoreQuestionBridge::~CRestoreQuestionBridge() {
    Close();
}

int CRestoreQuestionBridge::Ask(Question question) {
    const auto waiting = std::make_shared<SWaiting>();
    waiting->question = std::move(question);
    std::future<int> answer = waiting->answer.get_future();
    {
        const std::lock_guard guard(m_lock);
        if (!m_open) {
            return m_abortAnswer;
        }
        // Queued under the same lock as the open check, so Close can't slip in between and leave a
        // question unanswered.
        m_waiting.push_back(waiting);
    }
    if (m_notify) {
        m_notify();
    }
    return answer.get();
}

int CRestoreQuestionBridge::RunWaiting() {
    int run = 0;
    for (;;) {
        std::shared_ptr<SWaiting> next;
        {
            const std::lock_guard guard(m_lock);
            if (m_waiting.empty()) {
                return run;
            }
            next = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        int answer = m_abortAnswer;
        try {
            answer = next->question ? next->question() : m_abortAnswer;
        } catch (...) {
            // Ask shares ownership of the entry, so an unset promise would never break and the
            // worker would wait forever.
            answer = m_abortAnswer;
        }
        next->answer.set_value(answer);
        ++run;
    }
}

void CRestoreQuestionBridge::Close() {
    std::deque<std::shared_ptr<SWaiting>> waiting;
    {
        const std::lock_guard guard(m_lock);
        m_open = false;
        waiting.swap(m_waiting);
    }
    for (const std::shared_ptr<SWaiting>& question : waiting) {
        question->answer.set_value(m_abortAnswer);
    }
}

void CRestoreQuestionBridge::Open() {
    const std::lock_guard guard(m_lock);
    m_open = true;
}

bool CRestoreQuestionBridge::IsOpen() const {
    const std::lock_guard guard(m_lock);
    return m_open;
}
