/*
 * Registers a factory for the track-list page with the application. When it runs, the factory
 * picks the page class by the build's feature and hands the new page its playlist and its way of
 * adding a file before returning it.
 */
#include "kelvad/audiocd/pages/AudioCdPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/audiocd/PrjPlaylist.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"

namespace {

// The build's feature of the page with the image buttons.
constexpr std::uint32_t kFeatureImageButtons = 78;

}  // namespace

void InstallAudioCdPages(CKelvadApp& app) {
    // The application's playlist of the audio-CD project, and its way of adding a file.
    InstallAudioCdPages(app,
                        SAudioCdPageServices{
                            [](CKelvadApp& owner) -> CPlaylist* { return &owner.GetPrjPlaylist(); },
                            [](CKelvadApp& owner, const std::u16string& path) {
                                return owner.AddAudioFile(path);
                            }});
}

void InstallAudioCdPages(CKelvadApp& app, SAudioCdPageServices services) {
    // The services are captured by value, as the factory is called after this function has
    // returned.
    app.GetPageFactories().registerPage(
        "CPlaylistDlg",
        [services](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
            std::unique_ptr<CPlaylistDlg> page = owner.IsFeatureEnabled(kFeatureImageButtons)
                                                     ? std::make_unique<CPlaylistDlgEx>(owner)
                                                     : std::make_unique<CPlaylistDlg>(owner);
            // Either service may be an empty function; its setter is then not called.
            if (services.playlist) {
                page->SetPlaylist(services.playlist(owner));
            }
            if (services.addAudioFile) {
                // Holds the application by reference, so the application must outlive the page's
                // use of this function.
                page->SetAudioFileAdder(
                    [&owner, add = services.addAudioFile](const std::u16string& path) {
                        return add(owner, path);
                    });
            }
            return page;
        });
}
