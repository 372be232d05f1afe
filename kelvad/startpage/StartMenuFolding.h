#pragma once

#include <vector>

// How the start menu is kept short: its groups are added again and again, folding one more
// group into a submenu at each pass, until the menu has at most 9 top-level entries or a pass
// changes nothing. Without a window; the start page fills the real descriptor through it.

// The builders of the start menu, in the order they add their entries.
enum class EStartMenuBuilder {
    DataDiscGroup,
    MusicGroup,
    MovieGroup,
    CoverEditorItem,
    CopyDiscItem,
    DiscImageGroup,
    BackupGroup,
    CategoryLine,
    ExpertGroup,
    OpenProjectItem,
    ServiceGroup,
    DebugReportItem,
};

// One builder call: the builder and, for a group, whether it adds its tasks as one submenu
// entry (true) or inline (false). Items and the category line ignore the flag.
struct SStartMenuStep {
    EStartMenuBuilder builder;
    bool asSubmenu;

    bool operator==(const SStartMenuStep&) const = default;
};

// The builder calls of one pass (0, 1, 2, ...): Burn Data folds from pass 1, Backups from 2,
// Disc Image from 3, Movie from 4; Music, Expert and Service are always submenus.
std::vector<SStartMenuStep> StartMenuSteps(int pass);

// The menu being filled.
class IStartMenuFiller {
public:
    virtual ~IStartMenuFiller() = default;
    virtual int GetItemCount() const = 0;
    virtual void RemoveAllItems() = 0;
    // Each builder decides itself, from the features and settings, whether it adds anything.
    virtual void Add(const SStartMenuStep& step) = 0;
};

// Top-level entries the start menu aims for.
inline constexpr int kStartMenuMaxEntries = 9;

// Runs the passes and returns how many ran (at least one).
int FoldStartMenu(IStartMenuFiller& menu);

// A start menu of exactly 9 entries moves up to this top in the page so that it fits.
inline constexpr int kNineEntryMenuTop = 16;
