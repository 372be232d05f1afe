// The application's drives: the one enumeration of a run, the current and source drives of a
// task with their recorder and devices, and the write options kept per project type.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <tinyxml.h>
#include <wx/clntdata.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace {

// The first disc type and the number of disc types the recorders are asked about.
constexpr std::int32_t kDiscTypeCount = 20;
// The wait window of the enumeration shows only when it lasts longer than this.
constexpr std::int32_t kEnumerationWaitDelayMs = 1500;
// Drive kinds of the pages that read rather than write.
bool isReaderKind(std::int32_t kind) {
    return kind == 0 || kind == 5 || kind == 12;
}

// Drive boxes of pages that read rather than write.
bool isReadingPurpose(std::int32_t purpose) {
    return purpose == 0 || purpose == 5 || purpose == 9 || purpose == 10 || purpose == 12;
}

// The drive an entry of a drive box stands for; the box owns it and releases the drive with it.
class CDriveItemData final : public wxClientData {
public:
    explicit CDriveItemData(vorx::Ref<vorx::IDrive> drive) : m_drive(std::move(drive)) {}
    const vorx::Ref<vorx::IDrive>& drive() const { return m_drive; }

private:
    vorx::Ref<vorx::IDrive> m_drive;
};

std::string utcTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

}  // namespace

std::unique_ptr<CPleaseWait> CKelvadApp::MakePleaseWait(const wxString& waitText,
                                                        std::int32_t delayMs, std::uint32_t flags) {
    return std::make_unique<CPleaseWait>(waitText, delayMs, flags, -1, true, m_mainWindow);
}

std::int32_t CKelvadApp::EnumerateDrives(std::int32_t* count, std::int32_t /*parameter*/) {
    if (m_drivesEnumerated) {
        return 0;
    }
    if (!m_engineManager) {
        return 0;
    }
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("enumerate-drives"));
    TiXmlElement writers("handlecdwriters");
    writers.SetAttribute("begin-time", utcTimeText());
    std::vector<std::int32_t> writable;
    std::int32_t drives = 0;
    bool extended = false;
    {
        const std::unique_ptr<CPleaseWait> wait =
            MakePleaseWait(wxutil::toWxString(text("CWriteOptionsDlg.PleaseMessage",
                                                   "Please wait...\n\nEnumerating Drives")),
                           kEnumerationWaitDelayMs, 0);
        // The drives answer slowly: the engine is asked on a worker while the window paints.
        wait->Run([&] {
            drives = m_engineManager->GetDriveCount();
            extended = m_engineManager->GetExtendedDriveSearch();
            const std::int32_t recorders = m_engineManager->GetRecorderCount();
            for (std::int32_t index = 0; index < recorders; ++index) {
                TiXmlElement writer("cdwriter");
                writer.SetAttribute("begin-time", utcTimeText());
                writer.SetAttribute("number", index);
                const auto recorder =
                    vorx::Ref<vorx::IRecorder>::adopt(m_engineManager->GetRecorder(index));
                for (std::int32_t type = 0; recorder && type < kDiscTypeCount; ++type) {
                    if (!IsDiscTypeWriteable(type) || !IsDiscTypeOfSupportedCategory(type)) {
                        continue;
                    }
                    std::array<std::uint8_t, vorx::writecaps::kSize> caps{};
                    if (recorder->GetWriteCapability(type, caps.data(), caps.size()) &&
                        caps[vorx::writecaps::kWrites] != 0 &&
                        std::find(writable.begin(), writable.end(), type) == writable.end()) {
                        writable.push_back(type);
                    }
                }
                writer.SetAttribute("end-time", utcTimeText());
                writers.InsertEndChild(writer);
            }
        });
    }
    if (count != nullptr) {
        *count = drives;
    }
    WriteProfileInt(vanto::String(u"General"), vanto::String(u"ExtendedDriveSearch"),
                    extended ? 1 : 0);
    sortDiscTypesByRank(writable);
    m_writableDiscTypes = std::move(writable);
    m_drivesEnumerated = true;
    writers.SetAttribute("end-time", utcTimeText());
    m_sessionReport.AddElement(writers);
    m_sessionReport.EndProcess("enumerate-drives");
    return 1;
}

bool CKelvadApp::EnumerateDrivesStep() {
    m_drivesEnumerated = false;
    const auto started = std::chrono::steady_clock::now();
    m_driveEnumerationResult = EnumerateDrives(nullptr, 0) == 1 ? 0 : 1;
    m_driveDetectionMs =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - started)
                                       .count());
    return true;
}

bool CKelvadApp::ReleaseDrives() {
    ResetDriveState();
    m_currentMedium.reset();
    m_currentRecorder.reset();
    m_currentRecord = SDeviceRecord();
    m_sourceDevice.reset();
    m_sourceRecord = SDeviceRecord();
    return true;
}

void CKelvadApp::GetWritableDiscTypes(std::vector<std::int32_t>& out) {
    EnumerateDrives(nullptr, 0);
    out = m_writableDiscTypes;
}

bool CKelvadApp::IsDiscTypeInWritableList(std::int32_t discType) const {
    return std::find(m_writableDiscTypes.begin(), m_writableDiscTypes.end(), discType) !=
           m_writableDiscTypes.end();
}

void CKelvadApp::AddDriveDescription(const SDeviceRecord& record, const char* role) {
    TiXmlElement drive("drive");
    drive.SetAttribute("role", role);
    drive.SetAttribute("name", trimmedDeviceName(record));
    drive.SetAttribute("path", record.path);
    drive.SetAttribute("host", record.host);
    drive.SetAttribute("target", record.target);
    m_sessionReport.AddElement(drive);
}

void CKelvadApp::SetCurrentDrive(const vorx::Ref<vorx::IDrive>& drive) {
    const bool same = isSameDrive(m_currentDrive.get(), drive.get());
    m_currentDrive = drive;
    // The backup, disc-spanning, mobile-backup and encrypted-disc tasks write through their
    // project managers.
    const std::int32_t type = m_currentProjectType;
    if (type == 15 || type == 32 || type == 33 || type == 34) {
        if (const auto manager = FindProjectManager(type)) {
            manager->SetDrive(drive.get());
        }
    }
    if (m_engineWriter) {
        // The writer writes to the current drive; a drive it cannot work with leaves it with
        // none, so that no write goes to the drive chosen before.
        if (!m_engineWriter->SetDrive(drive.get())) {
            m_engineWriter->SetDrive(nullptr);
        }
    }
    if (!drive) {
        // The medium stays as it was: the pages still name it.
        return;
    }
    std::int32_t readError = 0;
    m_currentMedium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    if (!same) {
        AddDriveDescription(readDeviceRecord(drive.get()), "current");
    }
}

void CKelvadApp::SetCurrentRecorder(const vorx::Ref<vorx::IRecorder>& recorder) {
    m_currentRecorder = recorder;
    m_currentRecord = readDeviceRecord(recorder.get());
}

void CKelvadApp::SetSourceDevice(const vorx::Ref<vorx::IDrive>& device) {
    if (m_sourceDevice) {
        m_sourceDevice->Unlock();
    }
    m_sourceDevice = device;
    m_sourceRecord = readDeviceRecord(device.get());
}

void CKelvadApp::SetSourceDrive(const vorx::Ref<vorx::IDrive>& drive) {
    const bool same = m_sourceDrive && isSameDrive(m_sourceDrive.get(), drive.get());
    m_sourceDrive = drive;
    // A copy or dump reads the disc in the source drive.
    if (const auto source =
            drive && m_project.engineProject
                ? vorx::query<vorx::ISourceDisc>(m_project.engineProject.get(), vorx::kIdSourceDisc)
                : vorx::Ref<vorx::ISourceDisc>()) {
        std::int32_t readError = 0;
        const auto medium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
        const auto disc = medium ? vorx::query<vorx::IDisc>(medium.get(), vorx::kIdDisc)
                                 : vorx::Ref<vorx::IDisc>();
        // A disc that cannot be copied is not offered (the insert page says why): the source
        // is forgotten instead.
        source->SetSourceMedium(disc && source->CanUseMedium(disc.get()) ? disc.get() : nullptr);
    }
    if (drive && !same) {
        AddDriveDescription(readDeviceRecord(drive.get()), "source");
    }
}

void CKelvadApp::ResetDriveState() {
    // The writer lets go of its image below: every step that built it runs again for the next
    // write (writing the same project again, the dump after its options page).
    m_preparation.cached = false;
    m_preparation.prepared = false;
    m_preparation.audioAnalysed = false;
    m_preparation.imageCreation = false;
    m_preparation.videoImage = false;
    SetCurrentDrive({});
    m_sourceDrive.reset();
    m_verifyDevice.reset();
    if (m_engineWriter) {
        // The next task starts with a writer without image.
        m_engineWriter->SetDiscImage(nullptr);
    }
    // The devices give back what this program holds of them; they stay chosen.
    if (m_sourceDevice) {
        m_sourceDevice->Unlock();
    }
    if (m_currentRecorder) {
        m_currentRecorder->Unlock();
    }
}

void CKelvadApp::ReportNoRecorderFound(std::int32_t driveKind) {
    const vanto::String message =
        isReaderKind(driveKind)
            ? text("CWriteOptionsDlg.NoCDReaderFound", "No compatible %MEDIUMTYPE% reader found.")
            : text("CWriteOptionsDlg.NoCDWriterFound",
                   "No compatible %MEDIUMTYPE% recorder found.");
    // The program has no support channel to send a driver request through: the message is
    // shown alone.
    ShowMessage(wxutil::toWxString(ExpandString(message)), wxString(), kMbIconWarning);
}

// ---- Write options ----

void CKelvadApp::SetVerify(bool verify) {
    if (m_writeOptions) {
        m_writeOptions->SetInt(kWriteOptionVerify, verify ? 1 : 0);
    }
    m_settings.SetVerify(verify);
}

void CKelvadApp::SetOnTheFly(bool onTheFly) {
    m_settings.SetOnTheFly(onTheFly);
}

std::vector<vanto::win32::MountEntry> CKelvadApp::GetMountTable() const {
    return vanto::win32::readMountTable();
}

void CKelvadApp::ApplySelectedDrive() {
    const std::string& selected = GetSelectedDrive();
    if (selected.empty() || !m_engineManager ||
        m_preselectedTypes.count(m_currentProjectType) != 0) {
        return;
    }
    const std::vector<vanto::win32::MountEntry> mounts = GetMountTable();
    const std::int32_t recorders = m_engineManager->GetRecorderCount();
    for (std::int32_t index = 0; index < recorders; ++index) {
        const auto recorder =
            vorx::Ref<vorx::IRecorder>::adopt(m_engineManager->GetRecorder(index));
        const SDeviceRecord record = readDeviceRecord(recorder.get());
        if (!namesDrive(selected, record, mounts)) {
            continue;
        }
        m_preselectedTypes.insert(m_currentProjectType);
        for (const char16_t* section : {u"WriteOptions", u"ReadOptions"}) {
            m_settings.WriteProjectProfileInt(vanto::String(section), vanto::String(u"Host"),
                                              record.host);
            m_settings.WriteProjectProfileInt(vanto::String(section), vanto::String(u"Tid"),
                                              record.target);
        }
        return;
    }
}

CKelvadApp::SDriveChoice CKelvadApp::GetDriveChoice(bool readers) {
    SDriveChoice choice;
    EnumerateDrives(nullptr, 0);
    if (!m_engineManager) {
        return choice;
    }
    const vanto::String section(readers ? u"ReadOptions" : u"WriteOptions");
    const std::int32_t host = m_settings.GetProjectProfileInt(section, vanto::String(u"Host"), -1);
    const std::int32_t target = m_settings.GetProjectProfileInt(section, vanto::String(u"Tid"), -1);
    const std::int32_t count =
        readers ? m_engineManager->GetDriveCount() : m_engineManager->GetRecorderCount();
    for (std::int32_t index = 0; index < count; ++index) {
        vorx::Ref<vorx::IDrive> drive =
            readers ? vorx::Ref<vorx::IDrive>::adopt(m_engineManager->GetDrive(index))
                    : vorx::Ref<vorx::IDrive>::adopt(m_engineManager->GetRecorder(index));
        const SDeviceRecord record = readDeviceRecord(drive.get());
        if (!record.valid) {
            continue;
        }
        if (record.host == host && record.target == target) {
            choice.selected = static_cast<int>(choice.drives.size());
        }
        choice.texts.push_back(driveBoxText(record));
        choice.drives.push_back(std::move(drive));
    }
    return choice;
}

void CKelvadApp::FillDriveList(wxItemContainer& box, std::int32_t purpose) {
    ClearDriveCombo(box);
    SDriveChoice choice = GetDriveChoice(isReadingPurpose(purpose));
    if (choice.drives.empty()) {
        ReportNoRecorderFound(purpose);
        return;
    }
    for (std::size_t i = 0; i < choice.drives.size(); ++i) {
        box.Append(wxString::FromUTF8(choice.texts[i]),
                   static_cast<wxClientData*>(new CDriveItemData(std::move(choice.drives[i]))));
    }
    box.SetSelection(choice.selected);
}

void CKelvadApp::ClearDriveCombo(wxItemContainer& box) {
    // The entries' drive objects go with the box's client objects.
    box.Clear();
}

vorx::Ref<vorx::IDrive> CKelvadApp::GetDriveOfEntry(const wxItemContainer& box, unsigned index) {
    if (index >= box.GetCount() || !box.HasClientObjectData()) {
        return {};
    }
    const auto* const data = dynamic_cast<const CDriveItemData*>(box.GetClientObject(index));
    return data != nullptr ? data->drive() : vorx::Ref<vorx::IDrive>();
}
