#pragma once
// The car wizard in the program: its manager (module kind 9) joins the application's module
// factories. The application makes it only while the car-wizard feature is on.

class CKelvadApp;

void InstallCarwizardPages(CKelvadApp& app);
