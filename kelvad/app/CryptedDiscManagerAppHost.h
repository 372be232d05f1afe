#pragma once
// The application's side of the encrypted disc manager: the program's profile and texts, the
// engine binding's objects and entry points, the data compilation's volume and disc-image
// creator, the write of the manager's disc as the application's project, the folders of the
// program, its viewer skin and its temporary files, and the user-interface language. GUI
// thread, except the largest file size and the status device, which the archive's stream also
// asks on the thread the engine reads it on.

#include <functional>

#include "kelvad/backup/CryptedDiscManagerHost.h"

class CKelvadApp;

class CAppCryptedDiscManagerHost final : public ICryptedDiscManagerHost {
public:
    // writeManagersDisc: makes the manager's disc the project the application writes.
    CAppCryptedDiscManagerHost(CKelvadApp& app, std::function<void()> writeManagersDisc)
        : m_app(app), m_writeManagersDisc(std::move(writeManagersDisc)) {}

    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t defaultValue) override;
    vorx::Ref<vorx::IManager> GetEngineManager() override;
    vorx::Ref<vorx::IMessageSink> GetStatusDevice() override;
    vorx::Ref<vorx::IInterface> GetProjectVolume() override;
    vorx::Ref<vorx::IInterface> GetCurrentDiscImageCreator() override;
    vorx::Ref<vorx::IProject> CreateDataProject() override;
    vorx::Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject& project) override;
    void SetVolumeName(vorx::IProject& project, const std::u16string& name) override;
    void ApplyWriteOptions() override;
    std::int64_t GetMaximumFileSize() override;
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType) override;
    bool IsDiscTypeRewriteable(std::int32_t discType) override;
    std::u16string GetAppFolder() override;
    std::u16string GetViewerSkinFolder() override;
    std::u16string GetCurrentLanguage() override;
    std::u16string GetTemporaryFolder() override;
    CSessionReport* GetSessionReport() override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;

private:
    CKelvadApp& m_app;
    const std::function<void()> m_writeManagersDisc;
};
