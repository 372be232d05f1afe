/*
 * Native peers for one-line labels and wrapping text blocks, both built on the same kind of
 * wxStaticText. The base class takes over the portable window's state first, and each constructor
 * then applies text and alignment again in its own way. The wrapping peer settles its height in
 * steps: prepareLayout reopens the heights and forgets the last width, layout takes the assigned
 * width, rewraps and fixes the heights, and getSizeOfType counts lines at that width and caches
 * the result. A cached height belongs to one text and one width, so a change of either clears it.
 */
#include "vanto/gui/win32/CoreTextField.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

constexpr long kAlignMask = wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT;

long alignStyle(std::int32_t align) {
    switch (align) {
        case kTextAlignCenter:
            return wxALIGN_CENTER_HORIZONTAL;
        case kTextAlignRight:
            return wxALIGN_RIGHT;
        default:
            return wxALIGN_LEFT;
    }
}

// The centre bit is tested first, so a style with both bits set reads as centred; with neither bit
// set the answer is left.
std::int32_t alignOf(long style) {
    if ((style & wxALIGN_CENTER_HORIZONTAL) != 0) {
        return kTextAlignCenter;
    }
    return (style & wxALIGN_RIGHT) != 0 ? kTextAlignRight : kTextAlignLeft;
}

// Both alignment bits are cleared before the new one is set, because left is 0 in wx and could not
// displace an earlier bit by itself: going from right to left removes wxALIGN_RIGHT and adds
// nothing. The other style bits are kept, and a null window is ignored.
void applyAlign(wxWindow* window, std::int32_t align) {
    if (!window) {
        return;
    }
    window->SetWindowStyleFlag((window->GetWindowStyleFlag() & ~kAlignMask) | alignStyle(align));
    // The toolkit's label keeps the position of its text inside its own width apart from the
    // justification of wrapped lines: both follow the alignment.
    if (GtkWidget* const widget = window->GetHandle(); widget && GTK_IS_LABEL(widget)) {
        const bool centred = align == kTextAlignCenter;
        const bool right = align == kTextAlignRight;
        gtk_label_set_xalign(GTK_LABEL(widget), centred ? 0.5F : right ? 1.0F : 0.0F);
        gtk_label_set_justify(GTK_LABEL(widget), centred ? GTK_JUSTIFY_CENTER
                                                 : right ? GTK_JUSTIFY_RIGHT
                                                         : GTK_JUSTIFY_LEFT);
    }
}

// The label starts at 0 by 0, and wxST_NO_AUTORESIZE keeps it from resizing itself when its text
// changes, so its size stays with the layout.
wxStaticText* newLabel(IWindow& portable) {
    // Labels show "&" as itself: the text is set through SetLabelText.
    auto* const label =
        new wxStaticText(parentWindowOf(portable), allocateControlIdOf(portable), wxString(),
                         wxPoint(0, 0), wxSize(0, 0), wxST_NO_AUTORESIZE | wxCLIP_SIBLINGS);
    label->Show(portable.isVisible());
    return label;
}

}  // namespace

P<CCoreTextField> CCoreTextField::create(ITextField* portable, IWin32WindowSystem* windowSystem) {
    return newObject<CCoreTextField>(portable, windowSystem, newLabel(*portable));
}

CCoreTextField::CCoreTextField(ITextField* portable, IWin32WindowSystem* windowSystem,
                               wxWindow* window)
    : CCoreWindow(portable, windowSystem, window, true) {
    // The base constructor has already called setText, but a virtual call made there stops at
    // CCoreWindow::setText, whose SetLabel treats "&" as a mnemonic mark. Setting the text again
    // here sends it through SetLabelText.
    setText(portable->getText());
    setAlignment(portable->getTextAlign());
}

void CCoreTextField::setText(const String& text) {
    if (auto* const label = wxDynamicCast(m_window, wxStaticText)) {
        label->SetLabelText(toWxString(text));
    }
}

// GetLabelText undoes the escaping of SetLabelText: "A & B" is held as "A && B" and comes back as
// "A & B".
String CCoreTextField::getText() {
    auto* const label = wxDynamicCast(m_window, wxStaticText);
    return label ? fromWxString(label->GetLabelText()) : String();
}

void CCoreTextField::setAlignment(std::int32_t align) {
    applyAlign(m_window, align);
}

std::int32_t CCoreTextField::getAlignment() {
    return m_window ? alignOf(m_window->GetWindowStyleFlag()) : kTextAlignLeft;
}

SLayoutSize CCoreTextField::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // The null font selects the window's own font. An empty text measures 0 wide but still one
    // line high.
    const CSize size = measureText(getText(), nullptr);
    return SLayoutSize{size.width, size.height, true, true};
}

P<CCoreTextArea> CCoreTextArea::create(ITextArea* portable, IWin32WindowSystem* windowSystem) {
    return newObject<CCoreTextArea>(portable, windowSystem, newLabel(*portable));
}

CCoreTextArea::CCoreTextArea(ITextArea* portable, IWin32WindowSystem* windowSystem,
                             wxWindow* window)
    : CCoreWindow(portable, windowSystem, window, true), m_text(portable->getText()) {
    setAlignment(portable->getTextAlign());
    // m_lastLayoutWidth is still -1 here, so the text goes in unwrapped until a layout step
    // supplies a width.
    rewrap();
}

void CCoreTextArea::setAlignment(std::int32_t align) {
    applyAlign(m_window, align);
}

std::int32_t CCoreTextArea::getAlignment() {
    return m_window ? alignOf(m_window->GetWindowStyleFlag()) : kTextAlignLeft;
}

void CCoreTextArea::setText(const String& text) {
    m_text = text;
    m_computed = {};
    rewrap();
}

void CCoreTextArea::rewrap() {
    auto* const label = wxDynamicCast(m_window, wxStaticText);
    if (!label) {
        return;
    }
    // Wrap writes its line breaks into the label, so each pass starts again from m_text; wrapping
    // the label's present text would keep the breaks of an earlier width.
    label->SetLabelText(toWxString(m_text));
    if (m_lastLayoutWidth > 0) {
        label->Wrap(m_lastLayoutWidth);
    }
}

void CCoreTextArea::prepareLayout() {
    CCoreWindow::prepareLayout();
    for (std::size_t type = 0; type < m_cache.size(); ++type) {
        m_cache[type].widthFixed = true;
        m_cache[type].heightFixed = false;
        m_computed[type] = false;
    }
    // No width of 0 or more equals -1, so the next layout call rewraps even when the assigned
    // width is the same as before.
    m_lastLayoutWidth = -1;
}

bool CCoreTextArea::layout(bool force) {
    bool changed = CCoreWindow::layout(force);
    const SLayoutSize assigned = getAssignedSize();
    if (assigned.width != m_lastLayoutWidth) {
        m_computed = {};
        m_lastLayoutWidth = assigned.width;
        rewrap();
    }
    if (assigned.widthFixed) {
        if (!m_cache[kMinimumSize].heightFixed) {
            m_cache[kMinimumSize].heightFixed = true;
            changed = true;
        }
        // With both flags set, later calls pass on just what the base layout reported, until
        // prepareLayout opens the heights again.
        if (!m_cache[kPreferredSize].heightFixed) {
            m_cache[kPreferredSize].heightFixed = true;
            return true;
        }
    }
    return changed;
}

SLayoutSize CCoreTextArea::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    if (!m_computed[type]) {
        // An empty text still measures one line high, which gives the line height: three wrapped
        // lines at 16 pixels make a height of 48.
        const std::int32_t lineHeight = measureText(String(), nullptr).height;
        const std::int32_t lines = countWrappedLines(
            m_text.toStdU16String(), getAssignedSize().width, [this](const std::u16string& part) {
                return measureText(String(part.c_str(), static_cast<std::int32_t>(part.size())),
                                   nullptr)
                    .width;
            });
        m_cache[type].height = lines * lineHeight;
        m_computed[type] = true;
    }
    // The width in the entry stays at its initial 0, since a text area asks for height at a given
    // width and not for a width of its own.
    const SLayoutSize& entry = m_cache[type];
    return SLayoutSize{entry.width, entry.height, entry.widthFixed, entry.heightFixed};
}

}  // namespace vanto::gui::win32
