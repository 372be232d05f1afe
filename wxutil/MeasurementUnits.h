#pragma once

#include <wx/string.h>

class wxTextCtrl;
class wxStaticText;

namespace wxutil {

// Lengths as the editors' dialogs show them: the documents measure in millimetres, dialogs
// show centimetres for a metric locale, inches for the U.S. system and millimetres when the
// locale tells none (see vanto/win32/LocaleMeasurement.h). Numbers shown use the C library's
// decimal separator. GUI thread for the control operations, any thread for the rest.

enum MeasurementSystem { MeasurementUnknown = 0, MeasurementMetric = 1, MeasurementUS = 2 };

MeasurementSystem getMeasurementSystem();
// The display unit's name: "cm", "mm", "inches" (the short form: the inch mark).
wxString getUnitName(bool longForm);
// "%<width>.<precision>f" with the locale's separator; width 0: "%f", the precision ignored.
wxString formatFixed(double value, int width, int precision);
// The length in the display unit: centimetres with one decimal fewer (when positive), inches
// with one more, millimetres as given; with the unit, a blank and the short unit name follow.
wxString formatLength(double millimetres, int width, int precision, bool withUnit);
// The control's text as a number between the bounds (a bound of -1 or less is none); 0 when
// it is no number.
double readControlValue(const wxTextCtrl& control, double lowerBound, double upperBound);
// As readControlValue, the bounds in the display unit, the result in millimetres.
double readControlLength(const wxTextCtrl& control, double lowerBound, double upperBound);
// The length in the display unit (two decimals, inches three) and the unit's long name.
void showLength(double millimetres, wxTextCtrl& control, wxStaticText& unitLabel);
// The value with two decimals and "Pixels".
void showPixels(double value, wxTextCtrl& control, wxStaticText& unitLabel);
void showNumber(double value, wxTextCtrl& control, int width, int precision);

constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
inline double inchToMm(double inches) {
    return inches * kMillimetresPerInch;
}
inline double mmToInch(double millimetres) {
    return millimetres * kInchesPerMillimetre;
}

}  // namespace wxutil
