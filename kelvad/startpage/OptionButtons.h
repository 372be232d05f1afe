#pragma once

#include <array>
#include <optional>

// The row of option buttons in the start page's top-right corner, without a window: which
// buttons the program switches on, and where the panel and each button stand.

enum class EOptionButton { About, HelpContents, Languages, ChangeSkin, GeneralOptions };

inline constexpr int kOptionButtonCount = 5;

// One option button: its control id, the command it posts to the main window, its tooltip (text
// key with the English text) and the element below "icons" in the skin that holds its icons.
struct SOptionButtonInfo {
    EOptionButton button;
    int controlId;
    int command;
    const char* tipKey;
    const char* tipText;
    const char* iconElement;
};

// The five buttons in the order they stand from the right edge: About, Help Contents,
// Languages, Change Skin, General Options.
const std::array<SOptionButtonInfo, kOptionButtonCount>& OptionButtonTable();
const SOptionButtonInfo& OptionButtonInfo(EOptionButton button);

// Which buttons are switched on. About and Languages are always on; General Options follows
// the general-options feature, Help Contents whether help is available, Change Skin the skin
// selection feature.
class COptionButtonSwitches {
public:
    COptionButtonSwitches(bool generalOptions, bool helpContents, bool changeSkin);

    bool IsEnabled(EOptionButton button) const;
    // 5, one less for every button switched off.
    int GetVisibleCount() const;

private:
    bool m_generalOptions;
    bool m_helpContents;
    bool m_changeSkin;
};

struct SOptionRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SOptionRect&) const = default;
};

struct SOptionPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the panel and the buttons go; a button that is switched off has no place.
struct SOptionLayout {
    SOptionRect panel;
    std::array<std::optional<SOptionRect>, kOptionButtonCount> buttons;

    const std::optional<SOptionRect>& Place(EOptionButton button) const;
};

// The panel hangs in the client's top-right corner, as wide as the visible buttons plus its
// left and right padding and as high as one button plus its top and bottom padding; the buttons
// stand in one row inside it from the right, each switched-on button one button width left of
// the one before.
SOptionLayout LayOutOptionButtons(const SOptionRect& client, int buttonWidth, int buttonHeight,
                                  const SOptionPadding& padding,
                                  const COptionButtonSwitches& switches);
