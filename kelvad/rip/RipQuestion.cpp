/*
 * Holds a question about a file and passes its yes or no from the answering side to the waiting
 * one: Wait blocks until Answer has set the value.
 */
#include "kelvad/rip/RipQuestion.h"

#include <utility>

namespace {

constexpr std::uint32_t kMbYesNo = 0x4;
constexpr std::uint32_t kMbIconQuestion = 0x20;
constexpr std::uint32_t kMbIconInformation = 0x40;

}  // namespace

CRipQuestion::CRipQuestion(EKind kind, std::u16string text, std::u16string path)
    : m_kind(kind), m_text(std::move(text)), m_path(std::move(path)) {}

std::uint32_t CRipQuestion::GetStyle() const {
    switch (m_kind) {
        case EKind::overwrite:
            return kMbYesNo | kMbIconQuestion;
        case EKind::writeError:
            return kMbYesNo | kMbIconInformation;
        case EKind::lastWriteError:
            // The last write error gets no yes/no buttons, only the information icon.
            break;
    }
    return kMbIconInformation;
}

bool CRipQuestion::Answer(bool yes) {
    const std::lock_guard guard(m_lock);
    // The value can be set only once, so under the lock the first answer wins and later ones
    // return false.
    if (m_answered) {
        return false;
    }
    m_answered = true;
    m_answer.set_value(yes);
    return true;
}

bool CRipQuestion::Wait() {
    return m_future.get();
}
