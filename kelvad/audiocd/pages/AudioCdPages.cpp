#include "kelvad/audiocd/pages/AudioCdPages.h"

#include "kelvad/app/KelvadApp.h"

void InstallAudioCdPages(CKelvadApp&) {}
