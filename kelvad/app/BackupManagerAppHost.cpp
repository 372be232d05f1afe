/*
 * Answers the backup manager's questions by passing them on to the application object and to the
 * engine's entry points. Settings, texts, drive data and the session report come straight from the
 * application, with strings converted between std::u16string and vanto::String where needed.
 * Engine objects are created through entry points or factories that may be absent; the caller then
 * gets a null reference, an empty text or -1 instead of an exception. Raw engine pointers are
 * adopted into a Ref at once, so each early return releases them. The class keeps no state but the
 * reference to the application, which has to outlive it.
 */
#include "kelvad/app/BackupManagerAppHost.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"

namespace {

// Only the pointer is handed over, without the length, so a null character inside value would end
// the text there.
vanto::String text(const std::u16string& value) {
    return vanto::String::copyOf(value.c_str());
}

}  // namespace

std::int32_t CAppBackupManagerHost::GetProfileInt(const std::u16string& section,
                                                  const std::u16string& key,
                                                  std::int32_t defaultValue) {
    return m_app.GetProfileInt(text(section), text(key), defaultValue);
}

void CAppBackupManagerHost::SetWritingToFolder(bool toFolder) {
    m_app.SetWritingToFolder(toFolder);
}

std::u16string CAppBackupManagerHost::GetCurrentDrivePath() {
    return m_app.GetCurrentDevicePath();
}

std::int32_t CAppBackupManagerHost::GetCurrentDiscType() {
    return m_app.GetProjectMediumDiscType();
}

std::int64_t CAppBackupManagerHost::GetMaximumDiscCapacity(std::int32_t discType) {
    return m_app.GetMaximumDiscCapacity(discType, -1);
}

// -1 stands for "not known", when the engine offers no such entry point. The path text is held in
// a Ref for the duration of the call and released on return.
std::int64_t CAppBackupManagerHost::GetMaximumFileSize(const std::u16string& path) {
    const auto entry = m_app.GetEngine().Entries().GetMaximumFileSize;
    if (!entry) {
        return -1;
    }
    const auto location = vorx::Ref<vorx::IString>::adopt(vorx::makeWideText(path.c_str(), -1));
    return entry(location.get());
}

vorx::Ref<vorx::IManager> CAppBackupManagerHost::GetEngineManager() {
    return m_app.GetEngineManager();
}

// The entry point returns a general interface, which is then asked for its message sink; the
// caller receives the sink's own reference, while the one to the device ends here.
vorx::Ref<vorx::IMessageSink> CAppBackupManagerHost::GetStatusDevice() {
    const auto entry = m_app.GetEngine().Entries().GetDefaultStatusDevice;
    if (!entry) {
        return {};
    }
    const auto device = vorx::Ref<vorx::IInterface>::adopt(entry());
    return vorx::query<vorx::IMessageSink>(device.get(), vorx::kIdMessageSink);
}

std::u16string CAppBackupManagerHost::GetEngineWorkingFolder() {
    // The writer keeps its working files in the engine manager's working folder.
    const vorx::Ref<vorx::IManager> manager = m_app.GetEngineManager();
    const auto folder = manager ? vorx::Ref<vorx::IString>::adopt(manager->GetWorkingFolder())
                                : vorx::Ref<vorx::IString>();
    // A missing manager, a missing folder and a folder without text all lead to the same empty
    // result.
    if (!folder || !folder->GetWideText()) {
        return {};
    }
    return engineUrlText(folder->GetWideText());
}

void CAppBackupManagerHost::PrepareEngineWriter() {
    m_app.PrepareBackupWriter();
}

vorx::Ref<vorx::IProject> CAppBackupManagerHost::CreateDataProject() {
    const auto entry = m_app.GetEngine().Entries().Project_CreateDataProject;
    vorx::IInterface* made = nullptr;
    // The entry's return value alone is not relied on: the out pointer must be set as well before
    // it is adopted and queried for the project interface.
    if (!entry || !entry(vorx::kIdProject, &made) || !made) {
        return {};
    }
    const auto adopted = vorx::Ref<vorx::IInterface>::adopt(made);
    return vorx::query<vorx::IProject>(adopted.get(), vorx::kIdProject);
}

vorx::Ref<vorx::IInterface> CAppBackupManagerHost::CreateDiscImageCreator(vorx::IProject& project) {
    // The factory is the engine binding's shared one and is only borrowed here; just the creator
    // it makes passes to the caller. Without a factory the result is null.
    const vorx::Ref<vorx::IDiscImageCreatorFactory>& factory =
        m_app.GetEngine().GlobalDiscImageCreatorFactory();
    return factory
               ? vorx::Ref<vorx::IInterface>::adopt(factory->CreateDiscImageCreator(&project, 0))
               : vorx::Ref<vorx::IInterface>();
}

void CAppBackupManagerHost::SetVolumeName(vorx::IProject& project, const std::u16string& name) {
    // The label sits on the project's "Data" component. A project without that component, or one
    // whose component lacks the data interface, keeps its label and nothing is reported.
    vorx::IInterface* const part = project.GetComponent("Data");
    if (!part) {
        return;
    }
    const auto owned = vorx::Ref<vorx::IInterface>::adopt(part);
    if (const auto data = vorx::query<vorx::IDataComponent>(owned.get(), vorx::kIdDataComponent)) {
        data->SetLabel(m_app.MakeEngineString(name).get());
    }
}

CBackupMetaInfoStore* CAppBackupManagerHost::GetBackupMetaInfoStore() {
    return &m_app.GetBackupMetaInfoStore();
}

CSessionReport* CAppBackupManagerHost::GetSessionReport() {
    return &m_app.GetSessionReport();
}

std::u16string CAppBackupManagerHost::GetSuiteTemporaryFolder() {
    return m_app.GetTempFolder().toStdU16String();
}

std::u16string CAppBackupManagerHost::FormatByteSize(std::int64_t bytes) {
    // "2.9 KB": the suite's size form with one decimal, without the blanks it pads with.
    std::u16string text = formatSize(bytes, 1);
    // " 2.9 KB" becomes "2.9 KB". A text of blanks alone would become empty, since erase then
    // removes up to the end.
    text.erase(0, text.find_first_not_of(u' '));
    return text;
}

std::u16string CAppBackupManagerHost::Localized(const std::u16string& key,
                                                const std::u16string& english) {
    return vanto::lookupText(text(key), text(english)).toStdU16String();
}
