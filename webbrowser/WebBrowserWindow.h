#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <utility>

#include "html/HtmlDocument.h"
#include "html/HtmlExternalListener.h"
#include "vanto/core/CallbackList.h"
#include "vanto/core/IURI.h"
#include "vanto/core/String.h"
#include "vanto/gui/Window.h"

namespace webbrowser {

// Form fields of a navigation that posts them, in name order.
using TFormFields = std::map<vanto::String, vanto::String>;

// Handlers that may refuse an action: they are called in the order they were added until one
// answers false, and the action goes ahead only when none did. Each entry takes its id from
// the framework's callback counter. GUI thread only.
template <class... Args>
class TVetoHandlerList {
public:
    using Handler = std::function<bool(Args...)>;

    std::int32_t add(Handler handler) {
        const std::int32_t id = vanto::nextCallbackId();
        m_entries.push_back({id, std::move(handler)});
        return id;
    }
    bool remove(std::int32_t id) {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == m_entries.end()) {
            return false;
        }
        m_entries.erase(found);
        return true;
    }
    bool isEmpty() const { return m_entries.empty(); }
    // False at the first handler that refuses; the later ones are not called.
    bool call(Args... args) const {
        // A handler may add or remove entries: the call runs over a copy.
        const std::list<std::pair<std::int32_t, Handler>> entries = m_entries;
        return std::all_of(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.second(args...); });
    }

private:
    std::list<std::pair<std::int32_t, Handler>> m_entries;
};

// A portable window that shows web pages. Program code navigates it (optionally posting form
// fields), offers functions to the page's scripts on their external object and watches the
// navigations through the two handler lists, which it fills directly. Position and size are
// the window's own. GUI thread only; errors of the browser engine raise vanto::CException.
class IWebBrowserWindow : public virtual vanto::gui::IWindow {
public:
    // Option bits.
    static constexpr std::uint32_t kNoScrollBars = 0x0001;
    static constexpr std::uint32_t kFlatScrollBars = 0x0002;
    static constexpr std::uint32_t kNo3DBorder = 0x0004;
    static constexpr std::uint32_t kNoContextMenu = 0x0008;
    static constexpr std::uint32_t kDpiAware = 0x0010;
    // F5, Backspace outside text fields, Alt+Left and Ctrl+wheel are swallowed.
    static constexpr std::uint32_t kKeyFilter = 0x0020;
    // The page's script dialogs (alert, confirm, prompt) do not show.
    static constexpr std::uint32_t kSilent = 0x0040;
    static constexpr std::uint32_t kDialogHost = 0x0080;
    // Pages load without the cache, or are checked against the server.
    static constexpr std::uint32_t kNoCache = 0x0100;
    static constexpr std::uint32_t kResynchronize = 0x0200;

    // Before the browser goes to a page of its own window; false cancels the navigation.
    TVetoHandlerList<const vanto::IURI&> onBeforeNavigate;
    // Before a page opens a new window for an address; false cancels it.
    TVetoHandlerList<const vanto::IURI&> onNewWindow;

    // The document of the page shown now; empty while there is none. It stays bound to that
    // page: after a navigation, ask again.
    virtual vanto::P<html::IHtmlDocument> getDocument() = 0;
    virtual void setOptions(std::uint32_t options) = 0;
    virtual std::uint32_t getOptions() const = 0;
    // Offers a function to the page's scripts under the dotted path on the external object
    // ("a.b" makes the object a with the function b); adding a path twice changes nothing. It
    // takes effect with the next page.
    virtual void addExternalFunction(const vanto::String& path) = 0;
    // The listener that answers calls of the external functions, held; empty: the calls answer
    // with the undefined value.
    virtual void setExternalListener(html::IHtmlExternalListener* listener) = 0;
    // The same, not held: the listener removes itself before it goes.
    virtual void setExternalListenerFrail(html::IHtmlExternalListener* listener) = 0;
    // Starts a navigation and returns at once. The target names the frame; empty is the
    // window itself, the only one supported. The external functions answer only pages of the
    // origin (scheme, host and port) of the address the program last navigated to.
    virtual void navigate(const vanto::IURI& uri, const vanto::String& target) = 0;
    // The same, posting the fields to the address as a form.
    virtual void navigate(const vanto::IURI& uri, const TFormFields& fields,
                          const vanto::String& target) = 0;
};

}  // namespace webbrowser
