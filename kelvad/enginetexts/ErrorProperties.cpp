/*
 * Reports errors of three kinds to an engine message sink as one message with named properties.
 * Each fill function creates a local CErrorReport, adds the party's name, code and details, and
 * the report's destructor posts the set when the function returns. Property names are part of the
 * contract with whoever reads the message, so they must not change on one side alone.
 */
#include "kelvad/enginetexts/ErrorProperties.h"

#include "kelvad/engine/EngineServices.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/String.h"
#include "vorx/Interface.h"
#include "vorx/Objects.h"

namespace {

using vorx::Ref;

// Collects the properties of one report and posts them when it goes.
class CErrorReport {
public:
    // With no target there is no property set, and that alone turns text, number and the
    // destructor into no-ops, so the fill functions need no null check. The target is kept as a
    // plain pointer and must outlive the report.
    explicit CErrorReport(vorx::IMessageSink* target)
        : m_target(target),
          m_manager(Ref<vorx::IManager>::adopt(GetLegacyManager())),
          m_properties(target ? Ref<vorx::IProperties>::adopt(target->CreateProperties())
                              : Ref<vorx::IProperties>()) {}
    // Posting here puts it after the last property has been set, on each way out of the fill
    // function. The members are still alive while this body runs.
    ~CErrorReport() {
        if (m_properties) {
            m_target->Report(kArchiveErrorCategory, kArchiveErrorCategory, kArchiveErrorMessage,
                             m_properties.get());
        }
    }
    // A copy would post the same report a second time from its own destructor.
    CErrorReport(const CErrorReport&) = delete;
    CErrorReport& operator=(const CErrorReport&) = delete;

    void text(const char* name, const std::u16string& value) {
        if (!m_properties) {
            return;
        }
        // Without a manager the text object is made directly, so the report does not depend on
        // one. The pointer is cast to its IInterface base before it becomes an integer, since no
        // base adjustment is possible afterwards.
        const auto object =
            Ref<vorx::IString>::adopt(m_manager ? m_manager->CreateString(value.c_str(), -1)
                                                : vorx::makeWideText(value.c_str(), -1));
        // The set keeps a reference of its own.
        m_properties->Set(name,
                          reinterpret_cast<uintptr_t>(static_cast<vorx::IInterface*>(object.get())),
                          vorx::kPropertyInterface);
    }
    void number(const char* name, std::int64_t value, std::int32_t kind) {
        if (m_properties) {
            // Keeps the low 32 bits and fills the rest with zeros: -5 is stored as 0xFFFFFFFB, not
            // sign-extended to 64 bits. The kind tells the reader whether to take it as signed.
            m_properties->Set(name, static_cast<uintptr_t>(static_cast<std::uint32_t>(value)),
                              kind);
        }
    }

private:
    vorx::IMessageSink* m_target;
    Ref<vorx::IManager> m_manager;
    Ref<vorx::IProperties> m_properties;
};

std::u16string utf16Of(std::string_view utf8) {
    return vanto::String::fromUTF8Bytes(utf8).toStdU16String();
}

}  // namespace

void fillErrorPropertiesZubarc(vorx::IMessageSink* target, const zubarc::CError& error,
                               const std::u16string& fileName) {
    CErrorReport report(target);
    report.text("PartyID", u"zubarc::CError");
    report.number("zubarc::CError::ErrorCode", error.getCode(), vorx::kPropertyInt32);
    report.text("zubarc::CError::Message", utf16Of(error.getMessage()));
    if (!fileName.empty()) {
        report.text("FILENAME", fileName);
    }
}

void fillErrorPropertiesBckprj(vorx::IMessageSink* target,
                               const bckprj::CFilesystemObjectException& error) {
    CErrorReport report(target);
    report.text("PartyID", u"bckprj::CFilesystemObjectException");
    report.number("bckprj::CFilesystemObjectException::Reason", error.getReason(),
                  vorx::kPropertyInt32);
    report.text("bckprj::CFilesystemObjectException::Message", utf16Of(error.getMessage()));
    // An error without a URI is still reported, just without a file name.
    if (const vanto::P<bckprj::IURI> uri = error.getUri()) {
        report.text("FILENAME", fileUrlObjectToPath(uri->toString()));
    }
}

void fillErrorPropertiesWin32(vorx::IMessageSink* target, std::uint32_t errorCode,
                              const char16_t* fileName) {
    CErrorReport report(target);
    report.text("PartyID", u"Win32Error");
    report.number("LASTERROR", errorCode, vorx::kPropertyUInt32);
    if (fileName) {
        report.text("FILENAME", fileName);
    }
}
