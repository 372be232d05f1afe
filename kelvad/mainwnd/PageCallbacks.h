#pragma once
// Registers the page callbacks of the main window's flows by class name with the application's
// factories, so that the page flows can make them.

class CPageFactoryRegistry;

void InstallPageCallbacks(CPageFactoryRegistry& factories);
