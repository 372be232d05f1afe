/*
 * Routes the messages of skinned controls to the painters that answer them. Sixty public methods,
 * three for each control kind, are stamped out by a macro and forward to three private helpers
 * that take the kind as an argument. The helpers look the painter up in one map keyed by kind and
 * provider address; handing over a message or a window procedure makes a painter that is not there
 * yet, while the step after a message only uses one that exists.
 */
#include "common/skin/SkinMessageOverride.h"

#include "common/skin/SkinnedPainterBase.h"

namespace common::skin {

CBaseSkinMessageOverride::~CBaseSkinMessageOverride() = default;

// Returns a shared pointer rather than a reference, so null can stand for "no painter yet" and the
// caller keeps the painter alive while using it.
std::shared_ptr<CSkinnedPainterBase> CBaseSkinMessageOverride::findPainter(
    EPainterKind kind, vanto::gui::IBaseSkinProvider* provider) const {
    const auto found = m_painters.find(
        {static_cast<std::int32_t>(kind), reinterpret_cast<std::uintptr_t>(provider)});
    return found == m_painters.end() ? nullptr : found->second;
}

CSkinnedPainterBase& CBaseSkinMessageOverride::ensurePainter(
    EPainterKind kind, vanto::gui::IBaseSkinProvider* provider) {
    const Key key{static_cast<std::int32_t>(kind), reinterpret_cast<std::uintptr_t>(provider)};
    auto found = m_painters.find(key);
    // An entry holding null counts as absent, which is why the new painter goes in with
    // insert_or_assign: a plain insert would keep the null entry.
    if (found == m_painters.end() || !found->second) {
        // Made before the entry exists, so a painter that raises leaves the map as it was.
        std::shared_ptr<CSkinnedPainterBase> painter = makePainter(kind, provider);
        found = m_painters.insert_or_assign(key, std::move(painter)).first;
    }
    return *found->second;
}

MessageResult CBaseSkinMessageOverride::onMessage(EPainterKind kind, WindowHandle window,
                                                  SSkinMessage& message,
                                                  vanto::gui::IBaseSkinProvider* provider,
                                                  bool& handled) {
    return ensurePainter(kind, provider).processMessage(window, message, handled);
}

void CBaseSkinMessageOverride::afterMessage(EPainterKind kind, WindowHandle window,
                                            SSkinMessage& message,
                                            vanto::gui::IBaseSkinProvider* provider) {
    // Looks up without creating: a painter made here would never have seen the message it is now
    // told has finished.
    if (const auto painter = findPainter(kind, provider)) {
        painter->afterMessage(window, message);
    }
}

// The painter is shared by all windows of the pair, so a later call replaces the procedure set for
// an earlier window.
void CBaseSkinMessageOverride::setWindowProc(EPainterKind kind, WindowProc previous,
                                             vanto::gui::IBaseSkinProvider* provider) {
    ensurePainter(kind, provider).setPreviousWindowProc(previous);
}

#define TW_SKIN_OVERRIDE_DEF(K)                                                                  \
    MessageResult CBaseSkinMessageOverride::on##K##Message(                                      \
        WindowHandle window, SSkinMessage& message, vanto::gui::IBaseSkinProvider* provider,     \
        bool& handled) {                                                                         \
        return onMessage(EPainterKind::K, window, message, provider, handled);                   \
    }                                                                                            \
    void CBaseSkinMessageOverride::after##K##Message(WindowHandle window, SSkinMessage& message, \
                                                     vanto::gui::IBaseSkinProvider* provider) {  \
        afterMessage(EPainterKind::K, window, message, provider);                                \
    }                                                                                            \
    void CBaseSkinMessageOverride::set##K##WindowProc(WindowProc previous,                       \
                                                      vanto::gui::IBaseSkinProvider* provider) { \
        setWindowProc(EPainterKind::K, previous, provider);                                      \
    }
// Each name in the list must also be an enumerator of EPainterKind, because the macro uses it both
// in the method names and as the kind.
TW_SKIN_KINDS(TW_SKIN_OVERRIDE_DEF)
#undef TW_SKIN_OVERRIDE_DEF

}  // namespace common::skin
