// The application's side of writing: the engine writer of the run, erasing the medium of the
// current drive, continuing a disc that already holds sessions, the preparation steps of a
// write, writing the disc image of a project to its image file and verifying a written disc.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/SessionlessTypes.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/DiscImage.h"
#include "vorx/Drive.h"
#include "vorx/EntryPoints.h"
#include "vorx/Project.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/Writer.h"

namespace {

// What the drive reports of the medium in it (the capability record with the medium's fields);
// a zeroed record when the drive has none.
std::array<std::uint8_t, vorx::writecaps::kSize> mediumRecordOf(vorx::IDrive* drive) {
    std::array<std::uint8_t, vorx::writecaps::kSize> record{};
    const auto device =
        drive ? vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice) : nullptr;
    if (!device || !device->FillMediumRecord(1, record.data(), record.size())) {
        record.fill(0);
    }
    return record;
}

// The disc in the drive as the engine reads it now; none without a medium.
vorx::Ref<vorx::IDisc> discIn(vorx::IDrive* drive) {
    if (!drive) {
        return {};
    }
    std::int32_t readError = 0;
    const auto medium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    return medium ? vorx::query<vorx::IDisc>(medium.get(), vorx::kIdDisc) : nullptr;
}

vorx::Ref<vorx::IDiscInfo> discInfoOf(vorx::IDisc* disc) {
    return disc ? vorx::query<vorx::IDiscInfo>(disc, vorx::kIdDiscInfo) : nullptr;
}

std::string utf8(const vanto::String& text) {
    return text.toUTF8().toStdString();
}

}  // namespace

bool CKelvadApp::CreateEngineWriter() {
    m_preparation = {};
    if (m_engineManager) {
        m_engineWriter =
            vorx::Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engineManager.get()));
    }
    if (m_engineWriter && m_optionsFilterProviderFactory) {
        m_optionsFilterProvider = m_optionsFilterProviderFactory(*this);
    }
    return true;
}

bool CKelvadApp::ReleaseEngineWriter() {
    m_optionsFilterProvider.reset();
    if (m_engineWriter) {
        m_engineWriter->SetDiscImage(nullptr);
        m_engineWriter->SetDrive(nullptr);
    }
    m_engineWriter.reset();
    return true;
}

void CKelvadApp::SelectRecordDevices() {
    if (!m_engineWriter) {
        return;
    }
    // The engine's drive objects name their device themselves: the writer is told which one
    // it writes to and with which options.
    vorx::IDrive* const target =
        m_currentDrive ? m_currentDrive.get() : static_cast<vorx::IDrive*>(m_currentRecorder.get());
    if (target) {
        m_engineWriter->SetDrive(target);
    }
    if (m_writeOptions) {
        m_engineWriter->SetOptions(m_writeOptions.get());
    }
}

bool CKelvadApp::EraseDisc() {
    // The erase page calls this on its worker thread: the drive, the recorder and the settings
    // are taken once here, and the application's drive state changes on the GUI thread only.
    const vorx::Ref<vorx::IDrive> erased = m_currentDrive;
    const vorx::Ref<vorx::IRecorder> recorder = m_currentRecorder;
    if (!m_engineWriter || !erased) {
        return false;
    }
    const auto record = mediumRecordOf(erased.get());
    const bool quick = record[vorx::writecaps::kQuickErase] != 0 ? m_eraseQuick : false;
    const bool shutDown =
        GetProfileInt(vanto::String(u"General"), vanto::String(u"ShutDownAfterBurn"), 0) != 0;
    const bool eject = m_settings.ShouldEjectAfterWrite(false, m_project.writeToImage, shutDown);
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("erase-disc"));
    m_sessionReport.AddLog(quick ? "erase mode: quick" : "erase mode: full");
    bool ok = m_engineWriter->SetDrive(erased.get());
    bool changed = false;
    ok = ok && m_engineWriter->Erase(quick ? vorx::kEraseQuick : vorx::kEraseFull, &changed);
    m_sessionReport.EndProcess("erase-disc");
    if (!ok) {
        return false;
    }
    // The erased drive is ejected through the recorder; without a chosen recorder the drive
    // itself is ejected.
    if (eject) {
        if (recorder) {
            recorder->Eject();
        } else {
            erased->Eject();
        }
    }
    // The erased disc is no current disc any more.
    if (wxIsMainThread()) {
        SetCurrentDrive({});
    } else {
        CallAfter([this, erased] {
            if (m_currentDrive == erased) {
                SetCurrentDrive({});
            }
        });
    }
    return true;
}

bool CKelvadApp::PrepareContinueDisc(std::int32_t /*parameter*/) {
    if (m_engineManager && !m_currentRecorder && m_engineManager->GetRecorderCount() == 1) {
        SetCurrentRecorder(vorx::Ref<vorx::IRecorder>::adopt(m_engineManager->GetRecorder(0)));
    }
    m_insertMessage = vanto::lookupText(
        vanto::String("CKelvadApp.InsertMultisessionCDMessage"),
        vanto::String("Please insert the %MEDIUMTYPE% you want to change\ninto drive "
                      "%DRIVE%\nthe process will continue automatically"));
    if (m_sourceDrive) {
        SetCurrentDrive(m_sourceDrive);
    }
    if (!m_project.volume) {
        EnsureDataProjectAndVolume();
    }
    if (!m_currentDrive) {
        return false;
    }
    const vorx::Ref<vorx::IDisc> disc = discIn(m_currentDrive.get());
    const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(disc.get());
    const vorx::Ref<vorx::IDiscImageCreator> creator = GetDiscImageCreator();
    if (!creator || !info || !creator->CanWriteOnto(info.get())) {
        return false;
    }
    const auto record = mediumRecordOf(m_currentDrive.get());
    if (record[vorx::writecaps::kBlank] != 0) {
        // Nothing to continue: the disc is written as a new one.
        UseNewDiscCallbacks();
        return true;
    }
    m_project.startMode = kStartModeContinue;
    SelectRecordDevices();
    // The last session's blocks, which the compilation pages count as taken.
    std::int64_t lastSessionBlocks = 0;
    std::vector<std::vector<SDiscTrack>> sessions;
    for (std::int32_t s = 0; s < info->GetSessionCount(); ++s) {
        vorx::DiscSessionFacts session;
        if (!info->GetSession(s, &session) || !session.valid) {
            continue;
        }
        std::vector<SDiscTrack> tracks;
        for (std::int32_t t = 0; t < session.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (info->GetTrack(s, t, &track) && track.valid && !track.blank) {
                tracks.push_back({track.start, track.blockSize, track.data});
            }
        }
        lastSessionBlocks = session.length;
        sessions.push_back(std::move(tracks));
    }
    bool imported = true;
    if (!m_project.writeToImage) {
        const SDeviceRecord drive = readDeviceRecord(m_currentDrive.get());
        imported = !drive.path.empty() &&
                   ImportLastSession(vorx::engine::fileLocatorOf(drive.path), sessions);
    }
    m_previousSessionsSize = lastSessionBlocks * 2048;
    if (imported) {
        HandDriveToProject();
        m_project.modified = false;
    }
    return true;
}

bool CKelvadApp::HandDriveToProject() {
    const auto target =
        vorx::query<vorx::IDiscImageTarget>(m_project.imageCreator.get(), vorx::kIdDiscImageTarget);
    const vorx::Ref<vorx::IDisc> disc = discIn(m_currentDrive.get());
    if (!target || !disc) {
        return false;
    }
    // The new session continues the disc: the files of its last session stay in the tree.
    target->SetImageFlagA(1);
    return target->SetTarget(disc.get());
}

void CKelvadApp::UseNewDiscCallbacks() {
    m_project.startMode = kStartModeNew;
    if (m_pageHost && m_flows &&
        m_pageHost->GetPageCallback(m_project.firstFlowPage) == m_flows->ContinueDiscCallback()) {
        m_pageHost->SetPageCallback(m_project.firstFlowPage, m_flows->NewDiscCallback());
    }
}

void CKelvadApp::UseContinueDiscCallbacks() {
    m_project.startMode = kStartModeContinue;
    if (m_pageHost && m_flows &&
        m_pageHost->GetPageCallback(m_project.firstFlowPage) == m_flows->NewDiscCallback()) {
        m_pageHost->SetPageCallback(m_project.firstFlowPage, m_flows->ContinueDiscCallback());
    }
}

vorx::Ref<vorx::ISessionedDiscImage> CKelvadApp::GetEngineWriterSource() const {
    return m_engineWriter
               ? vorx::Ref<vorx::ISessionedDiscImage>::adopt(m_engineWriter->GetDiscImage())
               : vorx::Ref<vorx::ISessionedDiscImage>();
}

vorx::Ref<vorx::IDiscImageCreator> CKelvadApp::GetDiscImageCreator() const {
    return vorx::query<vorx::IDiscImageCreator>(m_project.imageCreator.get(),
                                                vorx::kIdDiscImageCreator);
}

bool CKelvadApp::StartContinueDisc(std::int32_t parameter) {
    const bool prepared = PrepareContinueDisc(parameter);
    if (!prepared && m_pageHost) {
        m_pageHost->SetPageCallback(m_project.firstFlowPage, nullptr);
    }
    return prepared;
}

// ---- Preparation steps of a write ----

bool CKelvadApp::BuildDiscImage() {
    if (!m_engineWriter || !m_project.engineProject) {
        return false;
    }
    const auto source = vorx::query<vorx::IDiscImageSource>(m_project.engineProject.get(),
                                                            vorx::kIdDiscImageSource);
    if (!source) {
        return false;
    }
    if (m_writeOptions) {
        m_engineWriter->SetOptions(m_writeOptions.get());
    }
    return m_engineWriter->CreateDiscImage(source.get());
}

bool CKelvadApp::CacheData() {
    if (m_preparation.cached) {
        return true;
    }
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("cacheing-data-on-hdd"));
    if (m_writeOptions) {
        m_writeOptions->SetInt(vorx::kOptionCacheFirst, 1);
    }
    m_preparation.cached = BuildDiscImage();
    m_sessionReport.EndProcess("cacheing-data-on-hdd");
    return m_preparation.cached;
}

bool CKelvadApp::MarkPreparationStepDone() {
    m_preparation.noWork = true;
    return true;
}

bool CKelvadApp::WriteDiscImage() {
    vorx::IMultiUrlSerializer* raw = nullptr;
    const auto getSerializer = m_engine.Entries().Project_GetGlobalMultiURLSerializer;
    if (!m_engineWriter || !getSerializer || !getSerializer(vorx::kIdMultiUrlSerializer, &raw) ||
        !raw) {
        return false;
    }
    const auto serializer = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(raw);
    const std::string path = utf8(GetImageFileOfWrite());
    if (path.empty()) {
        return false;
    }
    const auto url = MakeEngineString(
        vanto::String::fromUTF8Bytes(vorx::engine::fileLocatorOf(path)).toStdU16String());
    // The second text of the image descriptor names the file format; without one the
    // serializer goes by the file's extension.
    vorx::Ref<vorx::IFileFormat> format;
    if (!utf8(m_imageTarget.secondText).empty()) {
        format = vorx::Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(
            MakeEngineString(m_imageTarget.secondText.toStdU16String()).get()));
    }
    if (!url) {
        return false;
    }
    const vorx::Ref<vorx::ISessionedDiscImage> image = GetEngineWriterSource();
    if (!image) {
        // Nothing was prepared: the serializer refuses the empty source with the engine's
        // message, which the status page shows as the reason.
        serializer->Save(nullptr, url.get(), format.get(), 0);
        return false;
    }
    SelectRecordDevices();
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("write-data"));
    const bool ok = serializer->Save(image.get(), url.get(), format.get(), 0);
    m_sessionReport.EndProcess("write-data");
    return ok;
}

bool CKelvadApp::VerifyDisc(const StepProgress& progress) {
    if (!m_engineWriter || (progress && !progress(0.0F))) {
        return false;
    }
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("verify-disc"));
    const vorx::Ref<vorx::IDisc> disc = discIn(m_verifyDevice.get());
    // The engine reads the disc back; its progress and a stop reach it through the feedback
    // sink.
    const bool ok = m_engineWriter->Verify(disc.get());
    m_sessionReport.EndProcess("verify-disc");
    if (ok && progress) {
        progress(1.0F);
    }
    return ok;
}

bool CKelvadApp::CanVerify() const {
    if (!isSessionlessProjectType(m_currentProjectType)) {
        return true;
    }
    // Copies, audio and image discs are read back only where every track of the disc holds
    // data: audio sectors carry no check the comparison could rely on.
    const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(discIn(m_currentDrive.get()).get());
    if (!info || m_currentProjectType == 29) {
        return false;
    }
    bool anyTrack = false;
    for (std::int32_t s = 0; s < info->GetSessionCount(); ++s) {
        vorx::DiscSessionFacts session;
        if (!info->GetSession(s, &session) || !session.valid) {
            continue;
        }
        for (std::int32_t t = 0; t < session.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (!info->GetTrack(s, t, &track) || !track.valid || track.blank) {
                continue;
            }
            if (!track.data) {
                return false;
            }
            anyTrack = true;
        }
    }
    return anyTrack;
}
