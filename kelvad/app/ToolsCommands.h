#pragma once
// What the tools commands and the problem guide ask of other parts of the program: the
// dialogs the subsystems provide, the start questions of the hosted modules, and the problem
// guide's window and pages.

#include <functional>
#include <memory>
#include <string>

class CProblemGuide;
class wxWindow;

// Command numbers of the tools commands.
inline constexpr int kCmdAnalyzeDisc = 32838;
inline constexpr int kCmdStatistics = 32840;
inline constexpr int kCmdChooseSkin = 32847;
inline constexpr int kCmdMovieSlideshow = 32849;
inline constexpr int kCmdMovieSlideshowSecond = 32850;
inline constexpr int kCmdCoverEditorModule = 32851;

// The dialogs of the tools commands, each provided by its subsystem; an empty one is not part
// of the program yet. GUI thread.
struct SToolsDialogs {
    // The medium analysis, modal over the parent, with its two numbers.
    std::function<void(wxWindow* parent, int first, int second)> analyzeDisc;
    // The statistics of written tracks and bytes, modal over the parent.
    std::function<void(wxWindow* parent)> statistics;
    // The skin manager's selection dialog with its six flags; true when a skin was chosen.
    std::function<bool(int, int, int, bool, int, int)> skinSelection;
};

// The authoring module's manager: its start questions of a movie slideshow (the module may ask
// the user for the target). True: start it.
class ISlideshowStartQuestions {
public:
    virtual ~ISlideshowStartQuestions() = default;
    virtual bool AskFirstStartQuestion() = 0;
    virtual bool AskSecondStartQuestion() = 0;
};

// The cover editor's manager: whether it may start now.
class ICoverEditorStartQuestion {
public:
    virtual ~ICoverEditorStartQuestion() = default;
    virtual bool MayStart() = 0;
};
