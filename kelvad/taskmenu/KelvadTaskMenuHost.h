/*
 * Connects the task menus to the application: menu code asks its questions through the
 * ITaskMenuHost interface, and this class answers them from a CKelvadApp. The questions cover
 * looks, features, disc types, stored settings and error reports. The only state is the reference
 * given at construction, so the application has to exist before the host and outlive it.
 */
#pragma once

#include "kelvad/taskmenu/TaskMenuHost.h"

// A forward declaration is enough because the class only stores a reference, which spares
// includers the application's own header.
class CKelvadApp;

// The application's answers to the task menus. Holds the application by reference; GUI thread.
class CKelvadTaskMenuHost : public ITaskMenuHost {
public:
    explicit CKelvadTaskMenuHost(CKelvadApp& app) : m_app(app) {}

    vanto::String GetSkinImagesFolder() override;
    SSkinMargins GetMenuMargins(int style, int kind, const SSkinMargins& fallback) override;
    std::int32_t GetMenuIconSize(int style) override;
    vanto::P<diraredezu4::CFontInfo> GetMenuFont(int style, int role, int state) override;
    std::optional<std::uint32_t> GetControlSkinColour(int index) override;
    wxWindow* GetMainWindow() override;
    void SetMenuItem(int menuId, const vanto::P<vanto::IBase>& item) override;
    vanto::P<vanto::IBase> GetMenuItem(int menuId) override;
    bool IsFileCommandAvailable(int command) override;
    bool IsFeatureEnabled(std::uint32_t feature) override;
    vanto::String GetMediumTypeName(std::int32_t medium) override;
    std::vector<std::int32_t> GetSupportedDiscTypes() override;
    bool IsDiscTypeEraseable(std::int32_t discType) override;
    vanto::String ExpandString(const vanto::String& text) override;
    bool HasAudioDevice() override;
    bool HasHelpTopic(std::int32_t topic) override;
    std::int32_t GetProfileInt(const vanto::String& section, const vanto::String& name,
                               std::int32_t defaultValue) override;
    void WriteProfileInt(const vanto::String& section, const vanto::String& name,
                         std::int32_t value) override;
    zub_manager2::CZubInetManager* GetInternetManager() override;
    void ReportException(const vanto::CException& exception) override;
    void ReportError(const std::string& text) override;

private:
    // Not owned. A reference member cannot be rebound, so one host serves one application for its
    // whole life and cannot be assigned.
    CKelvadApp& m_app;
};
