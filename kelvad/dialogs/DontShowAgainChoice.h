#pragma once
// The remembered choices of the switchable message boxes and what the boxes show, without a
// window. A choice is an integer entry of the application's settings (IAppServices profile
// operations) under a section and entry the caller names; without a registered application
// reads give the defaults and writes are dropped. GUI thread.

#include <optional>
#include <string>
#include <utility>

// The icon names of the skin (loaded from the current skin's images folder).
inline constexpr char16_t kDialogIconQuestion[] = u"question";
inline constexpr char16_t kDialogIconInformation[] = u"information";
inline constexpr char16_t kDialogIconWarning[] = u"warning";

// The long message box's icon: kind 1 question, 2 information, any other warning.
std::u16string dontShowAgainIconName(int kind);

// What the compact box shows for its kind (1-5; any other kind is an information box).
struct SSmallDialogTexts {
    std::u16string firstButton;   // button 6: OK or Yes
    std::u16string secondButton;  // button 7: No (localized even when hidden)
    bool secondShown = false;
    std::u16string icon;
    std::u16string message;
    std::u16string caption;
    std::u16string checkBox;
};
SSmallDialogTexts smallDialogTexts(int kind, const std::u16string& title,
                                   const std::u16string& text);

// The opt-out flag of the long message box: 0 means "do not show any more", anything else (or
// nothing stored) shows it.
class CDontShowAgainFlag {
public:
    CDontShowAgainFlag(std::u16string section, std::u16string entry)
        : m_section(std::move(section)), m_entry(std::move(entry)) {}

    // Whether the box is to be shown: always with force, else unless the flag holds 0.
    bool ShouldShow(bool force) const;
    // After the box ended: with OK and the box ticked the flag is stored (0) and the answer is
    // true; otherwise nothing is written.
    bool Finish(bool endedWithOk, bool ticked) const;

private:
    std::u16string m_section;
    std::u16string m_entry;
};

// The remembered answer of the compact box: 0 (or nothing stored) asks, 1 answers OK/Yes and
// 2 answers No without asking.
class CRememberedAnswer {
public:
    CRememberedAnswer(std::u16string section, std::u16string entry)
        : m_section(std::move(section)), m_entry(std::move(entry)) {}

    // The stored answer when it may be used (never with force); none when the box must ask.
    std::optional<bool> Remembered(bool force) const;
    // After a showing: ticked stores 1 for OK/Yes and 2 otherwise; unticked stores 0.
    void Store(bool endedWithOk, bool ticked) const;
    // Stores 0: the box asks again.
    void Forget() const;

private:
    std::u16string m_section;
    std::u16string m_entry;
};

// Sets a remembered choice back to 0 when it is not 0 already (a reset of the confirmation
// boxes writes only where needed); true when it wrote.
bool resetRememberedChoice(const std::u16string& section, const std::u16string& entry);
