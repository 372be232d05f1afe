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
#include "vanto/data/Stream.h"
#include "vanto/gui/Window.h"

namespace webbrowser {

// Form fields of a navigation that posts them, in name order.
using TFormFields = std::map<vanto::String, vanto::String>;

// Handlers of one event of the browser window, each with the id the framework's callback
// counter gave it, in the order they were added. GUI thread only.
template <class Result, class... Args>
class THandlerList {
public:
    using Handler = std::function<Result(Args...)>;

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

protected:
    // A handler may add or remove entries: calls run over a copy.
    std::list<std::pair<std::int32_t, Handler>> entries() const { return m_entries; }

private:
    std::list<std::pair<std::int32_t, Handler>> m_entries;
};

// Handlers that are told of an event, every one.
template <class... Args>
class TNotifyHandlerList : public THandlerList<void, Args...> {
public:
    void call(Args... args) const {
        for (const auto& entry : this->entries()) {
            entry.second(args...);
        }
    }
};

// Handlers that may refuse an action: they are called in the order they were added until one
// answers false, and the action goes ahead only when none did.
template <class... Args>
class TVetoHandlerList : public THandlerList<bool, Args...> {
public:
    // False at the first handler that refuses; the later ones are not called.
    bool call(Args... args) const {
        const auto entries = this->entries();
        return std::all_of(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.second(args...); });
    }
};

// Handlers that are all asked; the answer is the last one's (true without handlers).
template <class... Args>
class TAnswerHandlerList : public THandlerList<bool, Args...> {
public:
    bool call(Args... args) const {
        bool answer = true;
        for (const auto& entry : this->entries()) {
            answer = entry.second(args...);
        }
        return answer;
    }
};

// Header names to values of a navigation, in the framework's text order.
using THeaderFields = std::map<vanto::String, vanto::String>;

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

    // The page's title changed.
    TNotifyHandlerList<const vanto::String&> onTitleChange;
    // The page of the window (not of a frame) has loaded.
    TNotifyHandlerList<const vanto::IURI&> onDocumentComplete;
    // Loading goes on: the maximum (100) and the percent done.
    TNotifyHandlerList<std::int64_t, std::int64_t> onProgressChange;
    // Before a page opens a new window for an address; false cancels it. The window never
    // opens a second one: an allowed address loads in this window.
    TVetoHandlerList<const vanto::IURI&> onNewWindow;
    // Before the browser goes to a page of its own window; false cancels the navigation.
    TVetoHandlerList<const vanto::IURI&> onBeforeNavigate;
    // The window's page failed to load: the address (may be empty), the HTTP status or the
    // result code of the failure, the frame name and the message ("Status = 404", or the
    // code's name such as "INET_E_CANNOT_CONNECT").
    TVetoHandlerList<const vanto::P<vanto::IURI>&, std::int32_t, const vanto::String&,
                     const vanto::String&>
        onNavigateError;
    // A script of the page raised an error it did not catch: the script's address (may be
    // empty), line and column, an error code (0) and the message.
    TAnswerHandlerList<const vanto::P<vanto::IURI>&, std::pair<std::int32_t, std::int32_t>,
                       std::int32_t, const vanto::String&>
        onScriptError;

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
    // The same, not held: the listener removes itself before it goes, or is a
    // vanto::CWeakTarget, which is not called once it went.
    virtual void setExternalListenerFrail(html::IHtmlExternalListener* listener) = 0;
    // Starts a navigation and returns at once. The target names the frame; empty is the
    // window itself, the only one supported. The external functions answer only pages of the
    // origin (scheme, host and port) of the address the program last navigated to.
    virtual void navigate(const vanto::IURI& uri, const vanto::String& target) = 0;
    // The same, posting the fields to the address as a form.
    virtual void navigate(const vanto::IURI& uri, const TFormFields& fields,
                          const vanto::String& target) = 0;
    // The same with further request headers (with fields: of the form post's own request).
    virtual void navigate(const vanto::IURI& uri, const TFormFields& fields,
                          const THeaderFields& headers, const vanto::String& target) = 0;
    // The navigations that return once the page has loaded, failed or been refused; the GUI's
    // events run meanwhile. The handler lists stay silent during the wait, except that a
    // failure is reported once at its end.
    virtual void navigateAndWait(const vanto::IURI& uri, const vanto::String& target) = 0;
    virtual void navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                                 const vanto::String& target) = 0;
    virtual void navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                                 const THeaderFields& headers, const vanto::String& target) = 0;
    // Shows the HTML the stream holds as a page of its own ("about:blank": it calls nothing of
    // the program and gets no script properties) and returns at once. The bytes are read
    // whole first and the stream is closed; a charset the page declares is honoured, UTF-8
    // otherwise. The page's load asks onBeforeNavigate like any other.
    virtual void loadHTML(vanto::IInStream& stream) = 0;
    // The same, returning once that page has loaded; the handler lists stay silent meanwhile.
    virtual void loadHTMLAndWait(vanto::IInStream& stream) = 0;
    // Loads the page again.
    virtual void refresh() = 0;
    // A global the page's script finds after every load of the window's page; only texts,
    // numbers, booleans and null cross.
    virtual void setScriptProperty(const vanto::String& name,
                                   const vanto::P<html::js::Value>& value) = 0;
};

}  // namespace webbrowser
