// The application's audio-CD playlist: made on first use, attached to each audio-CD project's
// engine part, and the adding of one file to it.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PrjPlaylistHost.h"

namespace {

// The title of a new entry: the file's name without folder and extension.
std::u16string titleOfPath(const std::u16string& path) {
    const auto slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

CPrjPlaylist& CKelvadApp::GetPrjPlaylist() {
    if (!m_prjPlaylist) {
        m_prjPlaylistHost = std::make_unique<CAppPrjPlaylistHost>(*this);
        m_prjPlaylist = std::make_unique<CPrjPlaylist>(*m_prjPlaylistHost);
    }
    return *m_prjPlaylist;
}

bool CKelvadApp::AddAudioFile(const std::u16string& path) {
    CPrjPlaylist& playlist = GetPrjPlaylist();
    CPlaylist::CEntry entry;
    entry.SetSource(path);
    entry.SetTitle(titleOfPath(path));
    entry.SetPause(CPlaylist::kStandardPause);
    std::int32_t index = -1;
    try {
        index = playlist.InsertEntry(entry, -1);
    } catch (const CPrjPlaylistError& error) {
        m_sessionReport.AddError(error.what());
        return false;
    }
    if (playlist.GetEntry(index).IsUnusable()) {
        playlist.RemoveEntry(index);
        m_sessionReport.AddErrorW(u"No audio the disc-writing engine can use in " + path);
        return false;
    }
    SetModified(true);
    return true;
}

void CKelvadApp::AttachAudioProject() {
    const auto audio = vorx::query<vorx::IAudioComponent>(
        m_project.engineProject
            ? vorx::Ref<vorx::IInterface>::adopt(m_project.engineProject->GetComponent("Audio"))
                  .get()
            : nullptr,
        vorx::kIdAudioComponent);
    if (!audio && !m_prjPlaylist) {
        return;
    }
    CPrjPlaylist& playlist = GetPrjPlaylist();
    playlist.SetAudioProject(audio);
    if (!audio || m_project.loaded) {
        // A project read from a file keeps the normalisation and pauses of its tracks.
        return;
    }
    RestorePlaylistOptions();
}

void CKelvadApp::RestorePlaylistOptions() {
    CPrjPlaylist& playlist = GetPrjPlaylist();
    CAppSettings& settings = GetSettings();
    const vanto::String section = settings.ProjectSection(vanto::String(u"PlaylistOptions"));
    const std::int32_t volume = settings.GetProfileInt(section, vanto::String(u"VolumeDB"), 8900);
    const std::int32_t mode =
        settings.GetProfileInt(section, vanto::String(u"NormalizeAllTracks"), 1);
    const std::int32_t pauses = settings.GetProfileInt(section, vanto::String(u"RemovePauses"), 0);
    playlist.SetNormalization(mode, volume / 100.0);
    if (pauses == 1) {
        playlist.SetPauseMode(CPlaylist::kPauseNone);
    } else {
        playlist.SetPauseMode(CPlaylist::kPauseStandard);
        if (pauses >= 2) {
            playlist.SetPauseMode(CPlaylist::kPausePerTrack);
        }
    }
}

void CKelvadApp::DetachAudioProject() {
    if (m_prjPlaylist) {
        m_prjPlaylist->SetAudioProject({});
    }
}
