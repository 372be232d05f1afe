#include "kelvad/datadisc/DataDiscSplitterAppHost.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/support/TempFileContainer.h"

namespace {

vanto::String textOf(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

std::int64_t CDataDiscSplitterAppHost::GetMaximumDiscCapacity(std::int32_t discType,
                                                              std::int64_t hintBytes) const {
    return m_app.GetMaximumDiscCapacity(discType, hintBytes);
}

const IDiscTypeFilter* CDataDiscSplitterAppHost::GetDiscTypeFilter() const {
    return m_app.GetProjectDiscTypeFilter();
}

std::int32_t CDataDiscSplitterAppHost::GetProjectProfileInt(const std::u16string& section,
                                                            const std::u16string& name,
                                                            std::int32_t defaultValue) const {
    return m_app.GetSettings().GetProjectProfileInt(textOf(section), textOf(name), defaultValue);
}

void CDataDiscSplitterAppHost::WriteProjectProfileInt(const std::u16string& section,
                                                      const std::u16string& name,
                                                      std::int32_t value) {
    m_app.GetSettings().WriteProjectProfileInt(textOf(section), textOf(name), value);
}

std::unique_ptr<CPleaseWait> CDataDiscSplitterAppHost::ShowWaitWindow(const std::u16string& text) {
    auto wait = std::make_unique<CPleaseWait>(datadisc::toWx(text), 0, CPleaseWait::kInThread, -1,
                                              true, m_app.GetTopWindow());
    // In-thread waits show at their first pump.
    wait->PumpMessages();
    return wait;
}

void CDataDiscSplitterAppHost::ReportError(const std::u16string& text) {
    m_app.GetSessionReport().AddErrorW(text);
}

void CDataDiscSplitterAppHost::PumpMessages() {
    pumpWindowMessages();
}

std::u16string CDataDiscSplitterAppHost::NewTemporaryFile(const std::u16string& key) {
    const vanto::P<CTempFileContainer>& files = m_app.GetTempFileContainer();
    return files ? files->GetTempFile(key) : std::u16string();
}

void CDataDiscSplitterAppHost::DeleteTemporaryFile(const std::u16string& key) {
    if (const vanto::P<CTempFileContainer>& files = m_app.GetTempFileContainer()) {
        files->RemoveTempFile(key);
    }
}
