#include "webbrowser/HostOptions.h"

#include "webbrowser/WebBrowserWindow.h"

namespace webbrowser {

namespace {

constexpr std::uint32_t kTheme = 0x00040000;
constexpr std::uint32_t kDialog = 0x1;
constexpr std::uint32_t kNo3DBorder = 0x4;
constexpr std::uint32_t kScrollNo = 0x8;
constexpr std::uint32_t kFlatScrollBar = 0x80;
constexpr std::uint32_t kDpiAware = 0x40000000;

constexpr std::uint32_t kImagesVideosSounds = 0x70;
constexpr std::uint32_t kPragmaNoCache = 0x4000;
constexpr std::uint32_t kResynchronize = 0x2000;

}  // namespace

std::uint32_t hostFlags(std::uint32_t options) {
    const std::pair<std::uint32_t, std::uint32_t> bits[] = {
        {IWebBrowserWindow::kDpiAware, kDpiAware},
        {IWebBrowserWindow::kDialogHost, kDialog},
        {IWebBrowserWindow::kFlatScrollBars, kFlatScrollBar},
        {IWebBrowserWindow::kNo3DBorder, kNo3DBorder},
        {IWebBrowserWindow::kNoScrollBars, kScrollNo},
    };
    std::uint32_t flags = kTheme;
    for (const auto& [option, flag] : bits) {
        if ((options & option) != 0) {
            flags |= flag;
        }
    }
    return flags;
}

std::uint32_t downloadControl(std::uint32_t options) {
    std::uint32_t control = kImagesVideosSounds;
    if ((options & IWebBrowserWindow::kNoCache) != 0) {
        control |= kPragmaNoCache;
    }
    if ((options & IWebBrowserWindow::kResynchronize) != 0) {
        control |= kResynchronize;
    }
    return control;
}

bool showsContextMenu(std::uint32_t options, const vanto::String& tagName) {
    const vanto::String tag = tagName.toLowerCase();
    if (tag == "input" || tag == "textarea") {
        return true;
    }
    return (options & IWebBrowserWindow::kNoContextMenu) == 0;
}

}  // namespace webbrowser
