#pragma once

#include <functional>
#include <string>

class CKelvadApp;
class CPlaylist;

// What the track-list page works on: the playlist it edits and how one audio file is added
// as its last entry (false: not usable audio, nothing added).
struct SAudioCdPageServices {
    std::function<CPlaylist*(CKelvadApp& app)> playlist;
    std::function<bool(CKelvadApp& app, const std::u16string& path)> addAudioFile;
};

// Registers the audio-CD compilation's track-list page with the application's page registry
// under "CPlaylistDlg": the image-button look when the build has feature 78, else the plain
// one. The program calls it once before the run.
void InstallAudioCdPages(CKelvadApp& app);
// The same over other services (tests give their own playlist).
void InstallAudioCdPages(CKelvadApp& app, SAudioCdPageServices services);
