#include <map>
#include <optional>

#include "vanto/core/Cast.h"
#include "vanto/gui/DateTimePicker.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/ImageButton.h"
#include "vanto/gui/ImageDisplay.h"
#include "vanto/gui/ProgressBar.h"
#include "vanto/gui/SliderBar.h"

namespace vanto::gui {

namespace {

// The lower-case word of an attribute; empty when absent.
std::string wordOf(const CGUIElement& element, const char* name) {
    const String value = element.getAttribute(name);
    return value.isNull() ? std::string() : lowerAscii(value.toStdString());
}

P<IWindow> makeProgressBar(const CGUIElement& element) {
    return newObject<CProgressBar>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

// An attribute that does not start with a number is ignored.
void setUpProgressBar(IWindow& window, const CGUIElement& element) {
    if (const std::optional<double> factor = element.getDouble("barheightfactor")) {
        strictCast<IProgressBar>(&window)->setBarHeightFactor(*factor);
    }
}

P<IWindow> makeSliderBar(const CGUIElement& element) {
    return newObject<CSliderBar>(element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

void setUpSliderBar(IWindow& window, const CGUIElement& element) {
    ISliderBar& slider = *strictCast<ISliderBar>(&window);
    if (const auto factor = element.getDouble("barheightfactor")) {
        slider.setBarHeightFactor(*factor);
    }
    if (const auto step = element.getDouble("stepsize")) {
        slider.setStepSize(*step);
    }
    if (const auto maximum = element.getDouble("maxpos")) {
        slider.setMaxPos(*maximum);
    }
    if (const auto delta = element.getDouble("tickmarkdelta")) {
        slider.setTickMarkDelta(*delta);
    }
    const std::string orient = wordOf(element, "orient");
    if (orient == "horz") {
        slider.setOrientation(kSliderHorizontal);
    } else if (orient == "vert") {
        slider.setOrientation(kSliderVertical);
    }
}

// "selecttime" picks times; any other word, or none, dates.
P<IWindow> makeDateTimePicker(const CGUIElement& element) {
    const bool selectDate = wordOf(element, "mode") != "selecttime";
    return newObject<CDateTimePicker>(element.getProperties(), element.hasNoProperties(), 0,
                                      nullptr, selectDate);
}

P<IWindow> makeImageDisplay(const CGUIElement& element) {
    const P<IImage> image = element.loadImage("image");
    return newObject<CImageDisplay>(image.get(), nullptr, nullptr, nullptr, element.getProperties(),
                                    element.hasNoProperties(), 0, nullptr);
}

P<IWindow> makeImageButton(const CGUIElement& element) {
    const P<IImage> image = element.loadImage("image");
    return newObject<CImageButton>(String(), image.get(), nullptr, nullptr, nullptr,
                                   element.getProperties(), element.hasNoProperties(), 0, nullptr);
}

}  // namespace

void addValueControlRows(std::map<std::string, SGUIComponent>& rows) {
    rows["progressbar"] = SGUIComponent{&makeProgressBar, &setUpProgressBar};
    rows["sliderbar"] = SGUIComponent{&makeSliderBar, &setUpSliderBar};
    rows["datetimepicker"] = SGUIComponent{&makeDateTimePicker, nullptr};
    rows["imagedisplay"] = SGUIComponent{&makeImageDisplay, nullptr};
    rows["imagebutton"] = SGUIComponent{&makeImageButton, nullptr};
}

}  // namespace vanto::gui
