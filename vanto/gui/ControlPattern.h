#pragma once

#include <array>
#include <typeinfo>
#include <utility>

#include "vanto/core/CallbackList.h"
#include "vanto/core/Cast.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/WindowImpl.h"

// The machinery every portable control shares: the keys of the core-window factories, making
// a control's peer through its factory, telling a listener list and firing a callback list.
// A control keeps its values, listeners and callbacks itself; its peer is made on demand by
// the factory registered under the control's key and may go and come back without loss.
namespace vanto::gui {

// The keys under which a window system registers its core-window factories, one per peer
// kind: "vanto.gui.Core" + kind + "Factory".
namespace corefactory {
inline constexpr char16_t kButton[] = u"vanto.gui.CoreButtonFactory";
inline constexpr char16_t kCanvasWindow[] = u"vanto.gui.CoreCanvasWindowFactory";
inline constexpr char16_t kCheckBox[] = u"vanto.gui.CoreCheckBoxFactory";
inline constexpr char16_t kCheckTableView[] = u"vanto.gui.CoreCheckTableViewFactory";
inline constexpr char16_t kDateTimePicker[] = u"vanto.gui.CoreDateTimePickerFactory";
inline constexpr char16_t kDropList[] = u"vanto.gui.CoreDropListFactory";
inline constexpr char16_t kEditArea[] = u"vanto.gui.CoreEditAreaFactory";
inline constexpr char16_t kEditField[] = u"vanto.gui.CoreEditFieldFactory";
inline constexpr char16_t kFrameWindow[] = u"vanto.gui.CoreFrameWindowFactory";
inline constexpr char16_t kImageButton[] = u"vanto.gui.CoreImageButtonFactory";
inline constexpr char16_t kImageDisplay[] = u"vanto.gui.CoreImageDisplayFactory";
inline constexpr char16_t kMenuItem[] = u"vanto.gui.CoreMenuItemFactory";
inline constexpr char16_t kMenuSeparator[] = u"vanto.gui.CoreMenuSeparatorFactory";
inline constexpr char16_t kModalFrameWindow[] = u"vanto.gui.CoreModalFrameWindowFactory";
inline constexpr char16_t kPopupMenu[] = u"vanto.gui.CorePopupMenuFactory";
inline constexpr char16_t kProgressBar[] = u"vanto.gui.CoreProgressBarFactory";
inline constexpr char16_t kScrollContentPanel[] = u"vanto.gui.CoreScrollContentPanelFactory";
inline constexpr char16_t kScrollPanel[] = u"vanto.gui.CoreScrollPanelFactory";
inline constexpr char16_t kScrollTopPanel[] = u"vanto.gui.CoreScrollTopPanelFactory";
inline constexpr char16_t kSelectField[] = u"vanto.gui.CoreSelectFieldFactory";
inline constexpr char16_t kSliderBar[] = u"vanto.gui.CoreSliderBarFactory";
inline constexpr char16_t kSubMenu[] = u"vanto.gui.CoreSubMenuFactory";
inline constexpr char16_t kTabView[] = u"vanto.gui.CoreTabViewFactory";
inline constexpr char16_t kTableView[] = u"vanto.gui.CoreTableViewFactory";
inline constexpr char16_t kTextArea[] = u"vanto.gui.CoreTextAreaFactory";
inline constexpr char16_t kTextField[] = u"vanto.gui.CoreTextFieldFactory";
inline constexpr char16_t kWindowMenu[] = u"vanto.gui.CoreWindowMenuFactory";

// Every key above, in alphabetical order.
inline constexpr std::array<const char16_t*, 27> kAll = {kButton,
                                                         kCanvasWindow,
                                                         kCheckBox,
                                                         kCheckTableView,
                                                         kDateTimePicker,
                                                         kDropList,
                                                         kEditArea,
                                                         kEditField,
                                                         kFrameWindow,
                                                         kImageButton,
                                                         kImageDisplay,
                                                         kMenuItem,
                                                         kMenuSeparator,
                                                         kModalFrameWindow,
                                                         kPopupMenu,
                                                         kProgressBar,
                                                         kScrollContentPanel,
                                                         kScrollPanel,
                                                         kScrollTopPanel,
                                                         kSelectField,
                                                         kSliderBar,
                                                         kSubMenu,
                                                         kTabView,
                                                         kTableView,
                                                         kTextArea,
                                                         kTextField,
                                                         kWindowMenu};
}  // namespace corefactory

// Makes the peer of a control: asks the window system in effect for the factory under key
// (its own error when there is none), casts it to Factory (CCastError for a factory of another
// kind) and calls make(factory, properties, noProperties) with the window's property list in
// pointer-and-flag form. The factory is held until the peer is made. Nothing is stored: the
// caller keeps the result as its typed peer and hands it to setCoreWindow. Neither happens when
// this raises, so the window stays without a peer.
template <class Factory, class Make>
auto makeControlPeer(CWindow& window, const char16_t* key, Make&& make) {
    const P<IWindowSystem> system = window.getEffectiveWindowSystem();
    const P<IBase> found = system->getCoreWindowFactory(String(key));
    const P<Factory> factory(strictCast<Factory>(found.get()));
    const P<IValueList> properties =
        window.hasNoCreationProperties() ? nullptr : window.getCreationProperties();
    using Result = decltype(make(*factory, properties.get(), !properties));
    if (!factory) {
        return Result();
    }
    return std::forward<Make>(make)(*factory, properties.get(), !properties);
}

// Tells every listener of a control's list, from the last added to the first, with the
// control seen as Own. The control is held for the whole walk and each listener for its call.
// A listener may remove itself or other entries while it is told: the walk stays within the
// entries present at its start and skips those removed meanwhile; listeners added meanwhile
// are told from the next notification on. An error of a listener ends the walk and reaches
// the caller. CCastError when the control does not offer Own.
template <class Own, class Listener, class Call>
void tellListeners(IBase& control, TFrailArray<Listener>& listeners, Call&& call) {
    Own* const own = strictCast<Own>(&control);
    const P<Own> held(own);
    listeners.notify([own, &call](Listener& listener) { call(listener, *own); });
}

// Fires a control's callback list, the callback added last first. The callbacks present at
// the start are called; an error of one ends the firing and reaches the caller.
template <class... Params, class... Args>
void fireCallbacks(const TCallbackList<Params...>& callbacks, Args&&... args) {
    const auto entries = callbacks.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->callback(args...);
    }
}

}  // namespace vanto::gui
