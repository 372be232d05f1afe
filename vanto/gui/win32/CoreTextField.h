#pragma once

#include <array>
#include <cstdint>

#include "vanto/gui/TextFieldInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable text field: a one-line wxStaticText that shows "&" as itself and
// sizes to its text. Alignment 1 centres, 2 right-aligns, anything else left-aligns.
class CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    static P<CCoreTextField> create(ITextField* portable, IWin32WindowSystem* windowSystem);

    CCoreTextField(ITextField* portable, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setAlignment(std::int32_t align) override;
    std::int32_t getAlignment() override;
    void setText(const String& text) override;
    String getText() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
};

// The peer of a portable text area: a wxStaticText that wraps its text at the width the
// layout assigns (at spaces, tabs and line breaks; a longer word keeps a line of its own)
// and asks for the height of its lines. Until a layout step has fixed the width, its heights
// are not fixed; the first such step reports a change once.
class CCoreTextArea : public CCoreWindow, public virtual ICoreTextArea {
public:
    static P<CCoreTextArea> create(ITextArea* portable, IWin32WindowSystem* windowSystem);

    CCoreTextArea(ITextArea* portable, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setAlignment(std::int32_t align) override;
    std::int32_t getAlignment() override;
    void setText(const String& text) override;
    String getText() override { return m_text; }
    void prepareLayout() override;
    bool layout(bool force) override;
    SLayoutSize getSizeOfType(ESizeType type) override;

    // The number of lines of the text wrapped at the width (1 for an empty text or a width of
    // 0 or less), each line measured by measure.
    template <class Measure>
    static std::int32_t countWrappedLines(const std::u16string& text, std::int32_t width,
                                          Measure&& measure);

private:
    void rewrap();

    std::int32_t m_lastLayoutWidth = -1;
    std::array<bool, 3> m_computed{};
    std::array<SLayoutSize, 3> m_cache{SLayoutSize{0, 0, true, true}, SLayoutSize{0, 0, true, true},
                                       SLayoutSize{0, 0, true, true}};
    String m_text;
};

template <class Measure>
std::int32_t CCoreTextArea::countWrappedLines(const std::u16string& text, std::int32_t width,
                                              Measure&& measure) {
    if (width <= 0 || text.empty()) {
        return 1;
    }
    const auto isBreak = [&text](std::size_t i) {
        return i == text.size() || text[i] == u'\r' || text[i] == u'\n' || text[i] == u' ' ||
               text[i] == u'\t';
    };
    std::int32_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        bool taken = false;
        for (std::size_t i = start; i <= text.size(); ++i) {
            if (!isBreak(i)) {
                continue;
            }
            if (measure(text.substr(start, i - start)) > width && taken) {
                break;
            }
            taken = true;
            next =
                (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ? i + 2
                    : i + 1;
            if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
                break;
            }
        }
        ++lines;
        start = next;
    }
    return lines;
}

}  // namespace vanto::gui::win32
