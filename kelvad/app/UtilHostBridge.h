#pragma once

#include "kelvad/util/UtilHost.h"

class CKelvadApp;

// The application object's side of the main program's free helpers: numbers in the user's
// format, the build's features, skin images through the skin image helpers and the control
// skin's colours. A member of CKelvadApp, registered with setUtilHost while it lives. Thread
// rules are IUtilHost's.
class CKelvadUtilHost final : public IUtilHost {
public:
    explicit CKelvadUtilHost(CKelvadApp& app) : m_app(app) {}

    std::u16string FormatNumber(std::int64_t value) override;
    bool IsFeatureEnabled(std::uint32_t feature) override;
    vanto::P<vanto::gui::IImage> LoadSkinImage(const std::u16string& nameOrPath,
                                               bool fallback) override;
    std::optional<std::uint32_t> GetControlSkinColour(int index) override;

private:
    CKelvadApp& m_app;
};
