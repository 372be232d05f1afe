/*
 * Fills the registry with maker functions, each under the class name that a page flow uses to ask
 * for it. Each run of a maker returns a new callback object owned by the caller. The makers differ
 * in what they pass on: the application, values from the flow's page arguments, both or nothing.
 */
#include "kelvad/mainwnd/PageCallbacks.h"

#include <memory>

#include "kelvad/app/PageFactory.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/mainwnd/StartProjectCallback.h"

namespace {

// Serves the callbacks whose constructor takes just the application; the page arguments are
// ignored.
template <typename Callback>
void registerSwitcher(CPageFactoryRegistry& factories, const char* name) {
    factories.registerCallback(
        name, [](CKelvadApp& app, const SPageArgs&) { return std::make_unique<Callback>(app); });
}

}  // namespace

void InstallPageCallbacks(CPageFactoryRegistry& factories) {
    factories.registerCallback("CTitlebarPageCallback", [](CKelvadApp&, const SPageArgs& args) {
        // The flow may leave the argument out, so the list is checked before its first value is
        // read; 0 stands in for a missing one.
        return std::make_unique<CTitlebarPageCallback>(args.values.empty() ? 0 : args.values[0]);
    });
    registerSwitcher<CDiscImageSwitcherPageCallback>(factories, "CDiscImageSwitcherPageCallback");
    registerSwitcher<CDiscImageSwMultiformatPageCallback>(factories,
                                                          "CDiscImageSwMultiformatPageCallback");
    registerSwitcher<CUpdateDiscSwPageCallback>(factories, "CUpdateDiscSwPageCallback");
    registerSwitcher<CAutoStartPageCallback>(factories, "CAutoStartPageCallback");
    factories.registerCallback("CStartProjectPageCallback",
                               [](CKelvadApp& app, const SPageArgs& args) {
                                   return std::make_unique<CStartProjectPageCallback>(
                                       app, !args.values.empty() && args.values[0]);
                               });
    factories.registerCallback("CInsertDiscMultiformatCDEx", [](CKelvadApp&, const SPageArgs&) {
        return std::make_unique<CInsertDiscMultiformatCDEx>();
    });
}
