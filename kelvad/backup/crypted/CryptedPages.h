#pragma once

class CKelvadApp;

// Registers the pages of the encrypted disc flow with the application's page registry under
// their class names: the compilation page of kind 3 (the other kinds stay the data disc's),
// the password page and the write status page; the insert-and-options page is the task
// pages'. They all work on the application's encrypted disc manager. The program calls it once
// before the run, after the data disc's pages.
void InstallCryptedPages(CKelvadApp& app);
