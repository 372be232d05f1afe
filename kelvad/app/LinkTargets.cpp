// Link targets of the internet services: their addresses, opened only when they are web
// addresses; the internet-services helper's life and the shop link.
#include "kelvad/app/KelvadApp.h"
#include "vanto/core/Exception.h"

vanto::String CKelvadApp::MakeLinkTarget(const vanto::String& target,
                                         const vanto::String& parameter) {
    vanto::String address(u"");
    try {
        // A helper with a binding takes precedence: when it answers null, the resolver is not
        // tried and the address stays empty.
        if (m_inetHelper && m_inetHelper->GetBinding()) {
            const vanto::String made = m_inetHelper->makeLinkTarget(target, parameter);
            if (!made.isNull()) {
                address = made;
            }
        } else if (m_linkResolver) {
            // The resolver gets the target alone, so parameter has no effect on this path.
            const vanto::String made = m_linkResolver(target);
            if (!made.isNull()) {
                address = made;
            }
        }
    } catch (...) {
        // The library's failure leaves the link without an address.
        address = vanto::String(u"");
    }
    return address;
}

vanto::String CKelvadApp::MakeLinkTargetSimple(const vanto::String& target) {
    return MakeLinkTarget(target, vanto::String(u""));
}

bool CKelvadApp::OpenLinkTarget(const vanto::String& target, const vanto::String& parameter) {
    const vanto::String address = MakeLinkTarget(target, parameter);
    // An empty address, whether from a null answer, an error or no source at all, gives false
    // without reaching OpenWebAddress.
    return !address.isEmpty() && OpenWebAddress(address.toStdString());
}

bool CKelvadApp::OpenLinkTargetSimple(const vanto::String& target) {
    return OpenLinkTarget(target, vanto::String(u""));
}

CZubInetHelper& CKelvadApp::CreateInetHelper(wxWindow* mainWindow) {
    // Later calls return the same helper and ignore their mainWindow until ReleaseInetHelper has
    // run.
    if (!m_inetHelper) {
        m_inetHelper = std::make_unique<CZubInetHelper>(*this);
        m_inetHelper->init(mainWindow);
    }
    return *m_inetHelper;
}

bool CKelvadApp::ReleaseInetHelper() {
    if (m_inetHelper) {
        // shutdown needs the live object, so it comes before reset; without a helper nothing
        // happens and the answer is still true.
        m_inetHelper->shutdown();
        m_inetHelper.reset();
    }
    return true;
}

bool CKelvadApp::ReleaseAudioPlayer() {
    // The player is stopped before it is deleted; a second call finds null and does nothing.
    if (m_audioPlayer) {
        m_audioPlayer->stop();
        m_audioPlayer.reset();
    }
    return true;
}

void CKelvadApp::OnBuyRecordables() {
    if (!m_inetHelper) {
        return;
    }
    const std::string address = m_inetHelper->makeBuyRecordablesAddress();
    // An empty address ends the command without a message.
    if (!address.empty()) {
        OpenWebAddress(address);
    }
}
