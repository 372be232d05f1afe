// The application's audio-device check of the GUI start and its answers to the pages.
#include "kelvad/app/AudioDeviceCheck.h"
#include "kelvad/app/KelvadApp.h"
#include "vanto/media/System.h"
#include "wxutil/WxText.h"

namespace {

// The video project types whose pages need sound: VCD, SVCD, DVD-Video, BDMV.
constexpr std::int32_t kVideoTypesNeedingAudio[] = {6, 7, 26, 27};
constexpr std::int32_t kDataDiscType = 1;
constexpr std::uint32_t kAudioFeatures[] = {2, 11, 18, 20, 23, 24, 25};

}  // namespace

vanto::P<vanto::media::IAudioOutDevice> CKelvadApp::GetAudioOutputDevice() {
    return vanto::media::getSystem()->getDefaultOutputDevice(true);
}

// The probe's answer stays in m_audioDevicePresent, which CheckAudioDevice reads later without
// probing again. The result is true even without a device: a missing one changes the requested
// type, not the return value.
bool CKelvadApp::CheckAudioAdapter() {
    m_audioDevicePresent = false;
    m_videoRequestReplaced = false;
    m_sessionReport.PushElement(m_sessionReport.BeginProcess(ReportProcess::kCheckAudioAdapter));
    m_audioDevicePresent =
        ProbeAudioOutput([this] { return GetAudioOutputDevice(); }, m_sessionReport);
    if (!m_audioDevicePresent) {
        // Without sound, a request for one of the listed video types becomes a data disc: 26 turns
        // into 1 and m_videoRequestReplaced is set. A type outside the list, such as 2, stays as
        // requested.
        const std::int32_t requested = GetRequestedProjectType();
        for (const std::int32_t type : kVideoTypesNeedingAudio) {
            if (requested == type) {
                ReplaceRequestedProjectType(kDataDiscType);
                m_videoRequestReplaced = true;
                break;
            }
        }
    }
    m_sessionReport.EndProcess(ReportProcess::kCheckAudioAdapter);
    return true;
}

// Answers from the last CheckAudioAdapter run; quiet holds back the message only, the result is
// the same.
bool CKelvadApp::CheckAudioDevice(bool quiet) {
    if (!m_audioDevicePresent && !quiet) {
        ShowNoAudioDeviceMessage();
    }
    return m_audioDevicePresent;
}

void CKelvadApp::ShowNoAudioDeviceMessage() {
    wxString text;
    wxutil::lookupWxText(text, u"CKelvadApp.NoAudioDevice",
                         u"No audio device found in system.\nThis module is disabled.");
    ShowMessage(text, wxString(), kMbOk);
}

// One enabled feature of the list is enough.
bool CKelvadApp::HasAudioFeatures() const {
    for (const std::uint32_t feature : kAudioFeatures) {
        if (IsFeatureEnabled(feature)) {
            return true;
        }
    }
    return false;
}
