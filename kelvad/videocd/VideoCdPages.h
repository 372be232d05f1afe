#pragma once

class CKelvadApp;

// Registers the video-CD compilation page with the application's page registry under
// "CMovieListDlg" and "CMovieListDlgEx". The program calls it once before the run.
void InstallVideoCdPages(CKelvadApp& app);
