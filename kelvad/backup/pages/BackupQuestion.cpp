/*
 * Carries a question from one thread to another and blocks the asker until an integer answer comes
 * back. Ask queues a shared question and waits on its future, Take hands out the oldest one, and
 * Answer fulfils its promise. Close reaches only questions still queued, so one already taken must
 * be answered by its taker, or the asker keeps waiting.
 */
#include "kelvad/backup/pages/BackupQuestion.h"

#include <utility>

CBackupQuestion::CBackupQuestion(std::u16string path, bool ignoreAllowed)
    : m_path(std::move(path)), m_ignoreAllowed(ignoreAllowed) {}

bool CBackupQuestion::Answer(int answer) {
    const std::lock_guard guard(m_lock);
    // A promise takes one value and a second set_value throws, so a late answer is turned away
    // here.
    if (m_answered) {
        return false;
    }
    m_answered = true;
    m_answer.set_value(answer);
    return true;
}

int CBackupQuestion::Wait() {
    return m_future.get();
}

CBackupQuestionBridge::CBackupQuestionBridge(std::function<void()> notify)
    : m_notify(std::move(notify)) {}

CBackupQuestionBridge::~CBackupQuestionBridge() {
    Close();
}

int CBackupQuestionBridge::Ask(const std::u16string& path, bool ignoreAllowed) {
    const auto question = std::make_shared<CBackupQuestion>(path, ignoreAllowed);
    {
        const std::lock_guard guard(m_lock);
        if (!m_open) {
            return kAbort;
        }
        m_waiting.push_back(question);
    }
    // Runs outside the lock, so a notify that calls Take directly does not deadlock.
    if (m_notify) {
        m_notify();
    }
    return question->Wait();
}

std::shared_ptr<CBackupQuestion> CBackupQuestionBridge::Take() {
    const std::lock_guard guard(m_lock);
    if (m_waiting.empty()) {
        return {};
    }
    std::shared_ptr<CBackupQuestion> question = std::move(m_waiting.front());
    m_waiting.pop_front();
    return question;
}

void CBackupQuestionBridge::Close() {
    std::deque<std::shared_ptr<CBackupQuestion>> waiting;
    {
        const std::lock_guard guard(m_lock);
        m_open = false;
        waiting.swap(m_waiting);
    }
    for (const std::shared_ptr<CBackupQuestion>& question : waiting) {
        question->Answer(kAbort);
    }
}

void CBackupQuestionBridge::Open() {
    const std::lock_guard guard(m_lock);
    m_open = true;
}

bool CBackupQuestionBridge::IsOpen() const {
    const std::lock_guard guard(m_lock);
    return m_open;
}
