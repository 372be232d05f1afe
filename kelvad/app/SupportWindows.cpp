#include "kelvad/app/SupportWindows.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/statistics/StatisticsDialog.h"

namespace {

void showStatistics(CKelvadApp& app, wxWindow* parent) {
    const SStatisticsTotals totals = readStatisticsTotals([&app](const char16_t* entry) {
        return app.GetSettings().GetProfileInt64(vanto::String(u"Statistics"), vanto::String(entry),
                                                 0);
    });
    auto* const dialog = new CStatisticsDialog(parent, totals);
    showStatisticsDialog(*dialog, [&app](wxWindow* window) { app.SkinWxWindow(window); });
    dialog->Destroy();
}

}  // namespace

void InstallSupportWindows(CKelvadApp& app) {
    SToolsDialogs dialogs;
    dialogs.statistics = [&app](wxWindow* parent) { showStatistics(app, parent); };
    app.SetToolsDialogs(std::move(dialogs));
}
