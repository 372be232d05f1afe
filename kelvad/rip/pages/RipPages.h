#pragma once

class CKelvadApp;

// Registers the pages of the rip flow with the application's page registry under their class
// names ("CRipSelectTracksPage", "CRipOptionsPage", "CRipStatusPage"); they all work on the
// application's one rip context. The program calls it once before the run.
void InstallRipPages(CKelvadApp& app);
