#pragma once
// The disc splitters' host over the application object: capacities and the project's
// disc-type filter, the project type's settings, the wait window, the run report, the message
// pump and the temporary-file container of the run (the program's private temporary folder).
// Holds a reference to the application, which outlives the splitters. GUI thread.

#include "kelvad/datadisc/DataDiscSplitterHost.h"

class CKelvadApp;

class CDataDiscSplitterAppHost : public IDataDiscSplitterHost {
public:
    explicit CDataDiscSplitterAppHost(CKelvadApp& app) : m_app(app) {}

    std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                        std::int64_t hintBytes) const override;
    const IDiscTypeFilter* GetDiscTypeFilter() const override;
    std::int32_t GetProjectProfileInt(const std::u16string& section, const std::u16string& name,
                                      std::int32_t defaultValue) const override;
    void WriteProjectProfileInt(const std::u16string& section, const std::u16string& name,
                                std::int32_t value) override;
    std::unique_ptr<CPleaseWait> ShowWaitWindow(const std::u16string& text) override;
    void ReportError(const std::u16string& text) override;
    void PumpMessages() override;
    std::u16string NewTemporaryFile(const std::u16string& key) override;
    void DeleteTemporaryFile(const std::u16string& key) override;

private:
    CKelvadApp& m_app;
};
