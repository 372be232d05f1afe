#include "common/skin/ButtonPainters.h"
#include "common/skin/ChoicePainter.h"
#include "common/skin/LabelPainters.h"
#include "common/skin/ListViewPainter.h"
#include "common/skin/PagePainters.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/ValuePainters.h"
#include "common/skin/WindowPainters.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EImage;

std::shared_ptr<CSkinnedPainterBase> makePainter(EPainterKind kind,
                                                 vanto::gui::IBaseSkinProvider* provider) {
    const vanto::P<vanto::gui::IBaseSkinProvider> skin(provider);
    switch (kind) {
        case EPainterKind::Button:
            return std::make_shared<CSkinnedButtonPainter>(
                skin, false, EColor::ButtonFont, EColor::ButtonFontDisabled,
                EColor::ButtonFontEmboss,
                CSkinnedButtonPainter::SImages{EImage::Button_Normal, EImage::Button_Hover,
                                               EImage::Button_Pressed, EImage::Button_Disabled});
        case EPainterKind::CheckBox:
            return std::make_shared<CSkinnedRadioCheckButtonPainter>(skin, true);
        case EPainterKind::RadioButton:
            return std::make_shared<CSkinnedRadioCheckButtonPainter>(skin, false);
        case EPainterKind::Label:
            return std::make_shared<CSkinnedLabelPainter>(skin);
        case EPainterKind::Choice:
            return std::make_shared<CSkinnedChoicePainter>(skin);
        case EPainterKind::StaticLine:
            return std::make_shared<CSkinnedStaticLinePainter>(skin);
        case EPainterKind::GroupBox:
            return std::make_shared<CSkinnedGroupBoxPainter>(skin);
        case EPainterKind::Edit:
            return std::make_shared<CSkinnedEditPainter>(skin);
        case EPainterKind::Menu:
            return std::make_shared<CSkinnedMenuPainter>(skin);
        case EPainterKind::Panel:
            return std::make_shared<CSkinnedPanelPainter>(skin);
        case EPainterKind::ListView:
            return std::make_shared<CSkinnedListViewPainter>(
                skin, CSkinnedListViewPainter::kModeListView);
        case EPainterKind::TreeView:
            return std::make_shared<CSkinnedListViewPainter>(
                skin, CSkinnedListViewPainter::kModeTreeView);
        case EPainterKind::ListBox:
            return std::make_shared<CSkinnedListViewPainter>(skin,
                                                             CSkinnedListViewPainter::kModeListBox);
        case EPainterKind::ListViewHeader:
            return std::make_shared<CSkinnedListViewHeaderPainter>(skin);
        case EPainterKind::ProgressBar:
            return std::make_shared<CSkinnedProgressBarPainter>(skin);
        case EPainterKind::TrackBar:
            return std::make_shared<CSkinnedTrackBarPainter>(skin);
        case EPainterKind::UpDownControl:
            return std::make_shared<CSkinnedUpDownControlPainter>(skin);
        case EPainterKind::Notebook:
            return std::make_shared<CSkinnedNotebookPainter>(skin);
        case EPainterKind::StatusBar:
            return std::make_shared<CSkinnedStatusBarPainter>(skin);
        case EPainterKind::Dummy:
            return std::make_shared<CSkinnedDummyPainter>(skin);
    }
    return std::make_shared<CSkinnedDummyPainter>(skin);
}

}  // namespace common::skin
