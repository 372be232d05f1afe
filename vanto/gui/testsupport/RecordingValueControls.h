#pragma once

#include <cstdint>
#include <string>

#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/DateTimePickerInterfaces.h"
#include "vanto/gui/ImageDisplayInterfaces.h"
#include "vanto/gui/ProgressBarInterfaces.h"
#include "vanto/gui/SliderBarInterfaces.h"
#include "vanto/gui/testsupport/RecordingControls.h"

// Recording peers of the value and image controls: each logs the calls its control makes,
// keeps what it was told (and what it read from its owner when it was made) the way the
// native control holds it, and acts as the user by calling its owner as the wx peers do.
namespace vanto::gui::test {

class CRecordingProgressBarPeer : public CRecordingCoreWindow, public virtual ICoreProgressBar {
public:
    CRecordingProgressBarPeer(IProgressBar* owner, const P<CCallLog>& log);

    void setBarHeightFactor(double factor) override;
    void setPos(double position) override;
    void setMaxPos(double maximum) override;

    double factor;
    double position;
    double maximum;
};

class CRecordingSliderBarPeer : public CRecordingCoreWindow, public virtual ICoreSliderBar {
public:
    CRecordingSliderBarPeer(ISliderBar* owner, const P<CCallLog>& log);

    void setOrientation(std::int32_t orientation) override;
    void setBarHeightFactor(double factor) override;
    void setPos(double position) override;
    double getPos() override { return position; }
    void setMaxPos(double maximum) override;
    void setStepSize(double step) override;
    void setTickMarkDelta(double delta) override;

    // The user moves the thumb to the value: the owner's setPos, then its callbacks (last
    // added first).
    void moveThumb(double value);

    ISliderBar* slider;
    std::int32_t orientation;
    double factor;
    double position;
    double maximum;
    double stepSize;
    double tickMarkDelta;
};

class CRecordingDateTimePickerPeer : public CRecordingCoreWindow,
                                     public virtual ICoreDateTimePicker {
public:
    CRecordingDateTimePickerPeer(IDateTimePicker* owner, bool selectDate, const P<CCallLog>& log);

    // Keeps only the fields of the picker's mode, as the native picker shows them.
    void setDateTime(const SDateTimeValue& value) override;
    SDateTimeValue getDateTime() override { return value; }
    void setFormat(const String& format) override;
    void addDateTimeChangeListenerFrail(IDateTimePickerDateTimeChangeListener* l) override;
    void addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* l) override;
    void removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* l) override;

    // The user picks a value: the peer's listeners (last first), then the picker's callbacks
    // (last first), each with the fields of the mode.
    void pick(const SDateTimeValue& picked);

    IDateTimePicker* picker;
    bool selectDate;
    SDateTimeValue value{};
    std::string format;
    TFrailArray<IDateTimePickerDateTimeChangeListener> listeners;
};

class CRecordingImageDisplayPeer : public CRecordingCoreWindow, public virtual ICoreImageDisplay {
public:
    CRecordingImageDisplayPeer(IImageDisplay* owner, const P<CCallLog>& log);

    void setScaleToFit(bool scale) override;
    void setResizable(bool resizable) override;
    void setImage(IImage* image) override;
    P<IImage> getImage() override { return image; }

    P<IImage> image;
    bool scaleToFit;
    bool resizable;
};

class CRecordingImageButtonPeer : public CRecordingButtonPeer, public virtual ICoreImageButton {
public:
    CRecordingImageButtonPeer(IImageButton* owner, const P<CCallLog>& log);

    void setImage(IImage* image) override;

    P<IImage> image;
};

// The fields of a value in the picker's mode: the date or the time of day, the rest 0.
SDateTimeValue fieldsOfMode(const SDateTimeValue& value, bool selectDate);

// Registers the factories of these recording peers in the window system.
void registerRecordingValueControls(CRecordingWindowSystem& system);

}  // namespace vanto::gui::test
