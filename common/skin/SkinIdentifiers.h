#pragma once

#include <cstdint>

#include "vanto/core/String.h"

// The four identifier sets of a skin: every colour, image, size and font a skinned window asks
// for. Each enumerator bears exactly the name under which "skin.xml" defines it; the numbers
// are fixed (callers keep them), so new names only ever go to the end of a list.

#define TW_SKIN_COLORS(X)                  \
    X(FormForeground)                      \
    X(FormForegroundDisabled)              \
    X(FormBackground)                      \
    X(ButtonFont)                          \
    X(ButtonFontDisabled)                  \
    X(ButtonFontEmboss)                    \
    X(TabsheetBackground)                  \
    X(TabsheetHeaderBackground)            \
    X(TabsheetHeaderBackgroundActive)      \
    X(TabsheetForeground)                  \
    X(TabsheetText)                        \
    X(TabsheetTextActive)                  \
    X(TabsheetBorder)                      \
    X(ChoiceFont)                          \
    X(ChoiceFontDisabled)                  \
    X(ListViewBackground)                  \
    X(ListViewHeaderBackground)            \
    X(ListViewHeaderFont)                  \
    X(ListViewHeaderDisabled)              \
    X(ListViewHeaderGripper)               \
    X(ListViewSelectionBackground)         \
    X(ListViewSelectionForeground)         \
    X(ListViewBorder)                      \
    X(ScrollbarBackground)                 \
    X(ScrollbarButtonBackground)           \
    X(StatusBarBackground)                 \
    X(StatusBarForeground)                 \
    X(StaticLineTop)                       \
    X(StaticLineBottom)                    \
    X(MenuBackground)                      \
    X(MenuForeground)                      \
    X(MenuForgroundSelected)               \
    X(MenuDisabled)                        \
    X(MenuHover)                           \
    X(MenuSeperator)                       \
    X(EditForeground)                      \
    X(EditBackground)                      \
    X(EditBorder)                          \
    X(ToolbarBackground)                   \
    X(HyperLinkTextNormal)                 \
    X(HyperLinkTextHover)                  \
    X(HyperLinkTextVisited)                \
    X(GridForeground)                      \
    X(GridBackground)                      \
    X(GroupBoxFont)                        \
    X(GroupBoxBorder)                      \
    X(SplitterBar)                         \
    X(BreadCrumb_BackgroundGradientTop)    \
    X(BreadCrumb_BackgroundGradientBottom) \
    X(BreadCrumb_InnerBorder)              \
    X(BreadCrumb_OuterBorder)              \
    X(BreadCrumb_Foreground)               \
    X(BreadCrumb_ForegroundHighlight)      \
    X(BreadCrumb_BorderHighlight)          \
    X(BreadCrumb_BackgroundHover)          \
    X(BreadCrumb_BackgroundPressed)

#define TW_SKIN_IMAGES(X)                \
    X(Button_Normal)                     \
    X(Button_Hover)                      \
    X(Button_Pressed)                    \
    X(Button_Disabled)                   \
    X(Choice_Normal)                     \
    X(Choice_Hover)                      \
    X(Choice_Pressed)                    \
    X(Choice_Disabled)                   \
    X(Choice_Arrow)                      \
    X(CheckBox_Normal)                   \
    X(CheckBox_Undetermined)             \
    X(CheckBox_Hover)                    \
    X(CheckBox_Checked)                  \
    X(CheckBox_Disabled)                 \
    X(CheckBox_Checked_Disabled)         \
    X(RadioButton_Normal)                \
    X(RadioButton_Hover)                 \
    X(RadioButton_Checked)               \
    X(RadioButton_Disabled)              \
    X(RadioButton_Checked_Disabled)      \
    X(ScrollbarButton_Normal)            \
    X(ScrollbarButton_Hover)             \
    X(ScrollbarButton_Pressed)           \
    X(ScrollbarButton_Disabled)          \
    X(ScrollbarThumb)                    \
    X(ScrollbarThumbHover)               \
    X(ScrollbarThumbDisabled)            \
    X(UpDownButton_Background_Normal)    \
    X(UpDownButton_Background_Hover)     \
    X(UpDownButton_Background_Pressed)   \
    X(UpDownButton_Background_Disabled)  \
    X(UpDownButton_Normal)               \
    X(UpDownButton_Hover)                \
    X(UpDownButton_Pressed)              \
    X(UpDownButton_Disabled)             \
    X(ProgressBar_Background)            \
    X(ProgressBar_Done)                  \
    X(ProgressBar_ProgressOverlayRepeat) \
    X(TrackBarTrackLeft)                 \
    X(TrackBarTrackComplete)             \
    X(TrackBarThumb)                     \
    X(MessageDialog_Error)               \
    X(MessageDialog_Exclamation)         \
    X(MessageDialog_Information)         \
    X(MessageDialog_Question)            \
    X(TreeView_Tree_Closed)              \
    X(TreeView_Tree_Expanded)

#define TW_SKIN_SIZES(X)     \
    X(ScrollbarWidthHeight)  \
    X(ScrollbarButtonMargin) \
    X(UpDownButtonMargin)

#define TW_SKIN_FONTS(X)       \
    X(FormDefault)             \
    X(FormHeadline)            \
    X(FormHeadlineDescription) \
    X(MenuDefault)

namespace vanto::gui {

#define TW_SKIN_ENUMERATOR(name) name,

// A colour of the skin (text and background colours of the control kinds).
enum class EColor : std::int32_t { TW_SKIN_COLORS(TW_SKIN_ENUMERATOR) };
// An image of the skin, drawn scaled by its margins (button faces, marks, bars).
enum class EImage : std::int32_t { TW_SKIN_IMAGES(TW_SKIN_ENUMERATOR) };
// A length of the skin in pixels.
enum class ESize : std::int32_t { TW_SKIN_SIZES(TW_SKIN_ENUMERATOR) };
// A font of the skin. FormDefault is also the font of every native control.
enum class EFont : std::int32_t { TW_SKIN_FONTS(TW_SKIN_ENUMERATOR) };

#undef TW_SKIN_ENUMERATOR

inline constexpr std::int32_t kSkinColorCount = 56;
inline constexpr std::int32_t kSkinImageCount = 47;
inline constexpr std::int32_t kSkinSizeCount = 3;
inline constexpr std::int32_t kSkinFontCount = 4;

// The name under which "skin.xml" defines the identifier; the null text for a number outside
// the set.
String skinColorName(EColor color);
String skinImageName(EImage image);
String skinSizeName(ESize size);
String skinFontName(EFont font);

}  // namespace vanto::gui
