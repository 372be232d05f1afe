/*
 * Reads a medium's write speeds, narrows them to those the filter allows, and keeps the speed list
 * control and the write-speed option in step. Speeds are compared and stored as whole KB/s, with 0
 * for the maximum; the x speed serves for display. Filling the control first selects an entry from
 * the option and then writes the selection back, so afterwards the option matches what the control
 * shows.
 */
#include "kelvad/taskpages/WriteSpeeds.h"

#include <cmath>
#include <cstdint>

#include <wx/choice.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "kelvad/util/FormatHelpers.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "wxutil/WxText.h"

namespace writeoptions {

namespace {

// The number itself is stored in the pointer, so nothing is allocated or freed and the pointer
// must not be dereferenced. speedOfEntry turns it back.
void* entryData(std::int32_t kbs) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(kbs));
}

int appendSpeed(wxChoice& choice, const wxString& text, std::int32_t kbs) {
    return choice.Append(text, entryData(kbs));
}

bool listsSpeed(const wxChoice& choice, std::int32_t kbs) {
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        if (speedOfEntry(choice, static_cast<int>(i)) == kbs) {
            return true;
        }
    }
    return false;
}

}  // namespace

vorx::Ref<vorx::IEnum> fetchWriteSpeeds(vorx::IDisc* disc) {
    const auto info = vorx::query<vorx::IDiscInfo>(disc, vorx::kIdDiscInfo);
    if (!info) {
        return {};
    }
    return vorx::Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds());
}

std::vector<SWriteSpeed> allowedWriteSpeeds(vorx::IEnum* speeds, vorx::IOptionsFilter* filter) {
    std::vector<SWriteSpeed> allowed;
    if (!speeds || !filter) {
        return allowed;
    }
    // The list keeps a read position. Without this rewind, a list that was partly read before
    // would lose its first speeds.
    speeds->Reset();
    while (speeds->HasMore()) {
        const auto descriptor = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        // An entry that yields no descriptor is skipped and does not end the list.
        if (!descriptor) {
            continue;
        }
        // Truncated before the filter is asked, so the filter judges the same number that is later
        // stored: 5540.9 is checked and kept as 5540.
        const auto kbs = static_cast<std::int32_t>(std::trunc(descriptor->GetSpeedKBs()));
        if (filter->IsAllowed(vorx::kOptionWriteSpeed, kbs)) {
            allowed.push_back({descriptor->GetSpeedX(), kbs});
        }
    }
    speeds->Reset();
    return allowed;
}

std::int32_t resolveWriteSpeed(std::int32_t current, const std::vector<SWriteSpeed>& allowed) {
    std::vector<std::int32_t> kbs;
    kbs.reserve(allowed.size());
    for (const SWriteSpeed& speed : allowed) {
        kbs.push_back(speed.kbs);
    }
    return insertpages::ChooseFinalizeSpeed(current, kbs);
}

void applyResolvedWriteSpeed(vorx::IOptions& options, vorx::IEnum* speeds,
                             vorx::IOptionsFilter* filter) {
    const std::int32_t current = options.GetInt(vorx::kOptionWriteSpeed);
    // Written in every case, also when the list or the filter is missing and the choice is made
    // from an empty set.
    options.SetInt(vorx::kOptionWriteSpeed,
                   resolveWriteSpeed(current, allowedWriteSpeeds(speeds, filter)));
}

wxString formatSpeedText(double xSpeed) {
    const std::u16string text = formatSpeedFactor(xSpeed);
    return wxutil::toWxString(vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
}

wxString maximumSpeedText() {
    wxString text;
    wxutil::lookupWxText(text, "COptionsDlg.MaxiumWriteSpeed", "Max.");
    return text;
}

void fillSpeedChoice(wxChoice& choice, vorx::IEnum* speeds, vorx::IOptionsFilter* filter,
                     vorx::IOptions* options) {
    choice.Clear();
    // Counts the medium's speeds, not the allowed ones. If the filter refuses them all, the
    // control stays empty and the option becomes 0 at the end; the "Max." entry of the other
    // branch is for a medium without speeds.
    if (speeds && speeds->GetCount() != 0) {
        const std::vector<SWriteSpeed> allowed = allowedWriteSpeeds(speeds, filter);
        int last = wxNOT_FOUND;
        for (const SWriteSpeed& speed : allowed) {
            last = appendSpeed(choice, formatSpeedText(speed.xSpeed), speed.kbs);
        }
        // An entry was added, so the filter exists: allowedWriteSpeeds returns nothing without
        // one. The condition below relies on this when it uses the filter untested.
        if (last != wxNOT_FOUND) {
            // A maximum that no entry offers stays the maximum rather than becoming the last
            // speed listed, as long as the filter lets the option be the maximum.
            if (options && options->GetInt(vorx::kOptionWriteSpeed) == 0 &&
                filter->IsAllowed(vorx::kOptionWriteSpeed, 0) && !listsSpeed(choice, 0)) {
                // Inserting at the front moves the other entries up by one, so "last" no longer
                // names its entry and must not be used after this.
                choice.Insert(maximumSpeedText(), 0, entryData(0));
                choice.SetSelection(0);
            } else {
                // The last entry is the fallback and has to be selected first. With entries 2770,
                // 5540 and 11080, an option of 5540 moves the selection to the second entry; an
                // option of 4000 matches none, so 11080 stays selected and is stored below.
                choice.SetSelection(last);
                selectSpeedFromOptions(choice, options);
            }
        }
    } else {
        choice.SetSelection(appendSpeed(choice, maximumSpeedText(), 0));
    }
    // Selecting by code raises no selection event in wxWidgets, so the option has to be updated
    // here.
    storeSpeedSelection(choice, options);
}

void fillSpeedChoice(CKelvadApp& app, wxChoice& choice, vorx::IEnum* speeds) {
    const auto provider = app.GetOptionsFilterProvider();
    const auto filter =
        vorx::Ref<vorx::IOptionsFilter>::adopt(provider ? provider->CreateFilter() : nullptr);
    // Either may be none; the function called handles both cases.
    fillSpeedChoice(choice, speeds, filter.get(), app.GetWriteOptions().get());
}

void selectSpeedFromOptions(wxChoice& choice, vorx::IOptions* options) {
    if (!options) {
        return;
    }
    const std::int32_t current = options->GetInt(vorx::kOptionWriteSpeed);
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        // Two speeds that truncate to the same KB/s match alike, and the later entry keeps the
        // selection.
        if (speedOfEntry(choice, static_cast<int>(i)) == current) {
            choice.SetSelection(static_cast<int>(i));
        }
    }
}

void storeSpeedSelection(const wxChoice& choice, vorx::IOptions* options) {
    if (!options) {
        return;
    }
    const int selected = choice.GetSelection();
    options->SetInt(vorx::kOptionWriteSpeed,
                    selected == wxNOT_FOUND ? 0 : speedOfEntry(choice, selected));
}

std::int32_t speedOfEntry(const wxChoice& choice, int index) {
    if (index < 0 || static_cast<unsigned>(index) >= choice.GetCount()) {
        // 0 is also the speed of the "Max." entry, so a caller can't tell a bad index from the
        // maximum by the result.
        return 0;
    }
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(choice.GetClientData(index)));
}

}  // namespace writeoptions
