// The select-tracks page's CD-database lookup: started with its wait window on the first entry
// for a disc, stepped by the page's timer, and its record taken over into the album data, the
// titles and every track's tags.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/rip/FreeDBInfoRetriever.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"
#include "kelvad/rip/pages/RipCoverTags.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/rip/pages/RipSelectTracksTexts.h"

namespace ids = selecttracksids;
using selecttracks::text;

namespace {

// The build's feature of the cover picture in ripped files; the lookup then also searches a
// cover.
constexpr std::uint32_t kFeatureCoverArt = 46;
// The wait window shows after this delay unless the page shows it at once.
constexpr std::int32_t kWaitDelayMs = 1000;

}  // namespace

void CRipSelectTracksPage::StartLookup() {
    StopLookup();
    const wxString waiting =
        wxutil::lookupWxText(u"CSelectTracksPage.CDInfoRetrieve.PleaseWait",
                             u"Retrieving CD information from the Internet.\nPlease wait...");
    CMainDlg* const host = GetHost();
    // The requests run on the wait's worker while the windows stay painted; its Cancel
    // aborts the transfer.
    m_wait = std::make_unique<CPleaseWait>(waiting, kWaitDelayMs, CPleaseWait::kCancellable, -1,
                                           false, DialogParent());
    m_wait->ShowDialog();
    m_wait->SetVisible(true);
    // The flow cannot move on while the lookup runs.
    if (host) {
        host->Disable();
    }
    m_lookupHost = std::make_unique<CAppFreeDBLookupHost>(m_app, *m_wait, DialogParent());
    m_lookup = std::make_unique<CFreeDBInfoRetriever>(
        Context().GetDisc().get(), CFreeDBInfoRetriever::Completion(), *m_lookupHost,
        m_app.IsFeatureEnabled(kFeatureCoverArt));
    m_lookupTimer.Start(ids::kLookupPeriodMs);
}

void CRipSelectTracksPage::OnLookupTimer() {
    if (!m_lookupTimer.IsRunning() || m_stepping) {
        return;
    }
    if (!m_lookup) {
        ApplyLookupResult();
        return;
    }
    if (m_wait && m_wait->IsCancelled()) {
        m_lookup->Cancel();
    }
    m_stepping = true;
    m_lookup->Step();
    m_stepping = false;
    if (m_lookup && m_lookup->IsDone()) {
        ApplyLookupResult();
    }
}

void CRipSelectTracksPage::ApplyLookupResult() {
    m_lookupTimer.Stop();
    // Whatever the outcome, the disc is not looked up again until the page is left backwards.
    Context().SetLookupDone(true);
    bool cancelled = false;
    if (m_wait) {
        cancelled = m_wait->IsCancelled();
        m_wait->SetVisible(false);
    }
    if (CMainDlg* const host = GetHost()) {
        host->Enable();
    }
    if (m_lookup) {
        const bool done = m_lookup->IsDone();
        if ((done && m_lookup->IsAborted()) || cancelled) {
            // The user ended it: nothing is shown and nothing applied.
        } else if (done && m_lookup->IsFailed()) {
            m_app.ShowMessageNoCaption(
                wxutil::toWxString(replaceAllText(
                    text(u"CSelectTracksPage.CDInfoRetrieveError",
                         u"Error retrieving CD information from internet database: %ERROR%"),
                    u"%ERROR%", m_lookup->GetMessageText())),
                16);
        } else if (const CFreeDBDiscRecord* const record = m_lookup->GetResult()) {
            ApplyDiscRecord(*record);
        }
    }
    m_lookup.reset();
    m_lookupHost.reset();
    m_wait.reset();
    UpdateControls();
}

void CRipSelectTracksPage::StopLookup() {
    m_lookupTimer.Stop();
    const bool running = m_wait || m_lookup;
    m_lookup.reset();
    m_lookupHost.reset();
    m_wait.reset();
    if (running) {
        if (CMainDlg* const host = GetHost()) {
            host->Enable();
        }
    }
}

void CRipSelectTracksPage::ApplyDiscRecord(const CFreeDBDiscRecord& record) {
    CRipAudioContext& context = Context();
    const std::u16string albumArtist =
        record.albumArtist.empty()
            ? text(u"CSelectTracksPage.DefaultAlbumArtist", u"unknown Artist")
            : record.albumArtist;
    const std::u16string album = record.albumTitle.empty()
                                     ? text(u"CSelectTracksPage.DefaultAlbumName", u"unknown Album")
                                     : record.albumTitle;
    context.SetAlbum(album);
    context.SetAlbumArtist(albumArtist);
    context.SetCoverArtPath(record.coverImagePath);
    context.SetYear(record.year);
    context.SetGenre(record.genre);

    riptags::SCoverData cover;
    ReadCover(cover);
    const std::u16string titlePattern =
        text(u"CSelectTracksPage.DefaultTrackTitle", u"Track %NUM%");
    for (std::size_t i = 0; i < record.tracks.size(); ++i) {
        const CFreeDBTrackRecord& entry = record.tracks[i];
        const std::u16string artist = entry.artist.empty() ? albumArtist : entry.artist;
        const std::u16string number = decimalText(static_cast<long>(i) + 1);
        const std::u16string title =
            entry.title.empty() ? replaceAllText(titlePattern, u"%NUM%", number) : entry.title;
        // Records beyond the disc's tracks are left out.
        if (static_cast<std::int32_t>(i) >= context.GetTrackCount()) {
            continue;
        }
        CRipAudioTrack& track = context.GetTrack(static_cast<std::int32_t>(i));
        track.SetTitle(title);
        track.SetArtist(artist);
        CTagMap tags;
        tags[u"artist"] = artist;
        tags[u"albumartist"] = albumArtist;
        tags[u"title"] = title;
        tags[u"albumtitle"] = album;
        tags[u"tracknumber"] = number;
        tags[u"year"] = entry.year;
        tags[u"date"] = entry.year;
        tags[u"genre"] = entry.genre;
        if (!cover.mimeType.empty() && !cover.base64.empty()) {
            riptags::setCoverTags(tags, cover);
        }
        track.SetTags(tags);
    }
}
