#pragma once

class CKelvadApp;

// Registers the pages of the audio compilations with the application's page registry: the
// output-format page "CMultiformatSettingsDlgEx" and the conversion page
// "CMultiformatConvertStatusPage" of an MP3/WMA disc. The program calls it once before the run.
void InstallAudioPages(CKelvadApp& app);
