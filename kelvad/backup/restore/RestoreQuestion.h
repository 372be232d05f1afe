#pragma once
// The questions of the restore's worker thread to the status page, answered on the GUI thread.
// The restore pass runs on the page's worker; when it asks whether to overwrite a file or what
// to do after an error, the worker hands the question over as a task and waits; the page is
// told through its message queue, runs the task on the GUI thread (where the dialog is shown)
// and its result is the answer. Closing the bridge (the page leaves or goes) answers what
// waits, and every later question, with the abort answer without running it.
//
// Ask on the worker; RunWaiting, Close and Open on the GUI thread; one lock guards the queue.
// Raises nothing (a task that raises answers abort).

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class CRestoreQuestionBridge {
public:
    using Question = std::function<int()>;

    // abortAnswer is what a question gets that nobody answers; notify tells the GUI thread
    // that a question waits (any thread; it only queues).
    CRestoreQuestionBridge(int abortAnswer, std::function<void()> notify);
    ~CRestoreQuestionBridge();
    CRestoreQuestionBridge(const CRestoreQuestionBridge&) = delete;
    CRestoreQuestionBridge& operator=(const CRestoreQuestionBridge&) = delete;

    // Worker thread: queues the question, tells the GUI thread and waits for its answer; the
    // abort answer at once while the bridge is closed.
    int Ask(Question question);
    // GUI thread: runs every waiting question in turn, oldest first, and answers it; the
    // number of questions run.
    int RunWaiting();
    // Answers every waiting question with abort and refuses the later ones, until Open.
    void Close();
    void Open();
    bool IsOpen() const;

private:
    struct SWaiting {
        Question question;
        std::promise<int> answer;
    };

    const int m_abortAnswer;
    const std::function<void()> m_notify;
    mutable std::mutex m_lock;
    bool m_open = true;
    std::deque<std::shared_ptr<SWaiting>> m_waiting;
};
