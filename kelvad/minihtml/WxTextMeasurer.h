#pragma once
// The HTML control's measurer over the GUI back end: fonts are the back end's fonts over wx
// and Pango, text is measured on a memory DC through the back end's drawing surface, faces are
// looked up in the back end's font factory. GUI thread.

#include <memory>

#include "kelvad/minihtml/TextMeasurer.h"

namespace tw::minihtml {

class CWxTextMeasurer : public ITextMeasurer {
public:
    CWxTextMeasurer();
    ~CWxTextMeasurer() override;

    SFontKey GetDefaultFont() override;
    bool CreateFont(const SFontKey& fontKey, SFontEntry& entry) override;
    STextExtent MeasureText(const SFontEntry& font, const std::u16string& text) override;
    bool IsFaceInstalled(const std::u16string& face) override;

private:
    struct SSurface;
    std::unique_ptr<SSurface> m_surface;
};

}  // namespace tw::minihtml
