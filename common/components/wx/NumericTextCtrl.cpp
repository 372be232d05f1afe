#include "common/components/wx/NumericTextCtrl.h"

#include <cerrno>
#include <cfloat>
#include <cwchar>

#include <wx/utils.h>

namespace common::components::wx {

namespace {

// A real number at least this large is taken as read, whatever the library reports besides.
constexpr double kSurelyValid = 1e-10;

bool isDigitKey(int code) {
    return code >= '0' && code <= '9';
}

bool isKeypadDigit(int code) {
    return code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9;
}

// Keys that move the caret or delete, and the navigation keys of a dialog.
bool passesUnchanged(int code) {
    switch (code) {
        case WXK_BACK:
        case WXK_DELETE:
        case WXK_SHIFT:
        case WXK_END:
        case WXK_HOME:
        case WXK_LEFT:
        case WXK_RIGHT:
        case WXK_NUMPAD_LEFT:
        case WXK_NUMPAD_RIGHT:
        case WXK_NUMPAD_END:
        case WXK_NUMPAD_BEGIN:
        case WXK_TAB:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_ESCAPE:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<double> readRealNumber(const wxString& text) {
    // The library only ever sets errno: clear it, or an earlier call's error counts here.
    errno = 0;
    const double value = std::wcstod(text.wc_str(), nullptr);
    if (value < kSurelyValid && errno != 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> readIntegerNumber(const wxString& text) {
    errno = 0;
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    if (value == 0 && errno != 0) {
        return std::nullopt;
    }
    return value;
}

wxIMPLEMENT_DYNAMIC_CLASS(CNumericTextCtrl, wxTextCtrl);

CNumericTextCtrl::CNumericTextCtrl() {
    init();
}

CNumericTextCtrl::CNumericTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& position, const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, position, size, style, validator, name) {
    init();
}

void CNumericTextCtrl::init() {
    m_minimum = -DBL_MAX;
    m_maximum = DBL_MAX;
    Bind(wxEVT_KEY_DOWN, &CNumericTextCtrl::onKeyDown, this);
}

void CNumericTextCtrl::setRange(double a, double b) {
    m_minimum = std::min(a, b);
    m_maximum = std::max(a, b);
}

double CNumericTextCtrl::getDouble() const {
    return readRealNumber(GetValue()).value_or(m_minimum);
}

void CNumericTextCtrl::setDouble(double value) {
    wxTextCtrl::SetValue(wxString::Format("%g", value));
}

wxString CNumericTextCtrl::normalise(const wxString& text) const {
    if (m_integerMode) {
        errno = 0;
        return wxString::Format("%ld", std::wcstol(text.wc_str(), nullptr, 10));
    }
    const std::optional<double> value = readRealNumber(text);
    return value ? wxString::Format("%g", *value) : wxString("0.0");
}

void CNumericTextCtrl::SetValue(const wxString& text) {
    wxTextCtrl::SetValue(normalise(text));
}

void CNumericTextCtrl::ChangeValue(const wxString& text) {
    wxTextCtrl::ChangeValue(normalise(text));
}

bool CNumericTextCtrl::acceptsText(const wxString& text) const {
    double value = 0.0;
    if (m_integerMode) {
        const std::optional<long> number = readIntegerNumber(text);
        if (!number) {
            return false;
        }
        value = static_cast<double>(*number);
    } else {
        const std::optional<double> number = readRealNumber(text);
        if (!number) {
            return false;
        }
        value = *number;
    }
    return value >= m_minimum && value <= m_maximum;
}

bool CNumericTextCtrl::accepts(wxUniChar typed) const {
    wxString text = GetValue();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    long at = GetInsertionPoint();
    if (from != to) {
        text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        at = from;
    }
    if (at < 0 || static_cast<std::size_t>(at) > text.length()) {
        text += typed;
    } else {
        text.insert(static_cast<std::size_t>(at), 1, typed);
    }
    return acceptsText(text);
}

ENumericKey CNumericTextCtrl::filterKey(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool shift = event.ShiftDown();
    if (event.ControlDown()) {
        return ENumericKey::kConsume;
    }
    if (passesUnchanged(code)) {
        return ENumericKey::kPass;
    }
    const auto tested = [this](wxUniChar typed) {
        return accepts(typed) ? ENumericKey::kPass : ENumericKey::kRefuse;
    };
    if (isDigitKey(code)) {
        return shift ? ENumericKey::kRefuse : tested(static_cast<char>(code));
    }
    if (isKeypadDigit(code)) {
        return tested(static_cast<char>('0' + code - WXK_NUMPAD0));
    }
    if ((code == '-' && !shift) || code == WXK_NUMPAD_SUBTRACT || code == WXK_SUBTRACT) {
        return m_minimum < 0 ? tested('-') : ENumericKey::kRefuse;
    }
    if (code == '.') {
        return shift || m_integerMode ? ENumericKey::kRefuse : tested('.');
    }
    if (code == ',' || code == WXK_NUMPAD_DECIMAL || code == WXK_DECIMAL) {
        if (m_integerMode) {
            return ENumericKey::kRefuse;
        }
        // A comma stands for the decimal point: the point is written at once.
        WriteText(".");
        return accepts('.') ? ENumericKey::kConsume : ENumericKey::kRefuse;
    }
    return ENumericKey::kRefuse;
}

void CNumericTextCtrl::ringBell() {
    wxBell();
}

void CNumericTextCtrl::onKeyDown(wxKeyEvent& event) {
    switch (filterKey(event)) {
        case ENumericKey::kPass:
            event.Skip();
            break;
        case ENumericKey::kConsume:
            break;
        case ENumericKey::kRefuse:
            if (m_bell) {
                ringBell();
            }
            break;
    }
}

}  // namespace common::components::wx
