/*
 * Carries notices from a view to its owner and holds the skinning hook. A sender packs a pointer
 * into lParam, and the owner's readers cast it back.
 */
#include "kelvad/shellviews/ShellViewMessages.h"

#include <wx/window.h>

namespace {

std::function<void(wxWindow*)>& skinner() {
    static std::function<void(wxWindow*)> hook;
    return hook;
}

// Nothing checks the type: the caller must pick the reader that fits the sending view and wParam.
template <class T>
const T& pointee(const CWindowMessageEvent& event) {
    return *reinterpret_cast<const T*>(static_cast<std::intptr_t>(event.getLParam()));
}

}  // namespace

bool SendShellViewMessage(wxWindow* owner, std::uint32_t message, std::int32_t wParam,
                          std::int64_t lParam) {
    if (owner == nullptr || message == 0) {
        return false;
    }
    CWindowMessageEvent event(message, wParam, lParam);
    event.SetEventObject(owner);
    // ProcessEvent runs the handlers before it returns, so a sender may point lParam at a local
    // variable. True means sent, not that a handler took it.
    owner->GetEventHandler()->ProcessEvent(event);
    return true;
}

const std::u16string& ShellMessageText(const CWindowMessageEvent& event) {
    return pointee<std::u16string>(event);
}

const SShellListItem& ShellMessageListItem(const CWindowMessageEvent& event) {
    return pointee<SShellListItem>(event);
}

const SShellListHitTest& ShellMessageListHit(const CWindowMessageEvent& event) {
    return pointee<SShellListHitTest>(event);
}

const SShellTreeHitTest& ShellMessageTreeHit(const CWindowMessageEvent& event) {
    return pointee<SShellTreeHitTest>(event);
}

void SetShellViewSkinner(std::function<void(wxWindow*)> skinner_) {
    skinner() = std::move(skinner_);
}

void SkinShellView(wxWindow* window) {
    // Calling an empty std::function would throw, so without a hook the window is left alone.
    if (skinner() && window != nullptr) {
        skinner()(window);
    }
}
