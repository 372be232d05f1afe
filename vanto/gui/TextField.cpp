/*
 * Implements a one-line label and its wrapping variant on top of the window's handling of peers.
 * Making the core window asks a factory for the peer, keeps a typed pointer to it and hands it to
 * the window; releasing lets the window go first and then drops the typed pointer. The alignment
 * is stored in the label itself and so outlasts a peer.
 */
#include "vanto/gui/TextField.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CTextField::CTextField(IValueList* properties, bool noProperties, std::int32_t flags,
                       IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {}

CTextField::~CTextField() {
    dispose();
}

void CTextField::setTextAlign(std::int32_t align) {
    // The peer comes first, so if it raises, the stored alignment keeps its old value.
    if (m_peer) {
        m_peer->setAlignment(align);
    }
    m_align = align;
}

void CTextField::setUp(const String& text, IWindow* parent, ILayoutGroup* group,
                       const P<ILayoutParams>& params, IValueList* properties) {
    if (properties) {
        setTextAlign(properties->getInt(String(u"textAlign"), kTextAlignLeft));
    }
    initWindow(text, parent, group, params);
}

void CTextField::createCoreWindow() {
    m_peer = makeControlPeer<ICoreTextFieldFactory>(
        *this, corefactory::kTextField,
        [this](ICoreTextFieldFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreTextField(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CTextField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CTextArea::CTextArea(IValueList* properties, bool noProperties, std::int32_t flags,
                     IWindowSystem* windowSystem)
    : CTextField(properties, noProperties, flags, windowSystem) {}

CTextArea::~CTextArea() {
    // Called while the object is still a CTextArea: virtual calls made from a base destructor no
    // longer reach this class's overrides.
    dispose();
}

void CTextArea::createCoreWindow() {
    m_areaPeer = makeControlPeer<ICoreTextAreaFactory>(
        *this, corefactory::kTextArea,
        [this](ICoreTextAreaFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreTextArea(this, properties, none);
        });
    // The inherited pointer refers to the same peer, so setTextAlign reaches a text area without
    // an override.
    m_peer = m_areaPeer;
    setCoreWindow(m_areaPeer);
}

void CTextArea::releaseCoreWindow() {
    CTextField::releaseCoreWindow();
    m_areaPeer = nullptr;
}

}  // namespace vanto::gui
