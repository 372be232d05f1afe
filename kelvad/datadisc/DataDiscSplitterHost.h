#pragma once
// What the disc splitters ask of the application: the capacity of a disc type, the disc-type
// filter of the active project, the current project type's integer settings, the wait window
// shown while a compilation is analysed, the run report, the message pump of long copies and
// the program's temporary files. CDataDiscSplitterAppHost answers from the application object;
// tests give their own (small capacities, a settings map, a folder of their own). GUI thread.

#include <cstdint>
#include <memory>
#include <string>

class CPleaseWait;
class IDiscTypeFilter;

class IDataDiscSplitterHost {
public:
    virtual ~IDataDiscSplitterHost() = default;

    // Bytes a disc of the engine disc type takes, at most hintBytes when hintBytes > 0; 0 or
    // less when the type cannot be written.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                                std::int64_t hintBytes) const = 0;
    // The disc-type filter of the active project manager; none when it has none.
    virtual const IDiscTypeFilter* GetDiscTypeFilter() const = 0;
    // Integer settings of the current project type's section "<type name>\<section>".
    virtual std::int32_t GetProjectProfileInt(const std::u16string& section,
                                              const std::u16string& name,
                                              std::int32_t defaultValue) const = 0;
    virtual void WriteProjectProfileInt(const std::u16string& section, const std::u16string& name,
                                        std::int32_t value) = 0;
    // A shown wait window with the text, closed when the pointer goes; none when the host
    // shows none (no GUI running).
    virtual std::unique_ptr<CPleaseWait> ShowWaitWindow(const std::u16string& text) = 0;
    // Adds an error line to the run's report.
    virtual void ReportError(const std::u16string& text) = 0;
    // Lets the windows repaint and take their input during a long step.
    virtual void PumpMessages() = 0;
    // The path of the program's temporary file of the key (a new name in the program's private
    // temporary folder for a new key; the file is not made) and its deletion. A file handed out
    // is recorded so that a run that does not end normally leaves nothing behind.
    virtual std::u16string NewTemporaryFile(const std::u16string& key) = 0;
    virtual void DeleteTemporaryFile(const std::u16string& key) = 0;
};
