#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/volumes/EmbeddedVolume.h"

bool CKelvadApp::ImportLastSession(const std::string& medium,
                                   const std::vector<std::vector<SDiscTrack>>& sessions) {
    if (!m_project.volume) {
        EnsureDataProjectAndVolume();
    }
    const auto volume = vorx::query<vorx::IISOVolume>(m_project.volume.get(), vorx::kIdISOVolume);
    if (!volume || !m_populateDirectory) {
        return false;
    }
    // From the last session to the first, from its last track to its first: the first data
    // track with a readable file system is the one imported.
    for (auto session = sessions.rbegin(); session != sessions.rend(); ++session) {
        for (auto track = session->rbegin(); track != session->rend(); ++track) {
            if (!track->data) {
                continue;
            }
            const auto disc = vorx::Ref<CV2PROVolume>::adopt(
                new CV2PROVolume(medium, track->start, track->blockSize));
            const auto source = vorx::Ref<vorx::IDirectory>::adopt(disc->GetRootDirectory());
            if (!source) {
                continue;
            }
            const auto target = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
            if (const auto label = vorx::Ref<vorx::IString>::adopt(disc->GetLabel())) {
                if (const auto data = DataComponent()) {
                    data->SetLabel(label.get());
                }
            }
            const bool copied = target && m_populateDirectory->CopyDirectory(
                                              source.get(), target.get(), 0, nullptr);
            m_project.fresh = false;
            // The project now continues the disc: a project file saved from it says so.
            if (const auto part = MultisessionPart(); part && copied) {
                part->SetSessionImported(true);
            }
            return copied;
        }
    }
    return false;
}
