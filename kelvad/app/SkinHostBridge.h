#pragma once

#include <cstdint>
#include <string>

#include "kelvad/skin/SkinHost.h"

class CKelvadApp;

// The application object's side of the skins: the build's feature bits, the path manager's
// folders, the start-up task, the module preparation, the wait window and the message box. A member
// of CKelvadApp. GUI thread.
class CKelvadSkinHost final : public ISkinHost {
public:
    explicit CKelvadSkinHost(CKelvadApp& app) : m_app(app) {}

    bool IsFeatureEnabled(std::uint32_t bit) override;
    std::u16string GetFolder(unsigned module, unsigned folder) override;
    void WaitForStartupTask() override;
    void PrepareModule(int kind) override;
    void RunWithWaitWindow(const std::u16string& text, const std::function<void()>& work) override;
    void ShowError(const std::u16string& message) override;

private:
    CKelvadApp& m_app;
};
