// Whether the movie-disc engine renders on the graphics adapter: tested, told to the engine and
// stored in the settings.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/MovieDiscGraphicsSettings.h"
#include "moviedisc/handler/CindervoxError.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// Section and value name must match those read by CKelvadApp::IsHardwareAccelerationEnabled.
constexpr const char16_t* kGraphicsSection = u"Graphics";
constexpr const char16_t* kAccelerationValue = u"HardwareAcceleration";

// Turns the engine's error code into the first sentence of the message; a code without a case of
// its own gets the general text.
vanto::String refusalText(std::int32_t code) {
    switch (code) {
        case moviedisc::kCodeAdapterNotCompatible:
            return vanto::lookupText(
                u"CKelvadApp.GraphicsHardwareNotCompatible",
                u"The graphics hardware is not compatible to allow hardware acceleration.");
        case moviedisc::kCodeDirectXMissing:
            return vanto::lookupText(u"CKelvadApp.DX9NotInstalled",
                                     u"The graphics hardware cannot be used because DirectX 9.0c "
                                     u"or higher is not installed.");
        case moviedisc::kCodeAdapterNotAvailable:
            return vanto::lookupText(u"CKelvadApp.GraphicsHardwareNotAvailable",
                                     u"There is no graphics hardware available.");
        default:
            return vanto::lookupText(u"CKelvadApp.GraphicsHardwareCouldNotBeInitialized",
                                     u"The graphics hardware on this computer cannot be used.");
    }
}

}  // namespace

void CKelvadApp::CheckGraphicsAdapter(bool silent) {
    // A call made while a check is still running, for instance from the message box's event loop,
    // returns at once. The flag must be reset on every way out, or no later check would run.
    if (m_checkingGraphics) {
        return;
    }
    m_checkingGraphics = true;
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("check-graphics-adapter"));
    try {
        ApplyHardwareAcceleration(GetProfileInt(kGraphicsSection, kAccelerationValue, 1) == 1,
                                  silent);
    } catch (...) {
        m_sessionReport.EndProcess("check-graphics-adapter");
        m_checkingGraphics = false;
        throw;
    }
    m_sessionReport.EndProcess("check-graphics-adapter");
    m_checkingGraphics = false;
}

// Stores the outcome, not the wish. If acceleration is asked for and the adapter refuses, 0 is
// stored, and the next CheckGraphicsAdapter reads 0 and goes straight to software without testing
// the adapter.
void CKelvadApp::ApplyHardwareAcceleration(bool enable, bool silent) {
    const auto store = [this](std::int32_t value) {
        WriteProfileInt(kGraphicsSection, kAccelerationValue, value);
    };
    try {
        LoadModule(kModuleMovieDiscGraphics, true);
    } catch (...) {
        // No settings object can be relied on here, so only the stored value is changed.
        store(0);
        return;
    }
    CMovieDiscGraphicsSettings* const settings = m_movieDiscGraphics.get();
    if (!settings) {
        store(0);
        return;
    }
    // The graphics done in software, stored so.
    const auto inSoftware = [&store, settings] {
        // Stored before the engine is told, so the 0 remains even if the engine call raises an
        // error.
        store(0);
        settings->SetHardwareAcceleration(0);
    };
    if (!enable) {
        inSoftware();
        return;
    }
    try {
        if (settings->CheckGraphicsAdapter(1) != 1) {
            // Nothing accelerates: the graphics stay in software.
            inSoftware();
            return;
        }
        // The opposite order to inSoftware: 1 is stored only after the engine has accepted the
        // switch.
        settings->SetHardwareAcceleration(1);
        store(1);
    } catch (const CCindervoxError& error) {
        // Back to software before the report and the message, so the state is settled while the
        // box is open.
        inSoftware();
        m_sessionReport.AddXmlOf(error);
        if (!silent) {
            const vanto::String message =
                refusalText(error.GetCode()) + vanto::String(u"\n") +
                vanto::lookupText(u"CKelvadApp.GraphicsNoProblem",
                                  u"However, this will not be a problem since the graphics "
                                  u"will be done in software.");
            ShowMessageNoCaption(wxutil::toWxString(message), kMbIconInformation);
        }
    } catch (...) {
        // Any other error has no code to explain, so the graphics go to software without a
        // message.
        inSoftware();
    }
}
