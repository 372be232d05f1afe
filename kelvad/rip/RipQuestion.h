#pragma once
// A question of the ripping thread to the user (overwrite a file, go on after a write error):
// the thread hands it to the page and waits for the answer; the page, or a Stop, answers it
// once. Any thread.

#include <cstdint>
#include <future>
#include <mutex>
#include <string>

class CRipQuestion {
public:
    enum class EKind { overwrite, writeError, lastWriteError };

    CRipQuestion(EKind kind, std::u16string text, std::u16string path);
    CRipQuestion(const CRipQuestion&) = delete;
    CRipQuestion& operator=(const CRipQuestion&) = delete;

    EKind GetKind() const { return m_kind; }
    const std::u16string& GetText() const { return m_text; }
    const std::u16string& GetPath() const { return m_path; }
    // Yes/No for a question, OK alone for the last track's write error.
    bool HasChoice() const { return m_kind != EKind::lastWriteError; }
    // The Win32 message-box style the question is shown with: Yes/No with the question icon
    // (36), Yes/No with the information icon (68), or OK with it (64).
    std::uint32_t GetStyle() const;

    // The first answer counts; later ones are ignored. True when this one counted.
    bool Answer(bool yes);
    // Blocks until an answer is there.
    bool Wait();

private:
    const EKind m_kind;
    const std::u16string m_text;
    const std::u16string m_path;
    std::mutex m_lock;
    bool m_answered = false;
    std::promise<bool> m_answer;
    std::future<bool> m_future = m_answer.get_future();
};
