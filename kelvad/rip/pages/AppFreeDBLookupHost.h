#pragma once
// The CD-database lookup's host in the program: the application's texts, names, run report and
// rip settings, the page's wait window and the match dialog.

#include "kelvad/app/RipSettingsHost.h"
#include "kelvad/rip/FreeDBLookupHost.h"

class CKelvadApp;
class CPleaseWait;
class wxWindow;

// The server is read from the rip settings' section "FreeDB" ("ServerHost", empty by default;
// "ServerPort", 443 by default). Requests run through the wait window's worker mode, so the
// program's windows stay painted and its Cancel aborts the transfer. The match dialog opens
// over the given parent (none: the application's top window). The application and the wait
// window outlive the host. GUI thread only, but IsCancelled, which the request's thread asks.
class CAppFreeDBLookupHost final : public IFreeDBLookupHost {
public:
    static constexpr const char16_t* kSection = u"FreeDB";
    static constexpr const char16_t* kHostKey = u"ServerHost";
    static constexpr const char16_t* kPortKey = u"ServerPort";

    CAppFreeDBLookupHost(CKelvadApp& app, CPleaseWait& wait, wxWindow* dialogParent = nullptr);

    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;
    std::u16string LongName() override;
    std::u16string VersionText() override;
    CSessionReport& Report() override;
    bool IsCancelled() override;
    SFreeDBServer Server() override;
    std::u16string ProductCode() override;
    void RunRequest(const std::function<void()>& work) override;
    void SetWaitText(const std::u16string& text) override;
    const CFreeDBMatch* ChooseMatch(const std::vector<const CFreeDBMatch*>& matches, bool inexact,
                                    const std::u16string& prompt) override;

private:
    CKelvadApp& m_app;
    CAppRipSettingsHost m_settings;
    CPleaseWait& m_wait;
    wxWindow* m_dialogParent;
};
