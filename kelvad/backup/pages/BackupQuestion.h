#pragma once
// The questions of a backup run's worker thread to the status page, answered on the GUI
// thread. The archive is built on the page's worker; when an item or a part file fails, the
// worker hands the question over and waits, the page is told through its message queue, takes
// the question on the GUI thread, shows the error dialog there and answers. Closing the bridge
// (the page leaves or goes) answers what waits, and every later question, with abort.
//
// Ask is called on the worker, Take and Answer on the GUI thread, Close and Open on the GUI
// thread; one lock guards the queue. Raises nothing.

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

// One question: the item's path, whether ignoring is an answer, and the answer (0 abort,
// 1 retry, 2 ignore) once given. The first answer counts.
class CBackupQuestion {
public:
    CBackupQuestion(std::u16string path, bool ignoreAllowed);
    CBackupQuestion(const CBackupQuestion&) = delete;
    CBackupQuestion& operator=(const CBackupQuestion&) = delete;

    const std::u16string& GetPath() const { return m_path; }
    bool IsIgnoreAllowed() const { return m_ignoreAllowed; }
    // True when this answer counted.
    bool Answer(int answer);
    // Blocks until the question is answered.
    int Wait();

private:
    const std::u16string m_path;
    const bool m_ignoreAllowed;
    std::mutex m_lock;
    bool m_answered = false;
    std::promise<int> m_answer;
    std::future<int> m_future = m_answer.get_future();
};

class CBackupQuestionBridge {
public:
    // The answer of a question that nobody can answer.
    static constexpr int kAbort = 0;

    // notify tells the GUI thread that a question waits (any thread; it only queues).
    explicit CBackupQuestionBridge(std::function<void()> notify);
    ~CBackupQuestionBridge();
    CBackupQuestionBridge(const CBackupQuestionBridge&) = delete;
    CBackupQuestionBridge& operator=(const CBackupQuestionBridge&) = delete;

    // Worker thread: queues the question, tells the GUI thread and waits for the answer;
    // abort at once while the bridge is closed.
    int Ask(const std::u16string& path, bool ignoreAllowed);
    // GUI thread: the oldest waiting question, none when none waits.
    std::shared_ptr<CBackupQuestion> Take();
    // Answers every waiting question with abort and refuses the later ones, until Open.
    void Close();
    void Open();
    bool IsOpen() const;

private:
    const std::function<void()> m_notify;
    mutable std::mutex m_lock;
    bool m_open = true;
    std::deque<std::shared_ptr<CBackupQuestion>> m_waiting;
};
