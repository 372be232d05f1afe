#pragma once

class CKelvadApp;

// Registers the audio-CD compilation's track-list page with the application's page registry
// under "CPlaylistDlg". The program calls it once before the run.
void InstallAudioCdPages(CKelvadApp& app);
