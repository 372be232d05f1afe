// The engine messages of the feedback sink.

#include <algorithm>
#include <initializer_list>

#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/MessageTextSupport.h"
#include "kelvad/engine/feedback/MessageValues.h"

namespace {

constexpr int32_t kErrorsIgnored = -64;
constexpr int32_t kPlainMessage = 59;
constexpr int32_t kHighFrequencyMessage = 67;

bool isOneOf(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Prebuffering, formatting and recording failed; recording started and completed,
// prebuffering, lead-out, lead-in, data, formatting started and completed, prebuffering
// completed.
bool isDiscEvent(int32_t id) {
    return isOneOf(id, {-66, -65, -43, 37, 38, 39, 41, 65, 66, 73, 74, 75});
}

// The notices where a file is read from: only their record is kept.
bool isFileLocationNotice(int32_t id) {
    return id >= 46 && id <= 49;
}

// Mode sense and select failed, not pseudo-attached, not enough data read, the error stream
// took over, track padded: no status line of their own.
bool keepsOutOfStatus(int32_t id) {
    return isOneOf(id, {-51, -50, -41, -27, 42, 53});
}

// Speed and configuration settings, mode sense and select, short reads: shown, but never the
// error of the operation.
bool isMinorError(int32_t id) {
    return isOneOf(id, {-53, -52, -51, -50, -27});
}

}  // namespace

bool CFeedback_Impl::OnMessage(int32_t, int32_t errorIdWord, int32_t, int32_t id,
                               vorx::IProperties* values) {
    {
        const std::lock_guard lock(m_lock);
        if (!m_forwarding) {
            return true;
        }
    }
    const vorx::Ref<vorx::IManager> manager = m_host.GetEngineManager();
    CReportErrorHandle entry;
    if (id != 0) {
        const vorx::Ref<vorx::IString> xml = m_host.GetXmlFromMessageId(id, values);
        CSessionReport* report = m_host.GetSessionReport();
        if (xml && report != nullptr && xml->GetText() != nullptr) {
            report->AddXmlText(xml->GetText(), &entry);
        }
    }
    if (isDiscEvent(id)) {
        post(&STargets::discEvent, 0, id);
    }
    if (!manager) {
        return true;
    }
    const bool classified =
        m_host.IsErrorMessage(id) || m_host.IsInfoMessage(id) || m_host.IsDebugMessage(id);
    if (!classified) {
        if (id != 0) {
            // The description asks the application: it is made before the lock is taken.
            vorx::Ref<vorx::IString> description = describeEngineMessage(m_host, id, values);
            const std::lock_guard lock(m_lock);
            handleUnclassified(id, std::move(description));
        }
        return true;
    }
    if (id == kErrorsIgnored) {
        m_discChanged = true;
        const int32_t number = m_host.GetProblemNumber(0, kErrorsIgnored, nullptr);
        if (number != -1) {
            const std::lock_guard lock(m_lock);
            m_problemNumbers.insert(number);
        }
    } else if (isFileLocationNotice(id)) {
        return true;
    }
    // The texts come from the application, whose placeholders may ask a drive for its disc;
    // the engine reports from inside that drive's lock on other threads. Nothing of the
    // application is called with the sink's lock held, so the two locks are never taken in
    // the other order.
    SClassifiedTexts texts = classifiedTexts(*manager, errorIdWord, id, values);
    const std::lock_guard lock(m_lock);
    handleClassified(texts, errorIdWord, id, values, entry);
    return true;
}

void CFeedback_Impl::handleUnclassified(int32_t id, vorx::Ref<vorx::IString> description) {
    if (id != kPlainMessage && id != kHighFrequencyMessage) {
        post(&STargets::messageDetail, 0, 0, std::move(description));
    }
}

CFeedback_Impl::SClassifiedTexts CFeedback_Impl::classifiedTexts(vorx::IManager& manager,
                                                                 int32_t errorIdWord, int32_t id,
                                                                 vorx::IProperties* values) {
    SClassifiedTexts texts;
    texts.text = translateEngineMessage(m_host, id, values);
    const bool hasText = static_cast<bool>(texts.text);
    if (hasText) {
        texts.errorText = wideText(texts.text) + u"\n";
    }
    texts.description = describeEngineMessage(m_host, id, values);
    if (values != nullptr) {
        if (const std::optional<std::u16string> fileName = messageText(values, "FILENAME")) {
            if (hasText) {
                texts.errorText += localized(u"CFeedback.FileName", u"Filename:") + *fileName;
            }
            texts.fileName =
                vorx::Ref<vorx::IString>::adopt(manager.CreateString(fileName->c_str(), -1));
        }
        if (const std::optional<uint32_t> code = messageBits(values, "LASTERROR")) {
            const std::u16string systemText = systemErrorText(*code);
            if (hasText) {
                texts.errorText += u"\n" + systemText + u"\n";
            }
            if (!systemText.empty()) {
                texts.systemText =
                    vorx::Ref<vorx::IString>::adopt(manager.CreateString(systemText.c_str(), -1));
            }
        } else if (const std::optional<std::u16string> detail = messageText(values, "DETAIL");
                   detail && !detail->empty()) {
            // The engine's own files name the system's reason ("Permission denied") as the
            // detail of the failure.
            if (hasText) {
                texts.errorText += u"\n" + *detail + u"\n";
            }
            texts.systemText =
                vorx::Ref<vorx::IString>::adopt(manager.CreateString(detail->c_str(), -1));
        }
    }
    texts.registered = !isMinorError(id) && m_host.IsErrorMessage(id);
    if (texts.registered) {
        texts.problemNumber = m_host.GetProblemNumber(errorIdWord, id, values);
    }
    return texts;
}

void CFeedback_Impl::handleClassified(SClassifiedTexts& texts, int32_t errorIdWord, int32_t id,
                                      vorx::IProperties* values, const CReportErrorHandle& entry) {
    post(&STargets::messageDetail, 0, 0, std::move(texts.description));
    if (texts.text && !keepsOutOfStatus(id)) {
        post(&STargets::status, 0, 0, std::move(texts.text));
    }
    if (texts.fileName) {
        post(&STargets::status, 0, 0, std::move(texts.fileName));
    }
    if (texts.systemText) {
        post(&STargets::status, 0, 0, std::move(texts.systemText));
    }
    if (!texts.registered) {
        return;
    }
    CReportErrorHandle shown = entry;
    if (texts.problemNumber != -1) {
        m_problemNumbers.insert(texts.problemNumber);
        shown.MarkShown();
    }
    if (m_firstErrorId == 0 && !texts.errorText.empty()) {
        m_firstErrorId = id;
        m_firstErrorText = texts.errorText;
        m_firstErrorEntry = shown;
        m_firstErrorValues = vorx::Ref<vorx::IProperties>::share(values);
        m_firstErrorWord = errorIdWord;
    }
}
