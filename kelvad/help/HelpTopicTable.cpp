// The built-in help topics: the pages of the help file and the context ids that lead to them.
#include <cstdint>
#include <initializer_list>

#include "kelvad/help/HelpTopics.h"

namespace {

// One page with the ids that lead to it. Fill turns a row into one entry per id, so
// bd_selectdrive.htm with its four ids becomes four entries that share one path.
struct SHelpPage {
    const char16_t* page;
    // An initializer_list only refers to its elements. They last here because the rows are
    // constants of namespace scope; a copied row shares the elements and does not keep them alive.
    std::initializer_list<std::int32_t> ids;
};

// Pages in the order of their first use; two pages have no extension and stand as they are.
const SHelpPage kHelpPages[] = {
    {u"proginf.htm", {0}},
    {u"Whatwouldyouliketodo.htm", {600}},
    {u"ba_playlists.htm", {10640}},
    {u"bd_writeoptions.htm",
     {300, 10650, 10700, 20650, 90700, 91700, 40300, 60300, 50300, 61300, 70300, 71300, 100300,
      130300, 120301, 140300, 62300, 200300, 210500}},
    {u"audiocd_settings.htm", {10655}},
    {u"bd_writestatus.htm",
     {400,    10660,  10750,  20660, 90750,  91750,  40400,  60400,  50400,  61400,  70400, 71400,
      100400, 130400, 140400, 62400, 160060, 190300, 190400, 200400, 200500, 210600, 210700}},
    {u"bd_AddFilesandFolders.htm", {500, 140500, 190100, 200100}},
    {u"bd_AutoStartModePage.htm", {550}},
    {u"bd_AutoStartSimplePage", {560}},
    {u"aed_startpage.htm", {570}},
    {u"aed_splash.htm", {580}},
    {u"aed_editor_page.htm", {590}},
    {u"bd_selectdrive.htm", {10690, 30635, 40635, 170100}},
    {u"cd_readingsource.htm", {10710}},
    {u"img_selectimage.htm", {20640}},
    {u"di_options.htm", {30650}},
    {u"di_status.htm", {30710}},
    {u"vcd_movielist.htm", {90640}},
    {u"svcd_movielist.htm", {91640}},
    {u"movcd_AddFilesandFolders.htm", {40500}},
    {u"muscd_AddFilesandFolders.htm", {50500, 60500, 61500}},
    {u"erasecd_status.htm", {70710}},
    {u"ci_selectproject.htm", {80600}},
    {u"ci_options.htm", {80650}},
    {u"bd_actual.htm", {10635}},
    {u"videots_selectfolder.htm", {70500}},
    {u"bd_writeimagestatus.htm",
     {70670, 71670, 10670, 670, 90670, 91670, 40670, 60670, 50670, 61670, 120670, 140670, 62670}},
    {u"bdmv_selectfolder.htm", {71500}},
    {u"backup_project.htm", {100160}},
    {u"backup_options.htm", {100270}},
    {u"restore_selectsource.htm", {110150}},
    {u"restore_options.htm", {110250}},
    {u"restore_writestatus.htm", {110400}},
    {u"rip_selectsource.htm", {120635}},
    {u"rip_selecttracks.htm", {120740}},
    {u"rip_options.htm", {120300}},
    {u"rip_ripstatus.htm", {120400}},
    {u"dvdvideo_dumpimage", {120800}},
    {u"modcopy_cachingstatus.htm", {130410}},
    {u"dvdvideo_movielist.htm", {120640}},
    {u"dvdvideo_preview.htm", {120645}},
    {u"movie_format_options.htm", {120700}},
    {u"expertdata_settings.htm", {140275}},
    {u"expertdata_settings_boot.htm", {140276}},
    {u"modcopy_AddFilesandFolders.htm", {130500}},
    {u"Musiccd_AddFilesandFolders.htm", {62500}},
    {u"multiformatcd_chooseformat.htm", {62700}},
    {u"multiformatcd_chooseformatex.htm", {62710}},
    {u"multiformatcd_convertpage.htm", {62900}},
    {u"settings_general_Options.htm", {150000}},
    {u"multiformatcd_sort.htm", {62800}},
    {u"authed_startpage.htm", {160000}},
    {u"authed_display_settings.htm", {160010}},
    {u"authed_moviespage.htm", {160020}},
    {u"authed_editor_page.htm", {160030}},
    {u"authed_encoding.htm", {160040}},
    {u"authoring_imageprojectoptionspage.htm", {160070}},
    {u"authoring_imageprojectstatuspage.htm", {160080}},
    {u"authed_medium.htm", {160090}},
    {u"authed_copy_data.htm", {160100}},
    {u"authed_choose_menu.htm", {160110}},
    {u"finalizecd_status.htm", {170300}},
    {u"browseimage_selectimage.htm", {180100}},
    {u"discspanning_writeoptions.htm", {190200}},
    {u"bd_CryptedDiscPasswordAndOptions.htm", {200200}},
    {u"backupexternal_mode.htm", {210100}},
    {u"backupexternal_lastdisc.htm", {210200}},
    {u"backupexternal_settingsfiles.htm", {210300}},
    {u"backupexternal_scan.htm", {210400}},
};

}  // namespace

// Needs the help file to be set first: AddTopic writes its name into each path, and a later
// SetHelpFile leaves the stored paths as they are, so Fill has to run again after a change of help
// file. With an empty help file the entries are still made, as "::/proginf.htm" and so on;
// HasTopic and ShowTopic therefore test the help file before they look at the table.
void CHelpTopics::Fill() {
    // Without this a second call would append the same ids behind the old entries, and as
    // ResolveTopic takes the first match, the paths of the former help file would win.
    Clear();
    for (const SHelpPage& page : kHelpPages) {
        for (const std::int32_t id : page.ids) {
            // An id that is already present is not rejected, but its second entry would never be
            // reached by ResolveTopic, so an id belongs in one row only.
            AddTopic(id, page.page);
        }
    }
}
