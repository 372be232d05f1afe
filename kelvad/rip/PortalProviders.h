#pragma once
// The online portals the program offers, installed with the portal manager before its first
// use: in the portal layer's fixed order, those of this build.

void InstallPortalProviders();
