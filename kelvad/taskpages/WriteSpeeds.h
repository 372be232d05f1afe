#pragma once
// The write speeds of an inserted medium as the write-option pages and dialogs offer them: the
// medium's list of speed descriptors, the speeds of it that the write-option filter allows,
// the speed the stored write option resolves to, the speed texts, and the speed list control
// (a wxChoice whose entries carry the speed in KB/s). GUI thread for the control functions;
// the others wherever the engine objects may be used.

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "vorx/Drive.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class CKelvadApp;
class wxChoice;

namespace writeoptions {

// One speed of a medium: the multiple of its base speed and KB/s truncated toward zero, the
// form in which speeds are compared and stored (write option 14).
struct SWriteSpeed {
    double xSpeed = 0;
    std::int32_t kbs = 0;
    friend bool operator==(const SWriteSpeed&, const SWriteSpeed&) = default;
};

// The disc's speed list (the speed descriptors of its disc information, interface 9); none
// when the disc is none or gives no information or no list.
vorx::Ref<vorx::IEnum> fetchWriteSpeeds(vorx::IDisc* disc);

// The speeds of the list that the filter allows for option 14, in the list's order; empty for
// no list or no filter. The list is rewound before and after.
std::vector<SWriteSpeed> allowedWriteSpeeds(vorx::IEnum* speeds, vorx::IOptionsFilter* filter);

// The speed a current option 14 becomes among the allowed ones: 0 (maximum) the highest; any
// other speed the nearest allowed one, the earlier of two equally near winning; 0 when none is
// allowed.
std::int32_t resolveWriteSpeed(std::int32_t current, const std::vector<SWriteSpeed>& allowed);
// Sets option 14 of the options to the speed its current value resolves to.
void applyResolvedWriteSpeed(vorx::IOptions& options, vorx::IEnum* speeds,
                             vorx::IOptionsFilter* filter);

// "4x", "2.4x", "48x": "%.2gx" below 10, else "%.3gx", always with a point.
wxString formatSpeedText(double xSpeed);
// The "Max." entry's text (0 KB/s) in the current language.
wxString maximumSpeedText();

// The speed list control. Each entry carries its speed in KB/s.
// Empties the control and fills it: with a non-empty list and a filter every allowed speed,
// the last one selected, then the entry of option 14 (selectSpeedFromOptions); with a
// non-empty list and no filter nothing; without a list or with an empty one the single
// "Max." entry, selected. When option 14 is 0 (maximum), the filter allows 0 and no entry is
// 0, a "Max." entry is put first and selected, so that the maximum is kept; a filter that
// refuses 0 gets the last allowed speed instead. Finally the selection is written to
// option 14 (storeSpeedSelection). options may be none.
void fillSpeedChoice(wxChoice& choice, vorx::IEnum* speeds, vorx::IOptionsFilter* filter,
                     vorx::IOptions* options);
// The same with the filter of the application's filter provider and its write options.
void fillSpeedChoice(CKelvadApp& app, wxChoice& choice, vorx::IEnum* speeds);
// Selects every entry whose speed equals option 14 in turn (the last equal one stays
// selected); without an equal entry or options the selection stays.
void selectSpeedFromOptions(wxChoice& choice, vorx::IOptions* options);
// The selection handler: option 14 becomes the selected entry's speed, 0 without a selection.
// Nothing without options.
void storeSpeedSelection(const wxChoice& choice, vorx::IOptions* options);
// The speed of an entry (0 outside the control's entries).
std::int32_t speedOfEntry(const wxChoice& choice, int index);

}  // namespace writeoptions
