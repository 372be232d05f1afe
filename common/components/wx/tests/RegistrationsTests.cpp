// The common controls can be made by their registered class names (as XML resources make them),
// each as its own class over the wx class it extends.
#include <gtest/gtest.h>
#include <wx/splitter.h>
#include <wx/tglbtn.h>
#include <wx/wx.h>

#include <memory>

#include "common/components/wx/BitmapButtons.h"
#include "common/components/wx/QualityBitmapGauge.h"
#include "common/components/wx/SplitterWindow.h"

namespace common::components::wx {
namespace {

TEST(ControlRegistrations, EachNameMakesItsClassOverItsWxBase) {
    struct Case {
        const char* name;
        wxClassInfo* own;
        wxClassInfo* base;
    };
    const Case cases[] = {
        {"CQualityBitmapGauge", wxCLASSINFO(CQualityBitmapGauge), wxCLASSINFO(wxGauge)},
        {"CBitmapButton", wxCLASSINFO(CBitmapButton), wxCLASSINFO(wxButton)},
        {"CSplitterWindow", wxCLASSINFO(CSplitterWindow), wxCLASSINFO(wxSplitterWindow)},
        {"CBitmapToggleButton", wxCLASSINFO(CBitmapToggleButton), wxCLASSINFO(wxToggleButton)},
        {"CBitmapRadioButton", wxCLASSINFO(CBitmapRadioButton), wxCLASSINFO(wxRadioButton)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<wxObject> made(wxCreateDynamicObject(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassInfo(), c.own);
        EXPECT_TRUE(made->IsKindOf(c.base));
        EXPECT_STREQ(wxString(made->GetClassInfo()->GetClassName()).utf8_str(), c.name);
    }
}

}  // namespace
}  // namespace common::components::wx
