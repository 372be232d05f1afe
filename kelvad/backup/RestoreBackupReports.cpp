// What the restore manager reports to the engine's message sink and logs into the session
// report.
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/win32/Win32Error.h"
#include "vorx/Manager.h"
#include "vorx/Objects.h"
#include "vorx/Properties.h"
#include "zubarc/Error.h"

namespace {
// Begin and end must pass the same name, since EndProcess finds the process by it.
constexpr const char* kReadIndexProcess = "read-index";
}  // namespace

// Sends an archive error carrying a bare numeric code. With no message sink, or if the sink yields
// no property set, the error is dropped silently.
void CRestoreBackupManager::ReportError(int code) {
    vorx::IMessageSink* const sink = m_messageSink.get();
    if (!sink) {
        return;
    }
    const auto properties = vorx::Ref<vorx::IProperties>::adopt(sink->CreateProperties());
    if (!properties) {
        return;
    }
    const auto party = vorx::Ref<vorx::IString>::adopt(
        m_engineManager ? m_engineManager->CreateString(u"CRestoreBackupManager", -1)
                        : vorx::makeWideText(u"CRestoreBackupManager", -1));
    // The cast to IInterface comes before the integer cast, so the stored address is that of the
    // interface base.
    properties->Set("PartyID",
                    reinterpret_cast<uintptr_t>(static_cast<vorx::IInterface*>(party.get())),
                    vorx::kPropertyInterface);
    // Going through 32 unsigned bits stops sign extension: -1 is stored as 0xFFFFFFFF, even where
    // uintptr_t has 64 bits.
    properties->Set("CRestoreBackupManager::ErrorCode",
                    static_cast<uintptr_t>(static_cast<std::uint32_t>(code)), vorx::kPropertyInt32);
    sink->Report(kArchiveErrorCategory, kArchiveErrorCategory, kArchiveErrorMessage,
                 properties.get());
}

void CRestoreBackupManager::ReportArchiveError(const zubarc::CError& error,
                                               const std::u16string& fileName) {
    fillErrorPropertiesZubarc(m_messageSink.get(), error, fileName);
}

// Expects an errno value, which is translated to a Win32 code before the properties are filled.
void CRestoreBackupManager::ReportFileError(int error, const std::u16string& path) {
    fillErrorPropertiesWin32(m_messageSink.get(), vanto::win32::win32ErrorOfErrno(error),
                             path.c_str());
}

void CRestoreBackupManager::BeginReadIndexProcess() {
    CSessionReport* const report = m_host ? m_host->GetSessionReport() : nullptr;
    if (!report) {
        return;
    }
    // Closes a process still open from an earlier call, so two begins in a row do not nest. On the
    // first call the flag is false and nothing is closed.
    EndReadIndexProcess();
    report->PushElement(report->BeginProcess(kReadIndexProcess));
    m_readIndexProcess = true;
}

// Without a begun process the report is left alone, so extra calls do no harm. The flag is cleared
// even when the report is gone.
void CRestoreBackupManager::EndReadIndexProcess() {
    CSessionReport* const report = m_host ? m_host->GetSessionReport() : nullptr;
    if (report && m_readIndexProcess) {
        report->EndProcess(kReadIndexProcess);
    }
    m_readIndexProcess = false;
}
