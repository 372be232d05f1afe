/*
 * Runs a frame window modally through a peer that createCoreWindow stores twice: with the base
 * class as its frame peer, and in m_coreModal for the modal calls. showModal returns what the
 * peer's runModal answers, while endModal, called directly or by voteOnClose, passes the peer a
 * result.
 */
#include "vanto/core/Cast.h"
#include "vanto/gui/FrameWindow.h"

namespace vanto::gui {

CModalFrameWindow::CModalFrameWindow(std::int32_t style, const String& text, IAction* closeAction,
                                     IValueList* properties, bool noProperties, std::int32_t flags,
                                     IWindowSystem* windowSystem)
    : CFrameWindow(SkipInit{}, style, properties, noProperties, flags, windowSystem) {
    // Runs here because virtual calls reach this class's overrides only after the base
    // constructors have finished.
    initFrame(style, text, closeAction);
}

CModalFrameWindow::~CModalFrameWindow() {
    dispose();
    m_coreModal = nullptr;
}

void CModalFrameWindow::createCoreWindow() {
    const P<IBase> found = getEffectiveWindowSystem()->getCoreWindowFactory(
        String(u"vanto.gui.CoreModalFrameWindowFactory"));
    const P<ICoreModalFrameWindowFactory> factory(
        strictCast<ICoreModalFrameWindowFactory>(found.get()));
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    const P<ICoreModalFrameWindow> modal =
        factory->createCoreModalFrameWindow(this, properties.get(), !properties);
    setCoreFrame(P<ICoreFrameWindow>(strictCast<ICoreFrameWindow>(modal.get())));
    m_coreModal = modal;
}

void CModalFrameWindow::releaseCoreWindow() {
    // The modal peer's geometry is not read back.
    CWindow::releaseCoreWindow();
    setCoreFrame(nullptr);
    m_coreModal = nullptr;
}

void CModalFrameWindow::setDefaultResult(std::int32_t result) {
    // The peer gets the value now, and the stored copy serves voteOnClose later.
    if (m_coreModal) {
        m_coreModal->setDefaultResult(result);
    }
    m_defaultResult = result;
}

std::int32_t CModalFrameWindow::showModal() {
    // Keeps the window alive should the last outside reference go while runModal is running.
    const P<IModalFrameWindow> self(this);
    const bool wasVisible = isVisible();
    setVisible(true);
    // A local reference, since releaseCoreWindow may clear m_coreModal during the run.
    const P<ICoreModalFrameWindow> modal = m_coreModal;
    // Without a peer nothing is waited for and the result is 0.
    const std::int32_t result = modal ? modal->runModal() : 0;
    if (!wasVisible) {
        setVisible(false);
    }
    return result;
}

void CModalFrameWindow::endModal(std::int32_t result) {
    if (m_coreModal) {
        m_coreModal->endModal(result);
    }
}

bool CModalFrameWindow::voteOnClose() {
    // A refusal by the base leaves the modal run going.
    if (!CFrameWindow::voteOnClose()) {
        return false;
    }
    endModal(m_defaultResult);
    return true;
}

}  // namespace vanto::gui
