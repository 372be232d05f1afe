#pragma once
// What the tests of the rip options page and dialog share: this build's features with more
// switched on, rip settings over a settings host in memory, texts of wx lists, and events sent
// as the controls send them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/tests/RipTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace ripoptionstest {

// This build's features with the extra ones on.
template <class... Extra>
CFeatureSet thisBuildWith(Extra... extra) {
    return CFeatureSet{
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
        12, 14, 15, 16, 17, 18, 20, 21, 22, 25, 30,
        39, 40, 41, 42, 45, 47, 49, 52, 53, 54, 56,
        60, 66, 68, 69, 73, 75, 76, 78, 80, 84, static_cast<std::uint32_t>(extra)...};
}

inline std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

inline std::string selected(const wxChoice& list) {
    return list.GetSelection() >= 0 ? text(list.GetString(list.GetSelection())) : std::string();
}

inline std::vector<std::string> items(const wxChoice& list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        out.push_back(text(list.GetString(i)));
    }
    return out;
}

inline void toggle(wxCheckBox& box, bool on) {
    box.SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(on ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(event);
}

// Rip settings over a host in memory with WMA and MP3 available.
struct SMemorySettings {
    SMemorySettings() {
        host->wma = true;
        host->SetMp3(true);
    }
    std::shared_ptr<riptest::CTestRipHost> host = std::make_shared<riptest::CTestRipHost>();
    CRipAudioContext context{host};

    // A stored value of the section OutFormat (-1 when not stored).
    std::int32_t Stored(const std::string& key) const {
        const auto found = host->ints.find("OutFormat\\" + key);
        return found != host->ints.end() ? found->second : -1;
    }
};

}  // namespace ripoptionstest
