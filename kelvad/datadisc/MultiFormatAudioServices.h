#pragma once
// The audio side of the MP3/WMA disc's compilation page over the application: the page's view
// of the conversion settings (changed flag, conversion mode, the files the conversion could not
// handle), the add dialog's filter and title from the same settings, the playlist resolver of
// chosen paths (playlists expanded with the build's playlist feature, loose files in natural
// order) and a node's playing time as the engine describes its source. GUI thread.

#include <memory>

#include "kelvad/audio/AudioPlaylistResolver.h"
#include "kelvad/datadisc/AudioCompilation.h"
#include "vorx/Manager.h"
#include "vorx/MultiFormatSettings.h"

class CKelvadApp;

// The page's questions answered by the application's conversion settings.
class CPageConversionSettings final : public IMultiFormatSettings {
public:
    explicit CPageConversionSettings(vorx::IMultiFormatSettings& settings) : m_settings(settings) {}

    bool TakeChangedFlag() override { return m_settings.TakeChanged(); }
    std::int32_t GetConversionMode() override { return m_settings.GetConversionMode(); }
    std::int32_t GetUnreadableFileCount() override { return m_settings.GetProblemFileCount(); }
    std::u16string GetUnreadableFile(std::int32_t n) override {
        return m_settings.GetProblemFile(n);
    }
    void ClearUnreadableFiles() override { m_settings.ClearProblemFiles(); }

private:
    vorx::IMultiFormatSettings& m_settings;
};

// The add dialog's filter, the populate feedback's type filter and the page title.
class CPageAddDialogFilter final : public IAddDialogExtensionFilter {
public:
    explicit CPageAddDialogFilter(vorx::IAddDialogExtensionFilter& filter) : m_filter(filter) {}

    std::u16string GetFilterText() override { return m_filter.GetFilterText(); }
    std::u16string GetFileTypeFilter() override { return m_filter.GetExtensionFilter(); }
    std::u16string GetTitle() override { return m_filter.GetDialogTitle(); }

private:
    vorx::IAddDialogExtensionFilter& m_filter;
};

// The program's playlist resolver; the list comes in natural order.
class CPagePlaylistResolver final : public IAudioPlaylistResolver {
public:
    explicit CPagePlaylistResolver(bool expandPlaylists,
                                   SAudioResolverReport report = SAudioResolverReport::runReport())
        : m_resolver(expandPlaylists, std::move(report)) {}

    void setFileTypeFilter(const std::u16string& filter) override;
    void addPath(const std::u16string& path) override { m_resolver.addPath(path); }
    std::vector<std::u16string> getFileList() override {
        return m_resolver.getFileList(CAudioPlaylistResolver::kSortNatural);
    }

private:
    CAudioPlaylistResolver m_resolver;
};

// Seconds of the node's source as the engine's media information gives them; -1 for a
// folder, a node without source or a source the engine cannot describe.
double nodePlayingTime(vorx::IManager* manager, vorx::INode* node);

// Every service of the MP3/WMA disc's page over the application's settings and engine.
SAudioServices makeMultiFormatAudioServices(CKelvadApp& app);
