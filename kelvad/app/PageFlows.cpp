/*
 * Builds the row of pages that a project type runs through, with the callbacks set on them. Build
 * turns the type into a flow; the flow's method adds pages to the host in order, sets callbacks by
 * the index AddPage returned and notes in the result which page to show first. Pages and callbacks
 * are asked for by role, made through the application's registry on first use and kept for later
 * builds. ClassesOfFlow lists the roles of each flow separately for IsAvailable, so a role added
 * to a flow method has to be added there as well.
 */
#include "kelvad/app/PageFlows.h"

#include <algorithm>
#include <set>
#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageParts.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/app/ProjectTypes.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Passes the key and the English text to the localizer and converts the answer to UTF-16 for the
// page interfaces. Placeholders such as %MEDIUMTYPE% are not filled in here; they go on to the
// page as part of the text.
std::u16string text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String::fromUTF8(key), vanto::String::fromUTF8(english))
        .toStdU16String();
}

}  // namespace

// The state of one build.
struct CPageFlows::SBuild {
    IMainPageHost& host;
    std::int32_t type;
    // Refers to the variable of Build's caller: when dataGroup or multiformatFlow changes it to 2
    // for a project based on a disc, the caller sees the new value after Build.
    std::int32_t& param;
    SResult result;
    // The first page appended by the compile step (data group).
    int compileStart = -1;
};

CPageFlows::CPageFlows(CKelvadApp& app) : m_app(app) {}

CPageFlows::~CPageFlows() = default;

namespace {

// The kept object of a role, made through make on first use (nothing is kept when the factory
// made nothing).
template <class T, class Make>
T* kept(std::map<std::string, std::unique_ptr<T>>& objects, const std::string& role,
        const SPageArgs& args, const Make& make) {
    // The role alone is the key. Once an object is kept, the args of later calls are ignored, so a
    // page cannot be remade with other numbers or texts by asking for it again.
    const auto found = objects.find(role);
    if (found != objects.end()) {
        return found->second.get();
    }
    const SPageRole* const row = FindPageRole(role);
    // An unknown role gives null, the same answer as a class that is not registered.
    if (!row) {
        return nullptr;
    }
    // Empty args mean "use the ones of the role's row". A caller therefore cannot ask for a page
    // with no args at all when the row has some.
    std::unique_ptr<T> made = make(row->className, args == SPageArgs{} ? row->args() : args);
    // The raw pointer is taken before the move empties made. The map stays the owner, so callers
    // must not delete what they get.
    T* const raw = made.get();
    // Storing null would make the failure permanent, as the lookup above would find it. Left out,
    // the role is tried again on the next call, for instance after its class has been registered.
    if (made) {
        objects.emplace(role, std::move(made));
    }
    return raw;
}

}  // namespace

IMainPage* CPageFlows::page(const std::string& role, const SPageArgs& args) {
    return kept(m_pages, role, args, [this](const std::string& name, const SPageArgs& given) {
        return m_app.GetPageFactories().makePage(name, m_app, given);
    });
}

IPageCallbackHandler* CPageFlows::callback(const std::string& role, const SPageArgs& args) {
    return kept(m_callbacks, role, args, [this](const std::string& name, const SPageArgs& given) {
        return m_app.GetPageFactories().makeCallback(name, m_app, given);
    });
}

// Only looks and makes nothing, unlike page(). encryptedFlow depends on that to tell the first use
// of its files page from later ones.
IMainPage* CPageFlows::FindPage(const std::string& role) const {
    const auto found = m_pages.find(role);
    return found == m_pages.end() ? nullptr : found->second.get();
}

IMainPage* CPageFlows::StartPage() {
    return page(kRoleStartPage);
}

IMainPage* CPageFlows::ImageProjectSelectionPage() {
    return page(kRoleImageProjectSelection);
}

// Takes 0, 1 or 2 and does not check it, as the flows below pass constants in that range. A step
// that comes from outside goes through TitleCallback.
IPageCallbackHandler* CPageFlows::titleStep(int step) {
    static const char* const kSteps[] = {kRoleTitle0, kRoleTitle1, kRoleTitle2};
    return callback(kSteps[step]);
}

IPageCallbackHandler* CPageFlows::TitleCallback(int step) {
    // A step such as -1 or 3 gives null here and does not reach the array in titleStep, which has
    // three entries.
    return step >= 0 && step <= 2 ? titleStep(step) : nullptr;
}

IPageCallbackHandler* CPageFlows::StartBackCallback() {
    return callback(kRoleStartBack);
}

IPageCallbackHandler* CPageFlows::NewDiscCallback() {
    return callback(kRoleStart);
}

IPageCallbackHandler* CPageFlows::ContinueDiscCallback() {
    return callback(kRoleContinue);
}

// Goes through the whole list even after the first gap, so that missing receives each unregistered
// class. Names are appended to what the vector already holds, and missing may be null when just
// the yes or no is wanted.
bool CPageFlows::IsAvailable(std::int32_t type, std::vector<std::string>* missing) const {
    const CPageFactoryRegistry& factories = m_app.GetPageFactories();
    bool available = true;
    for (const std::string& name : ClassesOfFlow(type)) {
        // Pages and callbacks are registered in separate maps, so the class name first decides
        // which of the two is asked.
        const bool callbackClass = IsCallbackClass(name);
        const bool registered =
            callbackClass ? factories.hasCallback(name) : factories.hasPage(name);
        if (!registered) {
            available = false;
            if (missing) {
                missing->push_back(name);
            }
        }
    }
    return available;
}

// Collects the roles a flow may use and then turns them into class names. It makes no page and
// touches no state, so it can be called before the flow is built. The choices by type and feature
// have to match those in the flow methods below.
std::vector<std::string> CPageFlows::ClassesOfFlow(std::int32_t type) const {
    std::vector<const char*> used = {kRoleStartBack};
    if (!m_app.IsFeatureEnabled(kFeatureNoStartPage)) {
        used.push_back(kRoleStartPage);
    }
    const auto add = [&used](std::initializer_list<const char*> more) {
        used.insert(used.end(), more.begin(), more.end());
    };
    // Lists the switcher, the disc pages and the image pages together, whatever the current target
    // is. The target can then change without changing which of these classes are required.
    const auto writing = [&add](const char* switcher) {
        add({switcher, kRoleInsertAndOptions, kRoleWrite, kRoleImageOptions, kRoleImageWrite});
    };
    switch (GetProjectTypeRow(type).flow) {
        case ProjectFlow::kDataDisc:
            add({kRoleContinueInsertProject, kRoleContinueInsertEmpty, kRoleContinue, kRoleStart,
                 kRoleTitle0, kRoleTitle1, kRoleUpdateOptions, kRoleUpdateSwitcher});
            // Type 25 has its own switcher, in line with the choice dataGroup makes for new discs.
            writing(type == 25 ? kRoleAutoStartSwitcher : kRoleSwitcher);
            if (type == 8) {
                add({kRoleMusicAddFiles});
            } else if (type == 18) {
                add({kRoleFilesystemOptions, kRoleAddFiles});
            } else if (type == 25) {
                add({kRoleAutostartAddFiles});
            } else if (type == 26) {
                // No files page is listed for type 26, because dataGroup takes its pages from the
                // module manager. Step 2 is added because this is the one type of the group that
                // uses it.
                add({kRoleTitle2});
            } else {
                add({kRoleAddFiles});
            }
            break;
        case ProjectFlow::kAudioDisc:
            add({kRoleTrackList, kRoleStart});
            writing(kRoleSwitcher);
            break;
        case ProjectFlow::kVideoCD:
            // The same feature decides in audioOrVideo which of the two lists is shown, so only
            // that one is required.
            add({m_app.IsFeatureEnabled(kFeatureMovieListEx) ? kRoleMovieListEx : kRoleMovieList,
                 kRoleStart});
            writing(kRoleSwitcher);
            break;
        case ProjectFlow::kCopy:
            add({kRoleCopySource, kRoleStart, kRoleRead, kRoleCopyOptions, kRoleWrite});
            break;
        case ProjectFlow::kBurnImage:
            add({kRoleSelectImage, kRoleStart, kRoleImageOptionsType4, kRoleTitle1, kRoleTitle2,
                 kRoleWrite});
            break;
        case ProjectFlow::kSaveImage:
            add({kRoleDumpSource, kRoleStart, kRoleDumpOptions, kRoleCreateDiscImage, kRoleDump});
            break;
        case ProjectFlow::kErase:
            add({kRoleEraseInsert, kRoleErase});
            break;
        case ProjectFlow::kFinalize:
            add({kRoleFinalizeInsert, kRoleWrite});
            break;
        case ProjectFlow::kVideoTSFolder:
            add({kRoleFolderDvd, kRoleVideoTSCallback, kRoleCreateVideoTS});
            writing(kRoleVideoTSSwitcher);
            break;
        case ProjectFlow::kBdmvFolder:
            add({kRoleFolderBd, kRoleCreateBdmv});
            writing(kRoleBdmvSwitcher);
            break;
        case ProjectFlow::kMultiformat:
            add({kRoleContinueInsertProject, kRoleContinueInsertEmpty, kRoleContinue, kRoleStart,
                 kRoleAudioFormat, kRoleMultiformatAddFiles, kRoleConversion, kRoleUpdateOptions,
                 kRoleInsertDiscMultiformat});
            writing(kRoleMultiformatSwitcher);
            break;
        case ProjectFlow::kDiscSpanning:
            add({kRoleSpanningAddFiles, kRoleStartSpanning, kRoleSpanningOptions,
                 kRolePrepareSpanning, kRoleSpanningWrite});
            break;
        case ProjectFlow::kEncryptedDisc:
            add({kRoleEncryptedAddFiles, kRoleEncryptedInit, kRolePassword, kRoleEncryptedPassword,
                 kRoleEncryptedOptions, kRoleEncryptedInsertOptions, kRoleEncryptedWrite});
            break;
        case ProjectFlow::kBackup:
            add({kRoleBackupProject, kRoleInitDocumentManager, kRoleBackupOptions,
                 kRolePrepareBackup, kRoleBackupInsert, kRolePrepareDiscBackup, kRoleBackupStatus});
            break;
        case ProjectFlow::kRestore:
            add({kRoleRestoreSource, kRoleInitRestore, kRoleRestoreTree, kRoleRestoreOptions,
                 kRoleRestoreStatus});
            break;
        case ProjectFlow::kRip:
            add({kRoleRipInsert, kRoleRipTracks, kRoleRipOptions, kRoleRipStatus, kRoleTitle0,
                 kRoleTitle1, kRoleTitle2});
            break;
        case ProjectFlow::kModifiedCopy:
            add({kRoleModifiedSource, kRoleInitModifiedCopy, kRoleAddFiles, kRoleImageOptions,
                 kRoleImageWrite, kRoleModifiedImage, kRoleCachingModifiedCopy,
                 kRoleModifiedOptions, kRoleInsertNextDisc, kRoleWrite});
            break;
        case ProjectFlow::kImageBrowser:
            // The pages themselves come from the module manager and are not made by role; only the
            // callback set on the first shown page is.
            add({kRoleStart});
            break;
        case ProjectFlow::kCarWizard:
            add({kRoleTitle0, kRoleTitle1, kRoleTitle2});
            break;
        // Flows without a case, such as the cover editor and the plain module pages, name no roles
        // of their own. Their list holds just the start roles from the top.
        default:
            break;
    }
    std::vector<std::string> classes;
    for (const char* role : used) {
        // Each role listed above needs a row in the role table, since the class name is read
        // straight from the row found.
        const std::string name = FindPageRole(role)->className;
        // Several roles may share one class. Each name is kept once, in the order of first use, so
        // IsAvailable does not report the same missing class twice.
        if (std::find(classes.begin(), classes.end(), name) == classes.end()) {
            classes.push_back(name);
        }
    }
    return classes;
}

// ---- Shared steps ----

void CPageFlows::verifySetting(std::int32_t) {
    // Copies the verify setting into the write options as 1 or 0. Without write options there is
    // nothing to set and the call does nothing.
    if (const auto& options = m_app.GetWriteOptions()) {
        options->SetOption(CKelvadApp::kWriteOptionVerify, m_app.GetSettings().GetVerify() ? 1 : 0);
    }
}

// Adds the last pages of a flow in one of two ways. With the switcher feature, the switcher
// callback is handed the pages for both targets and nothing is added to the host here. Without it,
// the pair for the current target is added directly, and noSwitcherCallback goes on the first page
// of that pair. With the feature on, noSwitcherCallback is ignored.
void CPageFlows::writingPages(SBuild& build, const char* switcher, IMainPage* options,
                              IPageCallbackHandler* noSwitcherCallback) {
    IMainPageHost& host = build.host;
    if (m_app.IsFeatureEnabled(kFeatureDiscImageSwitcher)) {
        IPageCallbackHandler* const made = callback(switcher);
        // The cast also gives null when no switcher could be made; then no writing pages are set
        // up at all.
        if (auto* const pages = dynamic_cast<IPageSwitcher*>(made)) {
            // Only some switchers take the auto-start part. It is set before Init and SetPages,
            // and it is null when there is no manager for type 25.
            if (auto* const holder = dynamic_cast<IAutoStartPartHolder*>(made)) {
                holder->SetAutoStartPart(m_app.FindWxProjectManager(25).get());
            }
            pages->Init(host);
            // The order is the disc pair first, options and write, then the image pair. All four
            // pages are made at this point, whichever target is chosen in the end.
            pages->SetPages(options, page(kRoleWrite), page(kRoleImageOptions),
                            page(kRoleImageWrite));
        }
        return;
    }
    if (m_app.IsWritingToImage()) {
        const int first = host.AddPage(page(kRoleImageOptions));
        host.SetPageCallback(first, noSwitcherCallback);
        host.AddPage(page(kRoleImageWrite));
    } else {
        const int first = host.AddPage(options);
        host.SetPageCallback(first, noSwitcherCallback);
        host.AddPage(page(kRoleWrite));
    }
}

// Adds the pages of the type's module manager and translates the manager's page numbers into host
// indices. The manager counts its own pages from 0, while the host may already hold others.
// Without a manager or without pages, the project state and the result stay as they were.
void CPageFlows::modulePages(SBuild& build,
                             const std::function<IPageCallbackHandler*(int)>& stepOf) {
    const auto manager = m_app.FindWxProjectManager(build.type);
    if (!manager) {
        return;
    }
    int base = -1;
    const int count = manager->GetPageCount();
    for (int i = 0; i < count; ++i) {
        const int index = build.host.AddPage(manager->GetPage(i));
        if (i == 0) {
            base = index;
        }
        // An empty stepOf leaves the callbacks alone, whereas one that returns null for a page
        // still sets that null on the host.
        if (stepOf) {
            build.host.SetPageCallback(index, stepOf(i));
        }
    }
    if (base < 0) {
        return;
    }
    // Counts on the host giving the module's pages consecutive indices. With base 2, module page 3
    // becomes 5; a negative number means "no such page" and becomes -1, not base minus one.
    const auto mapped = [base](int moduleIndex) {
        return moduleIndex < 0 ? -1 : base + moduleIndex;
    };
    m_app.GetProjectState().sameProjectPage = mapped(manager->GetRepeatPageIndex());
    build.result.firstShown = mapped(manager->GetFirstPageIndex());
    build.result.resumePage = mapped(manager->GetResumePageIndex());
    // A manager that names no first page starts at its first one. The repeat and resume pages have
    // no such fallback and may stay -1.
    if (build.result.firstShown < 0) {
        build.result.firstShown = base;
    }
}

// ---- The flows ----

CPageFlows::SResult CPageFlows::Build(IMainPageHost& host, std::int32_t type, std::int32_t& param) {
    SBuild build{host, type, param, {}};
    // Done ahead of the flow's method, so the drives are already listed when its pages are made
    // and added.
    if (NeedsDriveEnumeration(type)) {
        m_app.EnumerateDrivesForFlow();
    }
    switch (GetProjectTypeRow(type).flow) {
        case ProjectFlow::kDataDisc:
            dataGroup(build);
            break;
        // Both share one method, which tells them apart by type.
        case ProjectFlow::kAudioDisc:
        case ProjectFlow::kVideoCD:
            audioOrVideo(build);
            break;
        case ProjectFlow::kCopy:
            copyFlow(build);
            break;
        case ProjectFlow::kBurnImage:
            burnImageFlow(build);
            break;
        case ProjectFlow::kSaveImage:
            saveImageFlow(build);
            break;
        case ProjectFlow::kErase:
        case ProjectFlow::kFinalize:
            eraseOrFinalize(build);
            break;
        case ProjectFlow::kVideoTSFolder:
        case ProjectFlow::kBdmvFolder:
            folderFlow(build);
            break;
        case ProjectFlow::kMultiformat:
            multiformatFlow(build);
            break;
        case ProjectFlow::kDiscSpanning:
            spanningFlow(build);
            break;
        case ProjectFlow::kEncryptedDisc:
            encryptedFlow(build);
            break;
        case ProjectFlow::kBackup:
            backupFlow(build);
            break;
        case ProjectFlow::kRestore:
            restoreFlow(build);
            break;
        case ProjectFlow::kRip:
            ripFlow(build);
            break;
        case ProjectFlow::kModifiedCopy:
            modifiedCopyFlow(build);
            break;
        case ProjectFlow::kCoverEditor:
            coverEditorFlow(build);
            break;
        case ProjectFlow::kImageBrowser:
            // The manager has to offer the image browsing interface, otherwise no pages are added.
            // The start callback follows modulePages because firstShown is known only after it has
            // run.
            if (std::dynamic_pointer_cast<kelvat::IBrowseImageManager>(
                    m_app.FindWxProjectManager(type))) {
                modulePages(build, nullptr);
                host.SetPageCallback(build.result.firstShown, callback(kRoleStart));
            }
            break;
        case ProjectFlow::kModulePages:
            modulePages(build, nullptr);
            break;
        case ProjectFlow::kCarWizard:
            // Module pages 0 to 2 get step 0, page 3 gets step 2, pages 4 to 12 get step 1 and
            // pages 13 to 15 get step 2 again. The test for 3 must come before the one for 12, or
            // page 3 would fall into step 1.
            modulePages(build, [this](int i) -> IPageCallbackHandler* {
                if (i <= 2) {
                    return titleStep(0);
                }
                if (i == 3 || (i >= 13 && i <= 15)) {
                    return titleStep(2);
                }
                return i <= 12 ? titleStep(1) : nullptr;
            });
            break;
        default:
            break;
    }
    return build.result;
}

// Adds the page that asks for the disc to continue and makes it the first one shown. projectBased
// chooses both the page and its message: the loaded project came from a disc, or the user wants to
// change one.
int CPageFlows::continueInsertPage(SBuild& build, bool projectBased) {
    IMainPage* const insert =
        page(projectBased ? kRoleContinueInsertProject : kRoleContinueInsertEmpty);
    // A page that takes no message is still added, just without the text.
    if (auto* const messages = dynamic_cast<IInsertMessagePage*>(insert)) {
        messages->SetInsertMessage(
            projectBased
                ? text("CKelvadApp.InsertCDForMultisessionProjectPage",
                       "The project you loaded was based on an existing %MEDIUMTYPE%.\nPlease "
                       "insert that %MEDIUMTYPE% into the selected drive to continue with your "
                       "project.\n")
                : text("CKelvadApp.InsertMultisessionCDMessageForPage",
                       "Please insert the %MEDIUMTYPE% you want to change\ninto the selected "
                       "drive\n"));
    }
    const int index = build.host.AddPage(insert);
    build.host.SetPageCallback(index, callback(kRoleStartBack));
    build.result.firstShown = index;
    return index;
}

// Builds the data disc flows in three parts: an insert page when param is 2, the pages for
// choosing the content, which differ by type, and the writing pages. The first content page is
// remembered as firstFlowPage and gets the start or continue callback.
void CPageFlows::dataGroup(SBuild& build) {
    IMainPageHost& host = build.host;
    const std::int32_t type = build.type;
    const bool basedOnDisc = m_app.IsProjectBasedOnDisc();
    // A project that was based on a disc continues that disc whatever the caller asked for.
    if (basedOnDisc) {
        build.param = 2;
    }
    if (build.param == 2) {
        continueInsertPage(build, basedOnDisc);
    }
    int compileStart = -1;
    int moduleFirst = -1;
    // Remembers the first page it adds. The insert page does not go through here: with that page
    // at index 0 and the files page at 1, compileStart becomes 1.
    const auto append = [&](IMainPage* added, IPageCallbackHandler* handler) {
        const int index = host.AddPage(added);
        host.SetPageCallback(index, handler);
        if (compileStart < 0) {
            compileStart = index;
        }
        return index;
    };
    switch (type) {
        case 1:
        case 2:
        case 13:
            append(page(kRoleAddFiles, AddFilesArgs(type)), nullptr);
            break;
        case 8:
            append(page(kRoleMusicAddFiles, MusicAddFilesArgs()), nullptr);
            break;
        case 18:
            append(page(kRoleFilesystemOptions), titleStep(0));
            append(page(kRoleAddFiles, AddFilesArgs(type)), titleStep(0));
            break;
        case 25: {
            // The files page comes before the module's pages, so it is the compile start, and base
            // is the index of the page after it.
            append(page(kRoleAutostartAddFiles), nullptr);
            if (const auto manager = m_app.FindWxProjectManager(25)) {
                const int count = manager->GetPageCount();
                int base = -1;
                for (int i = 0; i < count; ++i) {
                    IPageCallbackHandler* step = nullptr;
                    // Module pages 0 and 1 get step 0, pages 2 to 4 get step 1 and later ones get
                    // no callback.
                    if (i <= 1) {
                        step = titleStep(0);
                    } else if (i <= 4) {
                        step = titleStep(1);
                    }
                    const int index = append(manager->GetPage(i), step);
                    if (i == 0) {
                        base = index;
                    }
                }
                const int same = manager->GetRepeatPageIndex();
                // -1 when the manager names no repeat page or has no pages; otherwise the module's
                // number moved by base, so 2 with base 1 gives 3.
                m_app.GetProjectState().sameProjectPage = same < 0 || base < 0 ? -1 : base + same;
            }
            break;
        }
        case 26:
            if (const auto manager = m_app.FindWxProjectManager(26)) {
                const int count = manager->GetPageCount();
                int base = -1;
                for (int i = 0; i < count; ++i) {
                    IPageCallbackHandler* step = nullptr;
                    // Module pages 0 to 2 get step 0; 3 to 5, 8 and 10 get step 1; 6, 7 and 9 get
                    // step 2. Pages from 11 on get none.
                    if (i <= 2) {
                        step = titleStep(0);
                    } else if (i <= 5 || i == 8 || i == 10) {
                        step = titleStep(1);
                    } else if (i == 6 || i == 7 || i == 9) {
                        step = titleStep(2);
                    }
                    const int index = append(manager->GetPage(i), step);
                    if (i == 0) {
                        base = index;
                    }
                }
                if (base >= 0) {
                    const int same = manager->GetRepeatPageIndex();
                    m_app.GetProjectState().sameProjectPage = same < 0 ? -1 : base + same;
                    const int first = manager->GetFirstPageIndex();
                    // Kept apart from compileStart, which append has already set to the module's
                    // page 0. With base 0 and a first page of 2, the flow starts at 2 and the
                    // pages before it remain in the host.
                    moduleFirst = first < 0 ? -1 : base + first;
                }
            }
            break;
        default:
            break;
    }
    if (moduleFirst >= 0) {
        compileStart = moduleFirst;
    }
    // Still negative when no content page was added, for example when type 26 has no manager. Then
    // neither the start callback nor firstFlowPage is set.
    if (compileStart >= 0) {
        m_app.GetProjectState().firstFlowPage = compileStart;
        // Set after the content pages are in, because the start page is final only now. For types
        // 18 and 26 this comes after the title step that append set on the same page.
        host.SetPageCallback(compileStart, callback(build.param == 2 ? kRoleContinue : kRoleStart));
        // When a disc is continued, the insert page stays the first one shown, as
        // continueInsertPage has set it.
        if (build.param != 2) {
            build.result.firstShown = compileStart;
        }
    }
    // Writing pages.
    if (m_app.IsFeatureEnabled(kFeatureDiscImageSwitcher)) {
        // Continuing a disc is checked before the type, so type 25 also gets the update switcher
        // then.
        if (build.param == 2) {
            writingPages(build, kRoleUpdateSwitcher, page(kRoleUpdateOptions));
        } else if (type == 25) {
            writingPages(build, kRoleAutoStartSwitcher, page(kRoleInsertAndOptions));
        } else {
            writingPages(build, kRoleSwitcher, page(kRoleInsertAndOptions));
        }
    } else if (m_app.IsWritingToImage()) {
        host.AddPage(page(kRoleImageOptions));
        host.AddPage(page(kRoleImageWrite));
    } else if (build.param == 2) {
        host.AddPage(page(kRoleUpdateOptions));
        host.AddPage(page(kRoleWrite));
    } else {
        const int options = host.AddPage(page(kRoleInsertAndOptions));
        // Of the direct branches, only the one for a new disc sets a callback on its options page.
        host.SetPageCallback(options, titleStep(1));
        host.AddPage(page(kRoleWrite));
    }
    verifySetting(type);
}

// Type 0 starts with the track list and the other types with a movie list. From there the flow is
// the same: one content page, then the writing pages.
void CPageFlows::audioOrVideo(SBuild& build) {
    IMainPageHost& host = build.host;
    IMainPage* first = nullptr;
    if (build.type == 0) {
        // The track list shows the playlist with the stored options.
        m_app.RestorePlaylistOptions();
        first = page(kRoleTrackList);
    } else {
        const bool extended = m_app.IsFeatureEnabled(kFeatureMovieListEx);
        // The two lists are separate roles and so separate kept pages. The args matter only when
        // the page is first made; a later change of the video feature does not reach a page
        // already kept.
        first = page(extended ? kRoleMovieListEx : kRoleMovieList,
                     MovieListArgs(extended, m_app.IsFeatureEnabled(kFeatureMovieListVideo)));
    }
    const int index = host.AddPage(first);
    m_app.GetProjectState().firstFlowPage = index;
    build.result.firstShown = index;
    host.SetPageCallback(index, callback(kRoleStart));
    writingPages(build, kRoleSwitcher, page(kRoleInsertAndOptions));
}

// Lays out source, reading, options and writing pages. The source page is both the first one shown
// and the page to return to for the same project.
void CPageFlows::copyFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // The copy job of an earlier copy goes; the copy pages make the new one.
    m_app.GetProjectState().copyJob = {};
    SProjectState& state = m_app.GetProjectState();
    // Cleared before any page is made, so an index from an earlier flow does not stand until the
    // source page has its own.
    state.sameProjectPage = -1;
    IMainPage* const source = page(kRoleCopySource);
    if (auto* const messages = dynamic_cast<IInsertMessagePage*>(source)) {
        messages->SetInsertMessage(text("CInsertCDPage.CopyCD.SourceMessage",
                                        "Please insert the source %SOURCE_MEDIUMTYPE% you want "
                                        "to copy\ninto drive %SOURCE_DRIVE%\n"));
    }
    const int sourceIndex = host.AddPage(source);
    state.sameProjectPage = sourceIndex;
    build.result.firstShown = sourceIndex;
    host.SetPageCallback(sourceIndex, callback(kRoleStart));
    host.AddPage(page(kRoleRead));
    IMainPage* const options = page(kRoleCopyOptions);
    if (auto* const previous = dynamic_cast<IDefaultPreviousPage*>(options)) {
        // Hands over the index of the source page, not that of the reading page, which is the
        // direct neighbour.
        previous->SetDefaultPreviousPage(sourceIndex);
    }
    host.AddPage(options);
    host.AddPage(page(kRoleWrite));
}

void CPageFlows::burnImageFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // Without the selection page the flow begins with the options page, and neither firstFlowPage
    // nor firstShown is set here.
    if (m_app.IsFeatureEnabled(kFeatureImageSelectionPage)) {
        const int index = host.AddPage(page(kRoleSelectImage));
        m_app.GetProjectState().firstFlowPage = index;
        build.result.firstShown = index;
        host.SetPageCallback(index, callback(kRoleStart));
    }
    IMainPage* const options = page(kRoleImageOptionsType4);
    if (auto* const previous = dynamic_cast<IDefaultPreviousPage*>(options)) {
        // -1 stands for "no page", in contrast to copyFlow, which passes its source page.
        previous->SetDefaultPreviousPage(-1);
    }
    const int optionsIndex = host.AddPage(options);
    host.SetPageCallback(optionsIndex, titleStep(1));
    const int writeIndex = host.AddPage(page(kRoleWrite));
    host.SetPageCallback(writeIndex, titleStep(2));
}

void CPageFlows::saveImageFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // As in copyFlow, the old job and the old page index go before the new pages are made.
    m_app.GetProjectState().copyJob = {};
    m_app.GetProjectState().sameProjectPage = -1;
    IMainPage* const source = page(kRoleDumpSource);
    if (auto* const messages = dynamic_cast<IInsertMessagePage*>(source)) {
        messages->SetInsertMessage(text("CInsertCDPage.DumpImage.SourceMessage",
                                        "Please insert the source %SOURCE_MEDIUMTYPE% you want "
                                        "to save\ninto drive %SOURCE_DRIVE%\n"));
    }
    const int sourceIndex = host.AddPage(source);
    m_app.GetProjectState().sameProjectPage = sourceIndex;
    build.result.firstShown = sourceIndex;
    host.SetPageCallback(sourceIndex, callback(kRoleStart));
    const int options = host.AddPage(page(kRoleDumpOptions));
    // The callback for creating the image sits on the options page, directly before the page that
    // saves it.
    host.SetPageCallback(options, callback(kRoleCreateDiscImage));
    host.AddPage(page(kRoleDump));
}

void CPageFlows::eraseOrFinalize(SBuild& build) {
    IMainPageHost& host = build.host;
    // Type 10 erases; the other type sent here finalizes. The answer picks the insert page, its
    // two messages and the last page.
    const bool erase = build.type == 10;
    if (erase) {
        m_app.GetProjectState().eraseMode = true;
    }
    IMainPage* const insert = page(erase ? kRoleEraseInsert : kRoleFinalizeInsert);
    if (auto* const messages = dynamic_cast<IInsertMessagePage*>(insert)) {
        if (erase) {
            messages->SetInsertMessage(text("CKelvadApp.InsertCDToBeErased",
                                            "Please insert the %MEDIUMTYPE% you want to "
                                            "erase\ninto the selected drive\n"));
            messages->SetReadyMessage(text("CKelvadApp.InsertCDToBeEraseClickOnNext",
                                           "Click on \"Erase %MEDIUMTYPE% >\" to proceed\n"));
        } else {
            messages->SetInsertMessage(text("CKelvadApp.InsertCDToBeFinalized",
                                            "Please insert the %MEDIUMTYPE% you want to "
                                            "finalize\ninto the selected drive\n"));
            messages->SetReadyMessage(text("CKelvadApp.InsertCDToBeFinalizedClickOnNext",
                                           "Click on \"Finalize %MEDIUMTYPE% >\" to proceed\n"));
        }
    }
    const int index = host.AddPage(insert);
    build.result.firstShown = index;
    host.SetPageCallback(index, callback(kRoleStartBack));
    // Finalizing ends on the write page that the other flows use, while erasing has its own.
    host.AddPage(page(erase ? kRoleErase : kRoleWrite));
}

void CPageFlows::folderFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // Type 14 is the DVD folder; the other type that comes here is the BD folder, whose page gets
    // no callback of its own.
    const bool dvd = build.type == 14;
    const int index = host.AddPage(page(dvd ? kRoleFolderDvd : kRoleFolderBd));
    m_app.GetProjectState().firstFlowPage = index;
    build.result.firstShown = index;
    if (dvd) {
        host.SetPageCallback(index, callback(kRoleVideoTSCallback));
    }
    // The create callback is used only when there is no switcher, but it is made and kept in
    // either case because the argument is evaluated before the call.
    writingPages(build, dvd ? kRoleVideoTSSwitcher : kRoleBdmvSwitcher, page(kRoleInsertAndOptions),
                 callback(dvd ? kRoleCreateVideoTS : kRoleCreateBdmv));
    verifySetting(build.type);
}

void CPageFlows::multiformatFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // The same rule as in dataGroup: a project based on a disc sets param to 2 and starts with the
    // insert page.
    const bool basedOnDisc = m_app.IsProjectBasedOnDisc();
    if (basedOnDisc) {
        build.param = 2;
    }
    if (build.param == 2) {
        continueInsertPage(build, basedOnDisc);
    }
    const int format = host.AddPage(page(kRoleAudioFormat, AudioFormatArgs()));
    // The format page is the first flow page even when an insert page stands before it; only
    // firstShown differs between the two cases.
    m_app.GetProjectState().firstFlowPage = format;
    host.SetPageCallback(format, callback(build.param == 2 ? kRoleContinue : kRoleStart));
    if (build.param != 2) {
        build.result.firstShown = format;
    }
    host.AddPage(page(kRoleMultiformatAddFiles, MultiformatAddFilesArgs()));
    host.AddPage(page(kRoleConversion));
    IMainPage* const options = page(build.param == 2 ? kRoleUpdateOptions : kRoleInsertAndOptions);
    if (m_app.IsFeatureEnabled(kFeatureDiscImageSwitcher)) {
        writingPages(build, kRoleMultiformatSwitcher, options);
    } else {
        // The insert-disc callback goes on the first writing page for both targets. The target is
        // asked again for the second page, and both answers must agree for the pair to fit
        // together.
        IMainPage* const first = m_app.IsWritingToImage() ? page(kRoleImageOptions) : options;
        const int index = host.AddPage(first);
        host.SetPageCallback(index, callback(kRoleInsertDiscMultiformat));
        host.AddPage(page(m_app.IsWritingToImage() ? kRoleImageWrite : kRoleWrite));
    }
    verifySetting(build.type);
}

// Adds the same four pages whatever the target is. The first two carry callbacks: one starts the
// spanning, the other prepares the parts once the options are set.
void CPageFlows::spanningFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    const int add = host.AddPage(page(kRoleSpanningAddFiles));
    m_app.GetProjectState().firstFlowPage = add;
    build.result.firstShown = add;
    host.SetPageCallback(add, callback(kRoleStartSpanning));
    const int options = host.AddPage(page(kRoleSpanningOptions));
    host.SetPageCallback(options, callback(kRolePrepareSpanning));
    // The target of the disc archive files; Next from the insert page passes it when the parts
    // go to discs.
    host.AddPage(page(kRoleImageOptions));
    host.AddPage(page(kRoleSpanningWrite));
    verifySetting(build.type);
}

void CPageFlows::encryptedFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // Has to be asked before page() is called, since page() makes and keeps the files page and the
    // answer would then be false on each build.
    const bool firstUse = FindPage(kRoleEncryptedAddFiles) == nullptr;
    IMainPage* const addFiles = page(kRoleEncryptedAddFiles);
    if (firstUse) {
        if (auto* const provider = dynamic_cast<IProjectAndDiscImageSyncerProvider*>(addFiles)) {
            // Made once, together with the files page, and held in m_syncer. Later builds reuse
            // it, so page and callback keep working with the same one.
            m_syncer = provider->CreateSyncer();
        }
    }
    const int add = host.AddPage(addFiles);
    host.SetPageCallback(add, callback(kRoleEncryptedInit));
    m_app.GetProjectState().firstFlowPage = add;
    build.result.firstShown = add;
    const int password = host.AddPage(page(kRolePassword));
    host.SetPageCallback(password, callback(kRoleEncryptedPassword));
    const int options = host.AddPage(page(kRoleEncryptedOptions));
    IPageCallbackHandler* const optionsCallback = callback(kRoleEncryptedInsertOptions);
    // The syncer is handed over on each build, before the callback is set on the options page.
    if (auto* const user = dynamic_cast<IProjectAndDiscImageSyncerUser*>(optionsCallback)) {
        user->SetSyncer(m_syncer);
    }
    host.SetPageCallback(options, optionsCallback);
    IMainPage* const write = page(kRoleEncryptedWrite);
    // The write page is given the host indices of the files and options pages, so both have to be
    // added before this point.
    if (auto* const indices = dynamic_cast<IPageIndicesTarget*>(write)) {
        indices->SetPageIndices(add, options);
    }
    host.AddPage(write);
}

// The project, options and insert pages each carry a callback that prepares the next stage; the
// status page at the end has none.
void CPageFlows::backupFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    const int project = host.AddPage(page(kRoleBackupProject));
    host.SetPageCallback(project, callback(kRoleInitDocumentManager));
    build.result.firstShown = project;
    const int options = host.AddPage(page(kRoleBackupOptions));
    host.SetPageCallback(options, callback(kRolePrepareBackup));
    const int insert = host.AddPage(page(kRoleBackupInsert));
    host.SetPageCallback(insert, callback(kRolePrepareDiscBackup));
    host.AddPage(page(kRoleBackupStatus));
}

void CPageFlows::restoreFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    // Marks the project state as restoring before the first page is made. Of the four pages, only
    // the source page has a callback.
    m_app.GetProjectState().restoring = true;
    const int source = host.AddPage(page(kRoleRestoreSource));
    host.SetPageCallback(source, callback(kRoleInitRestore));
    build.result.firstShown = source;
    host.AddPage(page(kRoleRestoreTree));
    host.AddPage(page(kRoleRestoreOptions));
    host.AddPage(page(kRoleRestoreStatus));
}

void CPageFlows::ripFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    m_app.GetProjectState().copyJob = {};
    const int insert = host.AddPage(page(kRoleRipInsert));
    m_app.GetProjectState().sameProjectPage = insert;
    build.result.firstShown = insert;
    host.SetPageCallback(insert, callback(kRoleStartBack));
    // The inner AddPage runs first, and its index is where the callback goes. Tracks, options and
    // status get the title steps 0, 1 and 2 in that order.
    host.SetPageCallback(host.AddPage(page(kRoleRipTracks)), titleStep(0));
    host.SetPageCallback(host.AddPage(page(kRoleRipOptions)), titleStep(1));
    host.SetPageCallback(host.AddPage(page(kRoleRipStatus)), titleStep(2));
}

// Combines a copy with a files page: the source disc is chosen first, then its content is changed,
// then the result is written to an image or a disc.
void CPageFlows::modifiedCopyFlow(SBuild& build) {
    IMainPageHost& host = build.host;
    SProjectState& state = m_app.GetProjectState();
    state.sameProjectPage = -1;
    IMainPage* const source = page(kRoleModifiedSource);
    if (auto* const messages = dynamic_cast<IInsertMessagePage*>(source)) {
        messages->SetInsertMessage(
            text("CInsertCDPage.ModifiedCopyCD.SourceMessage",
                 "Please insert the source %SOURCE_MEDIUMTYPE% that you want to make a modified "
                 "copy of\ninto drive %SOURCE_DRIVE%\n"));
    }
    const int sourceIndex = host.AddPage(source);
    state.sameProjectPage = sourceIndex;
    build.result.firstShown = sourceIndex;
    host.SetPageCallback(sourceIndex, callback(kRoleInitModifiedCopy));
    const int add = host.AddPage(page(kRoleAddFiles, AddFilesArgs(build.type)));
    // The files page, not the source page, counts as the first flow page, while firstShown and
    // sameProjectPage point to the source. With the source at 0, this is 1.
    state.firstFlowPage = add;
    if (m_app.IsWritingToImage()) {
        host.AddPage(page(kRoleImageOptions));
        host.AddPage(page(kRoleImageWrite));
    } else {
        // A disc needs one more page than an image file: the image page with its caching callback
        // comes before the options.
        const int image = host.AddPage(page(kRoleModifiedImage));
        host.SetPageCallback(image, callback(kRoleCachingModifiedCopy));
        IMainPage* const options = page(kRoleModifiedOptions);
        if (auto* const previous = dynamic_cast<IDefaultPreviousPage*>(options)) {
            // Points to the files page, passing over the image page in between.
            previous->SetDefaultPreviousPage(add);
        }
        const int optionsIndex = host.AddPage(options);
        host.SetPageCallback(optionsIndex, callback(kRoleInsertNextDisc));
        host.AddPage(page(kRoleWrite));
    }
    verifySetting(build.type);
}

void CPageFlows::coverEditorFlow(SBuild& build) {
    const auto editor =
        std::dynamic_pointer_cast<ICoverEditorManager>(m_app.FindDocumentManager(20));
    if (editor) {
        // The editor adds its pages to the host itself, and the index it returns is taken as the
        // first page to show.
        build.result.firstShown = editor->AddPages(build.host);
    }
}
