// The problem guide's catalogue: the English texts of the problems and suggestions, which are
// also the defaults of their localized texts.
#include "kelvad/support/ProblemCatalogue.h"

namespace {

// Each entry holds its number, the key of its texts, a title, an explanation and the numbers of
// its suggestions. Those numbers refer to the first field in kSuggestions, not to a position: {13,
// 5} of problem 15 means freeing disk space and moving the temporary files. Problem numbers have a
// gap after 9, so number 12 stands at position 10. Titles and explanations repeat (1 and 3 share a
// title; 6, 9 and 12 an explanation), so only number and key tell entries apart. An explanation
// may be empty, as for 14, and may contain HTML such as "<br />".
const CatalogueProblem kProblems[] = {
    {0,
     u"prob_enumerror_nodrive_insystem",
     u"No compatible %IMPORTANTDTCS% drives are found.",
     u"No %IMPORTANTDTCS% drives are found in your system.",
     {20, 22}},
    {1,
     u"prob_enumerror_nodrive_rights",
     u"%IMPORTANTDTCS% drive access denied.",
     u"Some %IMPORTANTDTCS% drives were found, but the access was denied.",
     {18, 17}},
    {2,
     u"prob_enumerror_nodrive_rights_notadmin",
     u"Administrative rights needed.",
     u"To make your %IMPORTANTDTCS% drives accessible by the program you need administrative "
     u"rights.",
     {16}},
    {3,
     u"prob_enumerror_nodrive_secrets",
     u"%IMPORTANTDTCS% drive access denied.",
     u"Some %IMPORTANTDTCS% drives were found, but access failed with ERROR_TOO_MANY_SECRETS.",
     {19}},
    {4,
     u"prob_enumerror_nodrive_blocked",
     u"%IMPORTANTDTCS% drives were in use.",
     u"The %IMPORTANTDTCS% drives were in use by another program and couldn't be accessed.",
     {21, 18}},
    {5,
     u"prob_enumerror_nodrive_other",
     u"%IMPORTANTDTCS% drive access failed.",
     u"Some %IMPORTANTDTCS% drives were found, but access failed with an unknown error.",
     {17, 18}},
    {6,
     u"prob_writeerror_mediumerror",
     u"A \"medium error\" occurred while recording a %IMPORTANTDTCS%.",
     u"There are many possible reasons why this problem can occur.",
     {1, 2, 6, 11, 7}},
    {7,
     u"prob_writeerror_bufferunderrun",
     u"A buffer underrun occurred.",
     u"Your computer was not able to deliver data fast enough to record the %IMPORTANTDTCS%.",
     {1, 0, 6, 10}},
    {8,
     u"prob_writeerror_backuperrors",
     u"Errors were ignored while burning a %IMPORTANTDTCS%.",
     u"Errors occurred while burning a %IMPORTANTDTCS%. These were ignored during the burning "
     u"process to ensure that the burned disc is still readable.<br />\n"
     u"However, the files/audio tracks that couldn't be burned correctly might not work as "
     u"expected.<br />\n"
     u"It is important to note that the verify option will not report these errors.",
     {8, 9}},
    {9,
     u"prob_writeerror_other",
     u"An error occurred while recording a %IMPORTANTDTCS%.",
     u"There are many possible reasons why this problem can occur.",
     {7, 6, 11}},
    {12,
     u"prob_readerror_other",
     u"An error occurred while reading a %IMPORTANTDTCS%.",
     u"There are many possible reasons why this problem can occur.",
     {14, 15, 6}},
    {13,
     u"prob_writeerror_verifyfailed",
     u"An error was found during the verification of the recorded %IMPORTANTDTCS%.",
     u"This means that some files weren't recorded correctly.",
     {12, 1, 2}},
    {14,
     u"prob_winerror_filecantbeaccessedbecausesomeoneopenedit",
     u"The application cannot access the file because it is being used by another application.",
     u"",
     {9}},
    {15,
     u"prob_winerror_diskfull",
     u"There is not enough free space on the disk.",
     u"This error message indicates that there is not enough free space on your hard disk.It does "
     u"not refer to the space on the %IMPORTANTDTCS%.",
     {13, 5}},
};

// Number, key, title and HTML body of each suggestion. There is no number 4, so from 5 on an entry
// stands one position before its number: 22 is at position 21. Removing or renumbering one means
// changing the lists in kProblems too, where 0 is an ordinary number (problem 7 names it second).
// Names between percent signs are placeholders, in titles as well as bodies and inside link
// targets, and must keep their exact spelling. Neighbouring literals are joined without a gap, so
// the space between two words has to stand inside one of them.
const CatalogueSuggestion kSuggestions[] = {
    {0, u"sugg_enablecaching", u"Enable \"Copy all data to hard disk image first\"",
     u"<ol><li>Proceed as usual until you are at the \"Insert %IMPORTANTDTCS%\" "
     u"page.</li><li>Insert a %IMPORTANTDTCS%.</li>\n"
     u"<li>Click on the button \"Advanced Options...\"</li>\n"
     u"<li>Check \"Copy all data to hard disk image first\"</li>\n"
     u"<li>Click on \"OK\"</li>\n"
     u"<li>You can now see a message in the lower part of the page that you enabled this "
     u"option.</li>\n"
     u"</ol>"},
    {1, u"sugg_lowerwritespeed", u"Lower write speed",
     u"<ol><li>Proceed as usual until you are at the \"Insert %IMPORTANTDTCS%\" page.</li>\n"
     u"<li>Insert a %IMPORTANTDTCS%.</li>\n"
     u"<li>Click on the button \"Advanced Options...\"</li>\n"
     u"<li>Select a lower write speed. Try to start with a low speed. If burning with the low "
     u"speed works, try it next time a higher one.</li>\n"
     u"<li>Click on \"OK\"</li>\n"
     u"<li>You can now see the changed the write speed in the lower part of the page.</li>\n"
     u"</ol>"},
    {2, u"sugg_trydifferentmediumbrand", u"Try a different brand of %IMPORTANTDTCS%",
     u"%IMPORTANTDTCS% burners can have problems burning on some brands of %IMPORTANTDTCS%. You "
     u"can try out a different brand and see if it works better. Note that some %IMPORTANTDTCS% "
     u"burner manufacturers publish lists of recommended media on their websites."},
    {3, u"sugg_contactsupport", u"Contact customer support",
     u"<ul><li>Before contacting the customer support, please make sure that you have the newest "
     u"version of %APP%.<br />%CHECKFORUPDATE%</li>\n"
     u"<li>To send a problem report, click <a href=\"%PROBLEMREPORT_URI%\"> here "
     u"</a>.%REPORTAEXPLANATION%</li>\n"
     u"<li>A message tells you where the report was saved: send that file to customer "
     u"support with a description of your problem.</li>\n"
     u"<li>If possible, give a step-by-step description of what you have done until the problem "
     u"occurred.</li></ul>\n"},
    {5, u"sugg_changefolderfortempfiles", u"Change folder for temporary files",
     u"To change the folder where temporary files are stored, open the \"Settings\" menu and "
     u"choose the option \"Folder for temporary Files...\""},
    {6, u"sugg_trydiffrentdrive", u"Try a different drive",
     u"Some problems can be resolved by trying a different drive if you have more than one drive "
     u"in your computer. You can choose a different drive on the \"Insert %IMPORTANTDTCS%\" page."},
    {7, u"sugg_checkforupdate", u"Check for program updates",
     u"A new program version might be available that might offer a solution for the problem.<br "
     u"/>\n"
     u"%CHECKFORUPDATE%\n"},
    {8, u"sugg_checkdetails",
     u"Check the details view of write status page for more information on errors.",
     u"Click on \"Show Details\" on the write status page during %IMPORTANTDTCS% burning to see "
     u"the details.<br />\n"
     u"Click on \"Hide Details\" to hide the details view and to return to normal view.<br />\n"},
    {9, u"sugg_checkifanotherprogramopenedfiles", u"Check if another program opened the file",
     u"<ol><li>Close all programs that might have opened the file.</li>\n"
     u"<li>If the file still cannot be accessed, restart the computer and try again.</li>\n"
     u"</ol>"},
    {10, u"sugg_closeapplications", u"Close applications that are not needed.",
     u"Check which application you don't need right now, and close them."},
    {11, u"sugg_updatefirmware", u"Update the firmware of the %IMPORTANTDTCS% burner",
     u"The websites of many burner manufacturers provide information on how to install a firmware "
     u"update. These updates can solve problems with the burner.<br />\n"
     u"Please read the provided information carefully before installing an update."},
    {12, u"sugg_burnanotherdisc", u"Try and burn another disc.",
     u"Click on \"Write another disc\" in the menu on the write status screen when the burning "
     u"process is finished."},
    {13, u"sugg_freediskspace", u"Free up some space on your hard disk",
     u"The \"disk cleanup\" wizard of Windows can offer some help:<br />\n"
     u"<ol><li>Go to \"My Computer\"</li>\n"
     u"<li>Right click on the hard disk, for example \"Local disk (C:)\"</li>\n"
     u"<li>Click on \"Properties\"</li>\n"
     u"<li>Click on \"Disk clean\"</li>\n"
     u"</ol>\n"},
    {14, u"sugg_checkifdiscisprotected", u"Check if %IMPORTANTDTCS% is copy-protected.",
     u"%APP% does not support copying copy-protected %IMPORTANTDTCS%.<br />\n"
     u"Please look on the %IMPORTANTDTCS% itself or its case for more information regarding copy "
     u"protection."},
    {15, u"sugg_checkifdiscisdirty", u"Check if the surface of the %IMPORTANTDTCS% is dirty.",
     u"If it is dirty and read errors occurred, cleaning the surface can help.<br />\n"
     u"One way to clean the %IMPORTANTDTCS% is (at your own risk!):<br />\n"
     u"<ol><li>Hold the %IMPORTANTDTCS% by the edge.</li>\n"
     u"<li>Use clean, lint-free cloth.</li>\n"
     u"<li>Wipe the surface carefully starting at the center and moving outward to the edge. Don't "
     u"wipe in circles, as this might damage the %IMPORTANTDTCS%.</li>\n"
     u"</ol>For more information on cleaning %IMPORTANTDTCS%, search for \"cleaning CD/DVD\" using "
     u"your favorite internet search engine."},
    {16, u"sugg_nodrive_rights_otheruser", u"Log in with another windows user.",
     u"To access your %IMPORTANTDTCS% drives the program needs more rights.<br />\n"
     u"Log in with another windows-user and try again.<br />\n"},
    {17, u"sugg_nodrive_upperlower", u"Upper- / Lowerfilter problem",
     u"Upper- / Lowerfilter can cause problems while accessing the %IMPORTANTDTCS% drives.<br />\n"
     u"To remove them try following steps:<br /><br />\n"
     u"<ol>\n"
     u"<li>Open Start -> Run</li>\n"
     u"<li>Enter \"regedit\" -> OK</li>\n"
     u"<li>Locate following registry subkey:<br/>\n"
     u"HKEY_LOCAL_MACHINE/System/CurrentControlSet/Control/Class/"
     u"{4d36e965-e325-11ce-bfc1-08002be10318}</li>\n"
     u"<li>Open File -> Export in the menubar</li>\n"
     u"<li>Enter \"savedkey\" as filename, and then press \"Save\".<br/> (This is only a "
     u"backupfile you can restore if necessary)</li>\n"
     u"<li>Select the REG_MULTI_SZ data type \"UpperFilters\" and delete the whole entry (if "
     u"available).<br/>If you are prompted to confirm the deletion, press \"Yes\".</li>\n"
     u"<li>Select the REG_MULTI_SZ data type \"LowerFilters\" an delete the whole entry (if "
     u"available).<br/>If you are prompted to confirm the deletion, press \"Yes\".</li>\n"
     u"<li>Quit the Registry Editor and restart your computer.</li></ol>\n"},
    {18, u"sugg_nodrive_antivirus", u"Firewall or Anti-virus blocked %IMPORTANTDTCS% drive access.",
     u"Please deactivate your Antivirus- or Firewall program temporarily."},
    {19, u"sugg_nodrive_1381", u"Scan your system for viruses.",
     u"A rootkit virus might block your %IMPORTANTDTCS% drives.<br />Scan your system to ensure "
     u"it's not infected."},
    {20, u"sugg_nodrive_insystem", u"No %IMPORTANTDTCS% drive installed",
     u"Please check your device manager to ensure that a %IMPORTANTDTCS% drive is installed in "
     u"your system correctly."},
    {21, u"sugg_nodrive_blockedbyotherprogram", u"Other program uses the %IMPORTANTDTCS% drives.",
     u"Please close all other running programs which could access the %IMPORTANTDTCS% drives."},
    {22, u"sugg_nodrive_activate_extended_drivesearch",
     u"Activate extended drive search to enumerate %IMPORTANTDTCS% drives.",
     u"Please activate the extended drive search to enumerate %IMPORTANTDTCS% drives and try "
     u"again.<br/>The extended drive search uses another/slower way to enumerate drives but "
     u"perhaps finds your drive.<br/><br/>You can activate the drive search in 'Settings/Drives' "
     u"or click <a href=\"%OPTIONS_DRIVES_URI%\">here</a>.."},
};

}  // namespace

// The view takes its length from the array, so a new entry needs no count changed elsewhere. It
// owns nothing, and the table behind it lives until the program ends, so callers may keep it.
// Search it by the number in the entry: element 10 is problem 12, and 12 used as an index would
// give problem 14.
std::span<const CatalogueProblem> catalogueProblems() {
    return kProblems;
}

// Entries come in table order, which is ascending by number but not gapless. To resolve a number
// from a problem's list, compare it with the entry's own number: 13 used as an index would give
// suggestion 14, and 22 would lie past the last element.
std::span<const CatalogueSuggestion> catalogueSuggestions() {
    return kSuggestions;
}
