#include "common/skin/ButtonPainters.h"
#include "common/skin/ChoicePainter.h"
#include "common/skin/LabelPainters.h"
#include "common/skin/SkinMessageOverride.h"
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
        // The views and bars below keep GTK's look with the skin's fonts and colours until
        // their own painters draw them.
        case EPainterKind::ListView:
        case EPainterKind::ListViewHeader:
        case EPainterKind::ListBox:
        case EPainterKind::TreeView:
        case EPainterKind::ProgressBar:
        case EPainterKind::Notebook:
        case EPainterKind::StatusBar:
        case EPainterKind::TrackBar:
        case EPainterKind::UpDownControl:
        case EPainterKind::Dummy:
            return std::make_shared<CSkinnedDummyPainter>(skin);
    }
    return std::make_shared<CSkinnedDummyPainter>(skin);
}

}  // namespace common::skin
