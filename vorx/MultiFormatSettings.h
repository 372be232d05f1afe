#pragma once
// The conversion settings of an MP3 or WMA disc as the converting read streams, the converting
// populator, the conversion page and the add dialog see them: the output format, its sample
// rate, channels and bit rate, the normalisation, the files the conversion could not handle and
// the progress of a running conversion. Plain abstract classes (not counted engine objects): the
// one settings object belongs to the application, which outlives every user.

#include <cstdint>
#include <string>
#include <vector>

namespace vorx {

// Progress of a long operation, fraction 0..1; answers true when the user cancelled.
class IProgressHandler {
public:
    virtual ~IProgressHandler() = default;
    virtual bool OnProgress(double fraction) = 0;
};

// What the add dialog of a converting compilation shows and accepts.
class IAddDialogExtensionFilter {
public:
    virtual ~IAddDialogExtensionFilter() = default;
    // The dialog's filter ("MP3 Files(*.MP3)|*.MP3||").
    virtual std::u16string GetFilterText() = 0;
    // The accepted extensions, "|"-separated (".MP3||").
    virtual std::u16string GetExtensionFilter() = 0;
    virtual std::u16string GetDialogTitle() = 0;
    // With %MEDIUMTYPE% left for the dialog to expand.
    virtual std::u16string GetDialogDescription() = 0;
};

// Output file types.
enum MultiFormatFileType : int32_t {
    kMultiFormatMp3 = 0,
    kMultiFormatWma = 1,
};

// Conversion modes: 1 while files are only added (converters only estimate or reuse), 2 while
// the conversion page converts.
enum MultiFormatConversionMode : int32_t {
    kConversionModeAdding = 1,
    kConversionModeConverting = 2,
};

class IMultiFormatSettings : public virtual IAddDialogExtensionFilter {
public:
    virtual int32_t GetFormatCount() = 0;
    virtual bool IsFormatAvailable(int32_t format) = 0;
    // Setters answer whether the value differed (and then set the changed flag).
    virtual bool SetFileType(int32_t format) = 0;
    virtual int32_t GetFileType() = 0;
    virtual bool SetSampleRate(int32_t rate) = 0;
    // Hz; for MP3 the rate of the codec format that fits the stored bit rate (0 for none).
    virtual int32_t GetSampleRate() = 0;
    virtual bool SetChannels(int32_t channels) = 0;
    virtual int32_t GetChannels() = 0;
    virtual bool SetBitrate(int32_t bitsPerSecond) = 0;
    // Bits per second; for MP3 the fitting codec format's (0 for none).
    virtual int32_t GetBitrate() = 0;
    virtual bool IsConversionEnabled() = 0;
    // Whether a file of that name goes through a converter.
    virtual bool NeedsConversion(const std::u16string& path) = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
    // Appends the offered bit rates, ascending, without duplicates.
    virtual void GetBitrates(std::vector<int32_t>& rates) = 0;
    // Appends the offered sample rates; answers how many.
    virtual int32_t GetSampleRates(std::vector<int32_t>& rates) = 0;
    virtual std::u16string GetFormatName(int32_t format) = 0;
    virtual std::u16string GetSampleRateText(int32_t rate) = 0;
    virtual std::u16string GetChannelsText(int32_t channels) = 0;
    virtual std::u16string GetBitrateText(int32_t bitsPerSecond) = 0;
    // ".mp3", ".wma", empty for any other format.
    virtual std::u16string GetExtension(int32_t format) = 0;
    virtual bool CheckMP3Codecs() = 0;
    virtual int32_t GetConversionMode() = 0;
    virtual int32_t SetConversionMode(int32_t mode) = 0;
    // The changed flag; the call clears it.
    virtual bool TakeChanged() = 0;
    virtual void AddProblemFile(const std::u16string& path, int32_t code) = 0;
    virtual int32_t GetProblemFileCount() = 0;
    // Empty when index is out of range.
    virtual std::u16string GetProblemFile(int32_t index) = 0;
    virtual void ClearProblemFiles() = 0;
};

// The normalisation and the progress of the conversion; the settings object forwards its own
// OnProgress to the handler set here (false without one).
class IMultiFormatSettingsEx : public virtual IProgressHandler {
public:
    // Stores the level in dB; answers whether it moved by more than 0.01 dB.
    virtual bool SetNormalizeValue(double dB) = 0;
    virtual double GetNormalizeValue() = 0;
    // 0 disabled, 1 automatic (the level becomes 89.0 dB), other values manual.
    virtual int32_t SetNormalizeMode(int32_t mode) = 0;
    virtual int32_t GetNormalizeMode() = 0;
    virtual void SetProgressHandler(IProgressHandler* handler) = 0;
};

}  // namespace vorx
