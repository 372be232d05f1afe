#include "kelvad/videocd/VideoCdPages.h"

#include "kelvad/app/KelvadApp.h"

void InstallVideoCdPages(CKelvadApp&) {}
