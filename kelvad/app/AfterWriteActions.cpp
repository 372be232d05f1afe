#include "kelvad/app/AfterWriteActions.h"

bool runAfterWriteActions(IAfterWriteHost& host, bool notifyWhenInBackground,
                          const vanto::String& message) {
    bool result = true;
    const bool notifications = host.IsFeatureEnabled(kFeatureAfterWriteNotification) &&
                               !message.isNull() && !message.isEmpty();
    if (notifications && notifyWhenInBackground && !host.IsProgramInForeground()) {
        host.ShowNotification(message);
    }
    vanto::String sound(u"");
    if (host.GetSoundAfterBurn(sound)) {
        host.PlaySound(sound);
    }
    if (!host.IsWritingToImage() && host.GetShutDownAfterBurn()) {
        if (host.AskShutDown()) {
            if (notifications && host.GetNotifyAfterShutdown()) {
                host.NotifyAfterRestart(message);
            }
            const int error = host.PowerOff();
            if (error != 0) {
                host.Log("shutDown - error in exitwindowsex: " + std::to_string(error));
            } else {
                host.EndMainWindow(kPowerOffWindowResult);
            }
        }
        result = false;
    }
    return result;
}
