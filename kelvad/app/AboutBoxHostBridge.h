#pragma once

#include <string>

#include "kelvad/about/AboutBoxHost.h"

class CKelvadApp;

// The application object's side of the about box: the current skin's images folder from the
// path manager, the release flag of the version text, today's local date, the control skin and
// the application's desktop opener. A member of CKelvadApp. GUI thread.
class CKelvadAboutBoxHost final : public IAboutBoxHost {
public:
    explicit CKelvadAboutBoxHost(CKelvadApp& app) : m_app(app) {}

    std::u16string GetSkinsFolder() override;
    bool IsReleaseVersion() override;
    void GetToday(int& month, int& day) override;
    void SkinControls(wxWindow& window) override;
    std::string GetDesktopOpener() override;

private:
    CKelvadApp& m_app;
};
