// What the module adapters and the embedded wx application make of the modules' requests.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "kelvad/app/WxApp.h"
#include "kelvad/app/WxParentApplication.h"

namespace {

TEST(ModuleAdapters, RequestsBecomeWhatTheProgramShows) {
    using kelvat::CWxParentApplicationBase;
    // A box without an icon gets the question icon with Yes or No, else the information icon.
    EXPECT_EQ(CWxParentApplicationBase::messageBoxStyle(wxYES_NO), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(CWxParentApplicationBase::messageBoxStyle(wxOK), wxOK | wxICON_INFORMATION);
    EXPECT_EQ(CWxParentApplicationBase::messageBoxStyle(wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    // Module filters end with "||".
    EXPECT_EQ(CWxParentApplicationBase::moduleFilter("Pictures|*.png"), "Pictures|*.png||");
    EXPECT_EQ(CWxParentApplicationBase::moduleFilter("Pictures|*.png||"), "Pictures|*.png||");
    // Help topics name pages.
    EXPECT_EQ(kelvat::CWxApp::helpPageOf("menu-editor"), "menu_editor.htm");
    EXPECT_EQ(kelvat::CWxApp::helpPageOf("a-b-c"), "a_b_c.htm");
}

}  // namespace
