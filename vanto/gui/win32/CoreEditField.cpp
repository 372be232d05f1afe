/*
 * Runs a native text control as the peer of a portable edit field, with a multi-line variant built
 * on top of it. The create functions choose the window style, then the constructors copy the
 * portable object's state into the control. Later changes of the text, by the user or through
 * setText, come back as wxEVT_TEXT in onReflectedCommand, which tells the listeners. The edit area
 * reuses all of this and only converts line ends on the way in and out.
 */
#include "vanto/gui/win32/CoreEditField.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "vanto/core/ValueList.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/ListenerCopy.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

constexpr std::int32_t kEdge = 2;

// Drops a "\r" only when "\n" follows it: "a\r\nb" becomes "a\nb", while a "\r" alone or at the
// very end stays.
String withLineFeeds(const String& text) {
    std::u16string value = text.toStdU16String();
    std::u16string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') {
            continue;
        }
        result.push_back(value[i]);
    }
    return String(result.c_str(), static_cast<std::int32_t>(result.size()));
}

wxTextCtrl* newTextControl(IWindow& portable, long style) {
    // The control starts without text or size; the peer's constructor puts the text in.
    auto* const edit =
        new wxTextCtrl(parentWindowOf(portable), allocateControlIdOf(portable), wxString(),
                       wxPoint(0, 0), wxSize(0, 0), style | wxCLIP_SIBLINGS);
    edit->Show(portable.isVisible());
    return edit;
}

}  // namespace

P<CCoreEditField> CCoreEditField::create(IEditField* portable, IWin32WindowSystem* windowSystem,
                                         IValueList* properties) {
    // Masked only when the property says so, not merely because it is there.
    const bool password = properties && properties->getBool("password", false);
    // The style chosen here also decides whether setPasswordChar has any effect later, since that
    // method asks isMasked.
    wxTextCtrl* const edit = newTextControl(*portable, password ? wxTE_PASSWORD : 0L);
    return newObject<CCoreEditField>(portable, windowSystem, edit);
}

CCoreEditField::CCoreEditField(IEditField* portable, IWin32WindowSystem* windowSystem,
                               wxWindow* window)
    : CCoreWindow(portable, windowSystem, window, true), m_portableField(portable) {
    if (auto* const edit = wxDynamicCast(window, wxTextCtrl)) {
        // ChangeValue sends no wxEVT_TEXT, so the initial text is not reported as a change.
        edit->ChangeValue(toWxString(portable->getText()));
    }
    setReadOnly(portable->isReadOnly());
    // A mask of 0 means that none was chosen, and the toolkit's own mask character stays.
    if (portable->getPasswordChar() != 0) {
        setPasswordChar(portable->getPasswordChar());
    }
    copyListenerEntries(m_listeners, portable->getTextChangeListeners().get());
}

void CCoreEditField::setText(const String& text) {
    if (auto* const edit = wxDynamicCast(m_window, wxTextCtrl)) {
        // SetValue, unlike ChangeValue, sends wxEVT_TEXT, and that is how the program's text
        // reaches the listeners. A listener that calls setText from textChanged therefore comes
        // through here again.
        edit->SetValue(toWxString(text));
    }
}

String CCoreEditField::getText() {
    auto* const edit = wxDynamicCast(m_window, wxTextCtrl);
    return edit ? fromWxString(edit->GetValue()) : String();
}

bool CCoreEditField::isMasked() const {
    return m_window && (m_window->GetWindowStyleFlag() & wxTE_PASSWORD) != 0;
}

void CCoreEditField::setReadOnly(bool readOnly) {
    if (auto* const edit = wxDynamicCast(m_window, wxTextCtrl)) {
        edit->SetEditable(!readOnly);
    }
}

void CCoreEditField::addTextChangeListener(IEditFieldTextChangeListener* listener) {
    // Here the plain name passes false and the Strong one true, whereas the plain add methods of
    // the date-time picker and the drop list pass true.
    m_listeners.add(listener, false);
}

void CCoreEditField::addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) {
    m_listeners.add(listener, true);
}

bool CCoreEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    return m_listeners.remove(listener);
}

void CCoreEditField::paste() {
    if (auto* const edit = wxDynamicCast(m_window, wxTextCtrl)) {
        edit->Paste();
    }
}

void CCoreEditField::setPasswordChar(char16_t mask) {
    if (!isMasked() || mask == 0) {
        return;
    }
    // Only a GtkEntry has a mask character, so the widget's type is checked before the cast. GTK
    // takes a whole code point and the mask is a single UTF-16 unit, so U+2022 works but a
    // character that needs a surrogate pair cannot be given.
    if (GtkWidget* const widget = m_window->GetHandle(); widget && GTK_IS_ENTRY(widget)) {
        gtk_entry_set_invisible_char(GTK_ENTRY(widget), mask);
    }
}

CSize CCoreEditField::contentToWindowSize(CSize size) {
    // The sum, 2 * 2 + 2 = 6, is scaled as a whole and added to both width and height.
    const std::int32_t extra = scaleToDpi(2 * kEdge + 2);
    CSize framed{size.width + extra, size.height + extra};
    // The toolkit's entries need their own frame; never less than that.
    if (auto* const edit = wxDynamicCast(m_window, wxTextCtrl)) {
        const wxSize least = edit->GetSizeFromTextSize(wxSize(size.width, size.height));
        framed.width = std::max(framed.width, least.GetWidth());
        framed.height = std::max(framed.height, least.GetHeight());
    }
    return framed;
}

SLayoutSize CCoreEditField::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // Three wide letters are the least width, so an empty field stays usable. Only the preferred
    // size looks at the text: if "MMM" measures 36 and the text 80, the preferred width starts
    // from 80 and the minimum from 36.
    CSize size = measureText("MMM", nullptr);
    if (type == kPreferredSize) {
        const CSize text = measureText(getText(), nullptr);
        size.width = std::max(size.width, text.width);
        size.height = std::max(size.height, text.height);
    }
    size = contentToWindowSize(size);
    return SLayoutSize{size.width, size.height, true, true};
}

bool CCoreEditField::onReflectedCommand(wxCommandEvent& event) {
    if (event.GetEventType() == wxEVT_TEXT) {
        // Keeps the portable field alive until the last listener has returned, even if one of them
        // gives up the last other reference.
        const P<IEditField> field(m_portableField);
        m_listeners.notify(
            [&field](IEditFieldTextChangeListener& listener) { listener.textChanged(*field); });
    }
    return CCoreWindow::onReflectedCommand(event);
}

P<CCoreEditArea> CCoreEditArea::create(IEditArea* portable, IWin32WindowSystem* windowSystem) {
    wxTextCtrl* const edit = newTextControl(*portable, wxTE_MULTILINE | wxVSCROLL);
    return newObject<CCoreEditArea>(portable, windowSystem, edit);
}

CCoreEditArea::CCoreEditArea(IEditArea* portable, IWin32WindowSystem* windowSystem,
                             wxWindow* window)
    : CCoreEditField(portable, windowSystem, window) {
    if (auto* const edit = wxDynamicCast(window, wxTextCtrl)) {
        // The base constructor has already copied the text with its line ends unchanged; this
        // replaces it with the converted text, again without an event.
        edit->ChangeValue(toWxString(withLineFeeds(portable->getText())));
    }
}

void CCoreEditArea::setText(const String& text) {
    CCoreEditField::setText(withLineFeeds(text));
}

String CCoreEditArea::getText() {
    // Converts on reading too, so "\r\n" that got into the control by another way than setText
    // also comes out as "\n".
    return withLineFeeds(CCoreEditField::getText());
}

}  // namespace vanto::gui::win32
