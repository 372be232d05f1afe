#pragma once
// What the compilation page needs of the audio side for its music and converting
// compilations: the multiformat conversion settings (conversion mode, the changed flag, the
// files the conversion could not read), the add dialog's filter and title source, the
// playlist resolver that turns chosen files, folders and playlists into the sorted list of
// audio files, the conversion's exception and the playing time of a node. The audio
// compilation provides them; the page holds them in SAudioServices and works without them
// for plain data discs. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The conversion error a converting populator raises (GetCode 7: cancelled by the user).
#include "kelvad/audio/AudioConverterException.h"

namespace vorx {
class INode;
}

// The application's multiformat conversion settings as the page reads them.
class IMultiFormatSettings {
public:
    virtual ~IMultiFormatSettings() = default;
    // True when a conversion value changed since the last call; the call clears it.
    virtual bool TakeChangedFlag() = 0;
    // 1: files are converted while they are added.
    virtual std::int32_t GetConversionMode() = 0;
    virtual std::int32_t GetUnreadableFileCount() = 0;
    // Entry n, empty when n is out of range.
    virtual std::u16string GetUnreadableFile(std::int32_t n) = 0;
    virtual void ClearUnreadableFiles() = 0;
};

// The add dialog's filter and the page's title of an MP3 or WMA disc.
class IAddDialogExtensionFilter {
public:
    virtual ~IAddDialogExtensionFilter() = default;
    // The dialog filter ("MP3 Files (*.MP3)|*.MP3||"); empty for the default.
    virtual std::u16string GetFilterText() = 0;
    // The populate feedback's type filter (".MP3||").
    virtual std::u16string GetFileTypeFilter() = 0;
    virtual std::u16string GetTitle() = 0;
};

// Turns chosen paths into audio files: folders expanded, playlist files replaced by their
// entries, only the accepted types kept, sorted.
class IAudioPlaylistResolver {
public:
    virtual ~IAudioPlaylistResolver() = default;
    // The accepted types from a dialog filter ("desc|*.mp3;*.wav||").
    virtual void setFileTypeFilter(const std::u16string& filter) = 0;
    virtual void addPath(const std::u16string& path) = 0;
    virtual std::vector<std::u16string> getFileList() = 0;
};

// The audio services a page is given; every member may be empty.
struct SAudioServices {
    std::shared_ptr<IMultiFormatSettings> conversion;
    // The MP3 or WMA disc's filter and title (project type 31 with settings).
    std::shared_ptr<IAddDialogExtensionFilter> titleSource;
    std::function<std::unique_ptr<IAudioPlaylistResolver>()> makeResolver;
    // Seconds, -1 when unknown.
    std::function<double(vorx::INode* node)> playingTime;
};
