#pragma once
// Another program's window: a client of its own on the test display that takes the keyboard
// focus while it lives, as when the user works elsewhere while the program writes.

namespace roadtest {

class COtherProgramInFront {
public:
    COtherProgramInFront();
    ~COtherProgramInFront();
    COtherProgramInFront(const COtherProgramInFront&) = delete;
    COtherProgramInFront& operator=(const COtherProgramInFront&) = delete;

    // Whether the window holds the display's keyboard focus.
    bool Focused() const { return m_focused; }
    // Takes the focus back, as a window manager keeps it with the window the user works in
    // (the test display has none: a window of the program that asks for the focus gets it).
    bool TakeFocus();

private:
    // The display connection and the window, as the X library gives them.
    void* m_display = nullptr;
    unsigned long m_window = 0;
    bool m_focused = false;
};

}  // namespace roadtest
