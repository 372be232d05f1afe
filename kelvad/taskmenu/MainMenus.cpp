// The task groups of the main program's menus and their tasks.
#include "kelvad/taskmenu/MainMenus.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "kelvad/app/DiscNames.h"

#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuText.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

namespace {

// Not owned: setMainMenus only stores the pointer and nothing here deletes it. Whoever registers a
// CMainMenus must reset this to null before that object dies, or getMainMenus hands out a dangling
// pointer.
CMainMenus* g_mainMenus = nullptr;

// The command that tells the user that the movie module is disabled (no audio device).
constexpr int kCmdMovieModuleDisabled = 32836;

// Entries that stop at the command leave both description fields null, and AddTaskWithCommand then
// passes an empty description.
constexpr STaskEntry kCoverEditor{u"menu_covereditor", u"covereditor",
                                  u"Menu.File.CoverEditor.Title", u"Covers + Inlays", 32822};
constexpr STaskEntry kCopyDisc{u"menu_copy", u"copy", u"Menu.File.BurnCopy.CopyCD.Short",
                               u"Copy Disc", 32786};
constexpr STaskEntry kOpenProject{u"menu_OpenProject", u"burger_menu_openProject",
                                  u"Menu.File.OpenProject", u"&Open Project...", 57601};
constexpr STaskEntry kAnalyzeMedium{u"menu_AnalyzeMedium", u"burger_menu_analyzeMedium",
                                    u"Menu.Tools.AnalyzeMedium.Short", u"Analyze Medium", 32838};
constexpr STaskEntry kStatistics{u"menu_Statistics", u"burger_menu_statistics",
                                 u"Menu.Tools.Statistics.Short", u"Statistics", 32840};
constexpr STaskEntry kFinalize{u"menu_finalize", u"finalize", u"Menu.File.FinalizeCD.Short",
                               u"&Finalize Disc", 32837};

constexpr STaskEntry kNewData{u"menu_newdata", u"newdata", u"Menu.File.BurnData.StartDataCD.Short",
                              u"New Disc", 32781};
// Same command, icon and image as kNewData; only the text key differs. AddDataDiscItems picks this
// one for the submenu form.
constexpr STaskEntry kNewDataInFolder{u"menu_newdata", u"newdata",
                                      u"Menu.File.BurnData.StartDataCD.InFolder.Short", u"New Disc",
                                      32781};
constexpr STaskEntry kDiscSpanning{u"menu_newdata_discspanning", u"newdata_discspanning",
                                   u"Menu.File.BurnData.StartDataCDDiscSpanning.InFolder.Short",
                                   u"New Disc + disc spanning", 32844};
constexpr STaskEntry kAutostart{u"menu_newdataAutostart", u"newdataAutostart",
                                u"Menu.File.BurnData.StartDataCDAutoStart.Image.Short",
                                u"New Disc + Autostart", 32830};
constexpr STaskEntry kEncryptedDisc{u"menu_crypteddatadisc", u"crypteddatadisc",
                                    u"Menu.File.BurnData.CryptedDataDisc.Image.Short",
                                    u"New Encrypted Disc", 32846};
constexpr STaskEntry kUpdateData{u"menu_updatedata", u"updatedata",
                                 u"Menu.File.BurnData.ContinueDataCD.Short", u"Update Disc", 32782};
// The submenu twin of kUpdateData: command 32782 in both, with another text key.
constexpr STaskEntry kUpdateDataInFolder{u"menu_updatedata", u"updatedata",
                                         u"Menu.File.BurnData.ContinueDataCD.InFolder.Short",
                                         u"Update Disc", 32782};

constexpr STaskEntry kAudioCd{u"menu_Audio", u"audio", u"Menu.File.BurnMusic.AudioCD.Short",
                              u"Create Audio CD", 32778};
constexpr STaskEntry kMp3Disc{u"menu_Mp3", u"mp3", u"Menu.File.BurnMusic.MP3CD.Short",
                              u"Create MP3 Disc", 32779};
constexpr STaskEntry kWmaDisc{u"menu_Wma", u"wma", u"Menu.File.BurnMusic.WMACD.Short",
                              u"Create WMA Disc", 32810};
constexpr STaskEntry kMultiformat{u"menu_Multiformat", u"multiformat",
                                  u"Menu.File.BurnMusic.MULTIFORMATCD.Short",
                                  u"Create MP3 or WMA Disc", 32842};
constexpr STaskEntry kMusicFiles{u"menu_Musicdisc", u"musicdisc",
                                 u"Menu.File.BurnMusic.MusicCD.Short", u"Copy Music Files to Disc",
                                 32794};
constexpr STaskEntry kCarWizard{u"menu_carwizard", u"carwizard",
                                u"Menu.File.BurnMusic.Carwizard.Short",
                                u"Create audio media for car hifi", 32852};
constexpr STaskEntry kMp3Wizard{u"menu_mp3wizard", u"mp3wizard",
                                u"Menu.File.BurnMusic.Mp3wizard.Short", u"Create MP3 stick", 32853};
constexpr STaskEntry kRip{u"menu_rip", u"rip", u"Menu.File.BurnOrRipMusic.AudioCD.Short",
                          u"Rip Audio CD", 32816};

constexpr STaskEntry kVideoTs{u"menu_VideoTS", u"video_ts", u"Menu.File.BurnMovies.Video_TS.Short",
                              u"Video DVD from Folder", 32811};
constexpr STaskEntry kBdmv{u"menu_BDMV", u"bdmv", u"Menu.File.BurnMovies.BDMV.Short",
                           u"Video Blu-ray Disc from Folder", 32835};
constexpr STaskEntry kVcd{u"menu_VCD", u"vcd", u"Menu.File.BurnMovies.VCD.Short", u"Video CD (VCD)",
                          32788};
constexpr STaskEntry kSvcd{u"menu_SVCD", u"svcd", u"Menu.File.BurnMovies.SVCD.Short",
                           u"Super Video CD (SVCD)", 32789};
constexpr STaskEntry kMovieFiles{u"menu_Moviedisc", u"moviedisc",
                                 u"Menu.File.BurnMovies.MovieCD.Short", u"Copy Movie Files to Disc",
                                 32793};

constexpr STaskEntry kBurnImage{u"menu_burndiscimage", u"burndiscimage",
                                u"Menu.File.Image.BurnImage.Short", u"Burn Image", 32784};
constexpr STaskEntry kDumpImage{u"menu_dumpdiscimage", u"dumpdiscimage",
                                u"Menu.File.Image.Dump.Short", u"Create Image", 32785};
constexpr STaskEntry kProjectImage{u"menu_projectdiscimage", u"projectdiscimage",
                                   u"Menu.File.Image.Project.Short", u"Create Image from Files",
                                   32800};
constexpr STaskEntry kBrowseImage{u"menu_browsediscimage", u"browsediscimage",
                                  u"Menu.File.Image.Browse.Short", u"Browse Image", 32839};

constexpr STaskEntry kBackup{u"menu_backup", u"backup", u"Menu.File.Backup.Short", u"Backup Files",
                             32814};
constexpr STaskEntry kRestore{u"menu_restorebackup", u"restorebackup",
                              u"Menu.File.RestoreBackup.Short", u"Restore Files", 32815};
constexpr STaskEntry kSync{u"menu_sync", u"backup_sync", u"Menu.File.Backup.External.Short",
                           u"Backup External Devices", 32845};

// This entry and kExpertData are the ones that carry a description, so their menu items get a
// second text besides the title.
constexpr STaskEntry kModifiedCopy{u"menu_modifiedcopy",
                                   u"modifiedcopy",
                                   u"Menu.File.Expert.ModifiedCopy.Short",
                                   u"Create a Modified Copy of an existing Disc",
                                   32820,
                                   u"Menu.File.Expert.ModifiedCopy.desc.Short",
                                   u"Also works with bootable Discs..."};
constexpr STaskEntry kExpertData{u"menu_expertdata",
                                 u"expertdata",
                                 u"Menu.File.Expert.StartExpertCD.Short",
                                 u"Create a Data Disc using advanced settings",
                                 32818,
                                 u"Menu.File.Expert.StartExpertCD.desc.Short",
                                 u"Change File system settings and Boot options"};

// The submenu entries of the groups.
constexpr STaskEntry kDataGroup{u"submenu_files", u"files", u"Menu.File.BurnData.Short",
                                u"Burn Data", 0};
// The command of a group entry stays 0 because AddGroup never reads it: a submenu entry opens a
// descriptor instead of sending a command.
constexpr STaskEntry kMusicGroup{u"submenu_Music", u"music",
                                 u"Menu.File.BurnOrRipAudioAndMusic.Short", u"Audio + Music", 0};
constexpr STaskEntry kMoviesAndPhotosGroup{u"submenu_moviesandphotos", u"moviesandphotos",
                                           u"Menu.File.MoviesAndPhotos.Menu.Short",
                                           u"Movie + Slideshow", 0};
constexpr STaskEntry kMoviesGroup{u"submenu_movies", u"movies", u"Menu.File.Movies.Menu.Short",
                                  u"Movie", 0};
constexpr STaskEntry kDiscImageGroup{u"submenu_discfiles", u"discfiles",
                                     u"Menu.File.Image.Menu.Short", u"Disc Image", 0};
constexpr STaskEntry kBackupGroup{u"submenu_backuprestore", u"backuprestore",
                                  u"Menu.File.Backups.Menu.Short", u"Backups", 0};
constexpr STaskEntry kExpertGroup{u"submenu_expert", u"expert", u"Menu.File.Advanced.Menu.Short",
                                  u"Advanced Functions", 0};

// The image-project page's tasks.
constexpr STaskEntry kDataImage{u"", u"newdata_image",
                                u"Menu.File.BurnData.StartDataCD.Image.Short", u"Data Disc", 32781};
// Entries of this page repeat the command of their main menu counterpart, here 32818 as in
// kExpertData, so both places start the same task. The icon name is empty and the image name has
// its own "_image" form.
constexpr STaskEntry kExpertDataImage{u"", u"expertdata_image",
                                      u"Menu.File.Expert.StartExpertCD.Image.Short",
                                      u"Data Disc using advanced settings", 32818};
constexpr STaskEntry kAudioCdImage{u"", u"audio_image", u"Menu.File.BurnMusic.AudioCD.Image.Short",
                                   u"Audio CD", 32778};
constexpr STaskEntry kMp3Image{u"", u"mp3_image", u"Menu.File.BurnMusic.MP3CD.Image.Short",
                               u"MP3 Disc", 32779};
constexpr STaskEntry kWmaImage{u"", u"wma_image", u"Menu.File.BurnMusic.WMACD.Image.Short",
                               u"WMA Disc", 32810};
// Shares even the text key with kMultiformat; only the icon and image names differ.
constexpr STaskEntry kMultiformatImage{u"", u"multiformat_image",
                                       u"Menu.File.BurnMusic.MULTIFORMATCD.Short",
                                       u"Create MP3 or WMA Disc", 32842};
constexpr STaskEntry kVideoTsImage{u"", u"video_ts_image",
                                   u"Menu.File.BurnMovies.VideoTS.Image.Short",
                                   u"Video DVD from Folder", 32811};
constexpr STaskEntry kBdmvImage{u"", u"bdmv_image", u"Menu.File.BurnMovies.BDMV.Image.Short",
                                u"Video Blu-ray Disc from Folder", 32835};

// The tables hold plain character pointers so that they can be constexpr; the String that AddItem
// and AddSubmenu take is built only when an entry is added.
vanto::String str(const char16_t* text) {
    return vanto::String(text);
}

}  // namespace

// Null until a menu object is registered and again after null has been set, so callers have to
// check the result.
CMainMenus* getMainMenus() {
    return g_mainMenus;
}

// Replaces the earlier pointer without deleting it; passing null unregisters.
void setMainMenus(CMainMenus* menus) {
    g_mainMenus = menus;
}

// Creates the descriptors without adding entries to them; that happens in FillMainMenus. The two
// burger descriptors get their own style, the seven others the main style. The host is kept by
// reference and must outlive this object.
CMainMenus::CMainMenus(ITaskMenuHost& host)
    : m_host(host),
      m_music(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_dataDisc(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_discImage(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_movie(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_backups(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_expert(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_service(makeMenuDescriptor(taskmenu::kStyleMain)),
      m_burgerService(makeMenuDescriptor(taskmenu::kStyleBurger)),
      m_burger(makeMenuDescriptor(taskmenu::kStyleBurger)) {}

// Empties the seven group descriptors before filling them, so a repeated call does not double
// their entries. The descriptor objects themselves stay the same, which matters because other
// menus hold them as submenus: replacing them here would leave those menus with the old content.
void CMainMenus::FillMainMenus() {
    for (const auto* menu :
         {&m_music, &m_dataDisc, &m_discImage, &m_movie, &m_backups, &m_expert, &m_service}) {
        (*menu)->RemoveAllItems();
    }
    AddMusicItems(*m_music);
    AddDataDiscItems(*m_dataDisc, true);
    AddDiscImageItems(*m_discImage);
    AddMovieItems(*m_movie);
    AddBackupItems(*m_backups);
    // FillExpertEntries reports through a reference, so it needs a counter even though the total
    // is not used here.
    int tasks = 0;
    FillExpertEntries(*m_expert, tasks);
    AddServiceMenuItems(*m_service);
    FillBurgerMenu();
}

// Asks the host on each call and caches nothing. A changed feature therefore shows up at the next
// fill, while entries already added stay as they are.
bool CMainMenus::Enabled(std::uint32_t feature) const {
    return m_host.IsFeatureEnabled(feature);
}

// Takes the command apart from the entry so that AddMovieItems can put another one in its place.
// The constant result of 1 lets callers add it straight to their count. A null description key is
// caught here, so menuText is not called with it.
int CMainMenus::AddTaskWithCommand(IMenuDescriptor& menu, const STaskEntry& task, int command) {
    const vanto::String description = task.descriptionKey
                                          ? menuText(task.descriptionKey, task.descriptionEnglish)
                                          : vanto::String(u"");
    menu.AddItem(command, menuText(task.key, task.english), description, str(task.imageName),
                 str(task.iconName));
    return 1;
}

int CMainMenus::AddTask(IMenuDescriptor& menu, const STaskEntry& task) {
    return AddTaskWithCommand(menu, task, task.command);
}

// Returns nothing, which keeps lines out of the task counts that the builders return.
void CMainMenus::AddCategoryLine(IMenuDescriptor& menu) {
    menu.AddCategory(vanto::String(u""), vanto::String(u"menu_category_line"), false, true);
}

void CMainMenus::AddLineAndSeparator(IMenuDescriptor& menu) {
    AddCategoryLine(menu);
    menu.AddSeparator();
}

// ---- Single tasks ----

int CMainMenus::AddCoverEditorItem(IMenuDescriptor& menu) {
    return Enabled(3) ? AddTask(menu, kCoverEditor) : 0;
}

// The single task builders share one pattern: they return 0 and leave the menu untouched when
// their feature is off, so callers can sum the results without testing the feature first.
int CMainMenus::AddCopyDiscItem(IMenuDescriptor& menu) {
    return Enabled(7) ? AddTask(menu, kCopyDisc) : 0;
}

int CMainMenus::AddOpenProjectItem(IMenuDescriptor& menu) {
    return Enabled(1) ? AddTask(menu, kOpenProject) : 0;
}

int CMainMenus::AddAnalyzeMediumItem(IMenuDescriptor& menu) {
    return Enabled(4) ? AddTask(menu, kAnalyzeMedium) : 0;
}

int CMainMenus::AddStatisticsItem(IMenuDescriptor& menu) {
    return Enabled(33) ? AddTask(menu, kStatistics) : 0;
}

int CMainMenus::AddFinalizeItem(IMenuDescriptor& menu) {
    return Enabled(31) ? AddTask(menu, kFinalize) : 0;
}

int CMainMenus::AddDebugReportItem(IMenuDescriptor& menu) {
    if (!Enabled(19)) {
        return 0;
    }
    // Not translated.
    menu.AddItem(1040, vanto::String(u"Debug Report"), vanto::String(u""), vanto::String(u"expert"),
                 vanto::String(u"menu_expert"));
    return 1;
}

// ---- Data disc ----

int CMainMenus::AddDataDiscItems(IMenuDescriptor& menu, bool submenuForm) {
    // Creating and updating a disc depend on no feature, so both forms add at least two tasks.
    // With features 40, 22 and 50 all on, the submenu form returns 1 + 1 + 1 + 1 + 1 = 5 and the
    // inline form 4.
    int tasks = AddTask(menu, submenuForm ? kNewDataInFolder : kNewData);
    if (Enabled(40)) {
        tasks += AddTask(menu, kDiscSpanning);
    }
    if (Enabled(22)) {
        tasks += AddTask(menu, kAutostart);
    }
    // The inline form ends here: it has no encrypted disc task and no line above the update task,
    // whatever feature 50 says.
    if (!submenuForm) {
        return tasks + AddTask(menu, kUpdateData);
    }
    if (Enabled(50)) {
        tasks += AddTask(menu, kEncryptedDisc);
    }
    AddLineAndSeparator(menu);
    return tasks + AddTask(menu, kUpdateDataInFolder);
}

// ---- Music ----

int CMainMenus::AddMusicItems(IMenuDescriptor& menu) {
    // Feature 2 covers the whole group including ripping, so nothing below it, not even a line, is
    // added without it.
    if (!Enabled(2)) {
        return 0;
    }
    const bool multiformat = Enabled(18);
    int tasks = AddTask(menu, kAudioCd);
    // Feature 18 merges the MP3 and WMA tasks into one entry. The count therefore grows by 2
    // without it and by 1 with it, and the image-project builders make the same choice.
    if (!multiformat) {
        tasks += AddTask(menu, kMp3Disc);
        tasks += AddTask(menu, kWmaDisc);
    } else {
        tasks += AddTask(menu, kMultiformat);
    }
    tasks += AddTask(menu, kMusicFiles);
    if (Enabled(82)) {
        if (tasks > 0) {
            AddLineAndSeparator(menu);
        }
        AddTask(menu, kCarWizard);
        AddTask(menu, kMp3Wizard);
    }
    if (tasks > 0) {
        AddLineAndSeparator(menu);
    }
    return tasks + AddTask(menu, kRip);
}

// ---- Movies ----

vanto::String CMainMenus::GetAuthoringItemText(int variant) {
    // The last branch of the choice below takes both "slideshows only" and "neither", so callers
    // must make sure that feature 23 or 24 is on before they show the text. AddMovieItems tests
    // for either, AddAuthoringImageItem for 23.
    const bool movies = Enabled(23);
    const bool slideshows = Enabled(24);
    // Only variant 1 selects the Blu-ray texts; every other value falls back to DVD.
    const bool bluRay = variant == 1;
    vanto::String text;
    if (movies && slideshows) {
        text = bluRay ? menuText(u"Menu.File.BurnMovies.AuthoringAll.Bluray.Short",
                                 u"Create Movie/Slideshow Blu-ray")
                      : menuText(u"Menu.File.BurnMovies.AuthoringAll.DVD.Short",
                                 u"Create Movie/Slideshow DVD");
    } else if (movies) {
        text = bluRay ? menuText(u"Menu.File.BurnMovies.AuthoringMovie.Bluray.Short",
                                 u"Create Movie Blu-ray")
                      : menuText(u"Menu.File.BurnMovies.AuthoringMovie.DVD.Short",
                                 u"Create Movie DVD");
    } else {
        text = bluRay ? menuText(u"Menu.File.BurnMovies.AuthoringSlideshow.Bluray.Short",
                                 u"Create Slideshow Blu-ray")
                      : menuText(u"Menu.File.BurnMovies.AuthoringSlideshow.DVD.Short",
                                 u"Create Slideshow DVD");
    }
    // Joins the names of media 0, 1 and 2 with slashes, so names A, B and C give "A/B/C". The list
    // does not depend on the variant.
    vanto::String destinations;
    for (std::int32_t medium = 0; medium < 3; ++medium) {
        if (medium > 0) {
            destinations += u"/";
        }
        destinations += m_host.GetMediumTypeName(medium);
    }
    // The English defaults above do not contain the placeholder and come through unchanged; the
    // list shows only where a translated text asks for it.
    return text.replaceAll(vanto::String(u"%AUTHORINGDEST%"), destinations);
}

// The audio device is checked once per fill and the result is baked into the commands, so a device
// that comes or goes later has no effect until the menu is filled again.
int CMainMenus::AddMovieItems(IMenuDescriptor& menu) {
    // Without an audio device every movie task only says that the module is disabled.
    const bool audio = m_host.HasAudioDevice();
    // Swaps the command but keeps the entry: without audio the Video CD task is still listed and
    // counted, yet sends 32836 instead of 32788.
    const auto command = [&](int own) { return audio ? own : kCmdMovieModuleDisabled; };
    int tasks = 0;
    if (Enabled(23) || Enabled(24)) {
        // Variant 0 pairs command 32832 with the DVD text and variant 1 pairs 32833 with the
        // Blu-ray text. Both entries appear as soon as either authoring feature is on; the
        // features only change the wording.
        for (const int variant : {0, 1}) {
            menu.AddItem(command(variant == 0 ? 32832 : 32833), GetAuthoringItemText(variant),
                         vanto::String(u""), vanto::String(u"authoring"),
                         vanto::String(u"menu_Authoring"));
            ++tasks;
        }
    }
    // The line parts the disc tasks from the authoring tasks above them, if there are any.
    if ((Enabled(11) || Enabled(25)) && tasks > 0) {
        AddLineAndSeparator(menu);
    }
    // Feature 11 is tested here and once more below so that the Blu-ray folder task, which has its
    // own feature, lands between the DVD folder task and the Video CD tasks.
    if (Enabled(11)) {
        tasks += AddTaskWithCommand(menu, kVideoTs, command(kVideoTs.command));
    }
    if (Enabled(25)) {
        tasks += AddTaskWithCommand(menu, kBdmv, command(kBdmv.command));
    }
    if (Enabled(11)) {
        // The line always has something above it, because the same feature has just added the DVD
        // folder task.
        AddLineAndSeparator(menu);
        tasks += AddTaskWithCommand(menu, kVcd, command(kVcd.command));
        tasks += AddTaskWithCommand(menu, kSvcd, command(kSvcd.command));
        // Feature 45 works the other way round and removes a task. With 23, 11 and 25 on and 45
        // off the function returns 2 + 1 + 1 + 2 + 1 = 7.
        if (!Enabled(45)) {
            tasks += AddTaskWithCommand(menu, kMovieFiles, command(kMovieFiles.command));
        }
    }
    return tasks;
}

// ---- Disc images, backups ----

int CMainMenus::AddDiscImageItems(IMenuDescriptor& menu) {
    int tasks = 0;
    // The four image tasks hang on four independent features, so the result runs from 0 to 4, and
    // AddGroup has to cope with 0.
    if (Enabled(8)) {
        tasks += AddTask(menu, kBurnImage);
    }
    if (Enabled(10)) {
        tasks += AddTask(menu, kDumpImage);
    }
    if (Enabled(13)) {
        tasks += AddTask(menu, kProjectImage);
    }
    if (Enabled(30)) {
        AddLineAndSeparator(menu);
        tasks += AddTask(menu, kBrowseImage);
    }
    return tasks;
}

// Restoring depends on no feature, so this list is never empty. AddBackupGroup relies on that when
// it passes true as its enabled flag, and the line before the external devices task always has an
// entry above it.
int CMainMenus::AddBackupItems(IMenuDescriptor& menu) {
    int tasks = 0;
    if (Enabled(15)) {
        tasks += AddTask(menu, kBackup);
    }
    tasks += AddTask(menu, kRestore);
    if (Enabled(16)) {
        AddLineAndSeparator(menu);
        tasks += AddTask(menu, kSync);
    }
    return tasks;
}

// ---- Expert, erase and finalize ----

int CMainMenus::AddExpertItems(IMenuDescriptor& menu, bool withLine) {
    if (!Enabled(17)) {
        return 0;
    }
    // The line is for callers that append these tasks below other entries. FillExpertEntries
    // passes false because there they come first.
    if (withLine) {
        AddLineAndSeparator(menu);
    }
    AddTask(menu, kModifiedCopy);
    AddTask(menu, kExpertData);
    return 2;
}

int CMainMenus::AddEraseAndFinalizeItems(IMenuDescriptor& menu) {
    AddLineAndSeparator(menu);
    // Kept as a statement of its own because C++ does not fix the order in which the operands of +
    // are evaluated. Both calls in one expression could put the finalize task above the erase
    // task.
    const int erase = AddEraseItem(menu);
    return erase + AddFinalizeItem(menu);
}

vanto::String CMainMenus::GetEraseMediumTypes() {
    std::vector<vanto::String> names;
    // Compares names and not type numbers, since several disc types may share a short name and
    // each name should be listed once.
    const auto addName = [&](const vanto::String& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    for (const std::int32_t type : m_host.GetSupportedDiscTypes()) {
        if (m_host.IsDiscTypeEraseable(type)) {
            addName(getDiscTypeShortName(type));
        }
    }
    // Tops the list up so that the text names more than one kind of disc: a single name is joined
    // by that of type 7, and an empty list gets types 2 and 7. If the single name already is that
    // of type 7, addName drops the duplicate and the list stays at one.
    if (names.size() == 1) {
        addName(getDiscTypeShortName(7));
    } else if (names.empty()) {
        addName(getDiscTypeShortName(2));
        addName(getDiscTypeShortName(7));
    }
    // Makes the text independent of the order in which the host lists its types. It has to come
    // before the cut below, because it decides which two names are shown.
    std::stable_sort(names.begin(), names.end());
    vanto::String joined(u"");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Stops after two names. With the default separators, A and B give "A, B", while A, B and
        // C give "A, B, ...". The closing text brings its own comma, so the normal separator must
        // not be added before it.
        if (i == 2) {
            joined += menuText(u"Global.OpenEndOfEnumeration", u", ...");
            break;
        }
        if (i > 0) {
            joined += menuText(u"Global.NextElementInEnumeration", u",");
            joined += u" ";
        }
        joined += names[i];
    }
    return joined;
}

int CMainMenus::AddEraseItem(IMenuDescriptor& menu) {
    if (!Enabled(12)) {
        return 0;
    }
    // The names go in before ExpandString runs, so the host expands the finished text. The English
    // default has no placeholder and shows no names.
    const vanto::String text =
        menuText(u"Menu.File.EraseCD.Short", u"Erase rewritable Disc")
            .replaceAll(vanto::String(u"%MEDIUMTYPES%"), GetEraseMediumTypes());
    menu.AddItem(32790, m_host.ExpandString(text), vanto::String(u""), vanto::String(u"erasedisc"),
                 vanto::String(u"menu_erasedisc"));
    return 1;
}

// Adds to the counter instead of setting it, so the caller must start it at a defined value. The
// same sequence serves the main window's expert submenu and the inline form of AddExpertGroup,
// which keeps both alike.
void CMainMenus::FillExpertEntries(IMenuDescriptor& menu, int& tasks) {
    tasks += AddExpertItems(menu, false);
    tasks += AddEraseAndFinalizeItems(menu);
    AddCategoryLine(menu);
    menu.AddSeparator();
    tasks += AddAnalyzeMediumItem(menu);
    tasks += AddStatisticsItem(menu);
}

// ---- Groups ----

int CMainMenus::AddGroup(IMenuDescriptor& menu, bool asSubmenu, bool enabled,
                         const vanto::P<IMenuDescriptor>& submenu, const STaskEntry& entry,
                         const std::function<int()>& addItems) {
    // Checked before the form is chosen, so a disabled group leaves neither a submenu entry nor
    // inline tasks behind.
    if (!enabled) {
        return 0;
    }
    // Here addItems is not called and the submenu is not checked for content. The entry leads to
    // the main window's own descriptor, so FillMainMenus has to have run for it to show tasks.
    if (asSubmenu) {
        menu.AddSubmenu(submenu, menuText(entry.key, entry.english), vanto::String(u""),
                        str(entry.imageName), str(entry.iconName));
        return 1;
    }
    // Reduces the task count to a yes or no: three backup tasks added inline still return 1.
    // Callers that need the number of tasks must call the item builder directly.
    return addItems() > 0 ? 1 : 0;
}

// The two forms differ in content as well as in place: the shared submenu was filled with
// submenuForm true, the inline list uses false. The lambda may capture by reference because
// AddGroup runs it before returning.
int CMainMenus::AddDataDiscGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, Enabled(5), m_dataDisc, kDataGroup,
                    [&] { return AddDataDiscItems(menu, false); });
}

int CMainMenus::AddMusicGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, Enabled(2), m_music, kMusicGroup,
                    [&] { return AddMusicItems(menu); });
}

// Feature 24 only picks the title of the submenu entry here; the inline form shows no title and
// ignores the choice.
int CMainMenus::AddMovieGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, Enabled(11), m_movie,
                    Enabled(24) ? kMoviesAndPhotosGroup : kMoviesGroup,
                    [&] { return AddMovieItems(menu); });
}

int CMainMenus::AddDiscImageGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, Enabled(10) || Enabled(8), m_discImage, kDiscImageGroup,
                    [&] { return AddDiscImageItems(menu); });
}

int CMainMenus::AddBackupGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, true, m_backups, kBackupGroup,
                    [&] { return AddBackupItems(menu); });
}

// The condition names the features behind the modified copy, erase and finalize tasks. Analysis
// and statistics have features of their own, but these do not open the group.
int CMainMenus::AddExpertGroup(IMenuDescriptor& menu, bool asSubmenu) {
    return AddGroup(menu, asSubmenu, Enabled(17) || Enabled(12) || Enabled(31), m_expert,
                    kExpertGroup, [&] {
                        // Turns the counter that FillExpertEntries fills by reference into the
                        // return value that AddGroup expects.
                        int tasks = 0;
                        FillExpertEntries(menu, tasks);
                        return tasks;
                    });
}

// Does not go through AddGroup, because the result has to be 1 even when feature 52 is off and
// nothing was added. Callers cannot tell from it whether the menu changed.
int CMainMenus::AddServiceGroup(IMenuDescriptor& menu, bool asSubmenu) {
    if (!Enabled(52)) {
        return 1;
    }
    if (asSubmenu) {
        menu.AddSubmenu(m_service, menuText(u"Menu.File.Service.Menu.Short", u"Service"),
                        vanto::String(u""), vanto::String(u"service"),
                        vanto::String(u"menu_service"));
    } else {
        // Building the entries inline also clears the update flags found raised, so each such call
        // has a lasting effect. The submenu form only links the descriptor that is already filled.
        AddServiceMenuItems(menu);
    }
    return 1;
}

// ---- The image-project page ----

int CMainMenus::AddDataDiscImageItem(IMenuDescriptor& menu) {
    // Needs no feature, like the new disc task in AddDataDiscItems, so the page always has at
    // least this entry to offer.
    return AddTask(menu, kDataImage);
}

int CMainMenus::AddExpertDataImageItem(IMenuDescriptor& menu) {
    return Enabled(17) ? AddTask(menu, kExpertDataImage) : 0;
}

int CMainMenus::AddAudioCdImageItem(IMenuDescriptor& menu) {
    return Enabled(2) ? AddTask(menu, kAudioCdImage) : 0;
}

// With feature 2 on, feature 18 decides between this and the WMA entry on one side and the
// multiformat entry on the other. A page may therefore call all three builders and never gets both
// kinds.
int CMainMenus::AddMp3ImageItem(IMenuDescriptor& menu) {
    return Enabled(2) && !Enabled(18) ? AddTask(menu, kMp3Image) : 0;
}

int CMainMenus::AddWmaImageItem(IMenuDescriptor& menu) {
    return Enabled(2) && !Enabled(18) ? AddTask(menu, kWmaImage) : 0;
}

int CMainMenus::AddMultiformatImageItem(IMenuDescriptor& menu) {
    return Enabled(2) && Enabled(18) ? AddTask(menu, kMultiformatImage) : 0;
}

// Asks for feature 23 alone, so the text is either the movie or the movie and slideshow one, never
// the slideshow text.
int CMainMenus::AddAuthoringImageItem(IMenuDescriptor& menu, int variant) {
    if (!Enabled(23)) {
        return 0;
    }
    // Pass only 0 or 1: any other variant would send the Blu-ray command 32833 while
    // GetAuthoringItemText returns the DVD text.
    menu.AddItem(variant == 0 ? 32832 : 32833, GetAuthoringItemText(variant), vanto::String(u""),
                 vanto::String(u"authoring_image"), vanto::String(u"menu_Authoring"));
    return 1;
}

int CMainMenus::AddVideoTsImageItem(IMenuDescriptor& menu) {
    return Enabled(11) ? AddTask(menu, kVideoTsImage) : 0;
}

// Tests feature 25, not the 11 of the DVD folder task, so either folder task can appear without
// the other.
int CMainMenus::AddBdmvImageItem(IMenuDescriptor& menu) {
    return Enabled(25) ? AddTask(menu, kBdmvImage) : 0;
}
