/*
 * Writes the diagnostic blocks in two steps: the log functions read facts from the system object
 * into plain structs, and the line builders turn those into text without touching the system.
 * CLines gathers the lines of one block, and write then sends them in order to the log manager,
 * choosing the level line by line. Where the system answers with a null object, the facts keep
 * their empty or zero defaults and the block is still written.
 */
#include "wxutil/LogHeaders.h"

#include <string>
#include <string_view>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/DisplayInformation.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/System.h"
#include "vanto/core/Version.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Log.h"

namespace wxutil {
namespace {

constexpr std::uint64_t kMegabyte = 1048576;

// Collects one block. The constructor adds the title, so a block without any values still has its
// three heading lines.
class CLines {
public:
    // The dash line, the title and the dash line.
    explicit CLines(const char* title) {
        // One dash for each byte of the title: "Display info" gets 12. The rule matches the
        // title's width as long as titles are plain ASCII.
        const vanto::String dashes =
            vanto::String::fromUTF8Bytes(std::string(std::string_view(title).size(), '-'));
        add(dashes);
        add(vanto::String(title));
        add(dashes);
    }

    void add(const vanto::String& text, bool warning = false) {
        m_lines.push_back({warning, text});
    }

    // The format with each "%s" and "%d" filled in turn by the values.
    template <class... Values>
    void format(const char* format, const Values&... values) {
        // The fold over the comma operator calls put from left to right, so values meet the
        // placeholders in the order given: "display.%d.dimension     = '%dx%d'" with 0, 1920 and
        // 1080 ends in '1920x1080'. The number and order of the values must therefore match the
        // format.
        vanto::CStringFormat text{vanto::String(format)};
        (put(text, values), ...);
        add(text.toString());
    }

    // A value line, or the warning "<name> = MISSING!" when the value is empty.
    void valueOrMissing(const char* name, const vanto::String& value) {
        // Null and empty are treated alike, since a fact that was never read and one that the
        // system left blank are both worth a warning.
        if (value.isNull() || value.isEmpty()) {
            add(vanto::String(name) + vanto::String(u"= MISSING!"), true);
        } else {
            // The name becomes part of the format, so it must not contain a percent sign.
            format((std::string(name) + "= '%s'").c_str(), value);
        }
    }

    // Moves the lines out, so it has to be the last call on the object.
    std::vector<SLogHeaderLine> take() { return std::move(m_lines); }

private:
    // The value's type selects the overload. A std::uint64_t fits both integer overloads equally
    // well and would not compile, so such amounts are converted first, as megabytes does.
    static void put(vanto::CStringFormat& text, const vanto::String& value) {
        text.doString(value);
    }
    static void put(vanto::CStringFormat& text, std::int64_t value) { text.doInt(value, true); }
    static void put(vanto::CStringFormat& text, std::int32_t value) { text.doInt(value, true); }

    std::vector<SLogHeaderLine> m_lines;
};

void write(const vanto::String& component, const std::vector<SLogHeaderLine>& lines) {
    const vanto::P<vanto::ILogManager>& log = vanto::getLogManager();
    for (const SLogHeaderLine& line : lines) {
        if (line.warning) {
            log->warning(component, line.text);
        } else {
            log->info(component, line.text);
        }
    }
}

// A null URI reads as empty text, which spares the callers a check and shows up in the log as ''.
vanto::String textOf(const vanto::P<vanto::IURI>& uri) {
    return uri ? uri->toString() : vanto::String(u"");
}

// Megabytes printed as a 32-bit integer.
std::int32_t megabytes(std::uint64_t bytes) {
    // The division drops the remainder: 1572864 bytes give 1. The result fits 32 bits for amounts
    // below 2^51 bytes; a 128 TB address space gives 134217728.
    return static_cast<std::int32_t>(bytes / kMegabyte);
}

}  // namespace

std::vector<SLogHeaderLine> executableInfoLines(const SExecutableFacts& facts) {
    CLines lines("Main executable info");
    // Names are padded to 27 characters, so the equals signs of the plain and the checked lines
    // stand in one column. The name and the working folder are written even when empty; the other
    // three values turn into warnings.
    lines.format("executable.name            = '%s'", facts.name);
    lines.valueOrMissing("executable.product.name    ", facts.productName);
    lines.valueOrMissing("executable.product.version ", facts.productVersion);
    lines.format("executable.working-folder  = '%s'", facts.workingFolder);
    // Without the flag the version counts as missing, whatever text fileVersion holds.
    lines.valueOrMissing("executable.version         ",
                         facts.hasFileVersion ? facts.fileVersion : vanto::String(u""));
    return lines.take();
}

std::vector<SLogHeaderLine> displayInfoLines(const std::vector<SDisplayFacts>& displays) {
    CLines lines("Display info");
    // Numbers the displays from 0 in list order, so the lines of one display share a prefix such
    // as "display.0.".
    std::int32_t n = 0;
    for (const SDisplayFacts& display : displays) {
        lines.format("display.%d.name          = '%s'", n, display.name);
        lines.format("display.%d.dimension     = '%dx%d'", n, display.width, display.height);
        lines.format("display.%d.position      = '%dx%d'", n, display.x, display.y);
        lines.format("display.%d.bit-per-pixel = '%d bpp'", n, display.bitsPerPixel);
        lines.format("display.%d.dots-per-inch = '%d dpi'", n, display.dotsPerInch);
        ++n;
    }
    return lines.take();
}

std::vector<SLogHeaderLine> systemInfoLines(const vanto::String& osDescription,
                                            const vanto::MemoryStatus& memory) {
    CLines lines("System info");
    lines.format("os.description = '%s'", osDescription);
    lines.format("memory.physical.available = '%d MB'", megabytes(memory.availablePhysical));
    lines.format("memory.physical.total     = '%d MB'", megabytes(memory.totalPhysical));
    lines.format("memory.virtual.available  = '%d MB'", megabytes(memory.availableVirtual));
    lines.format("memory.virtual.total      = '%d MB'", megabytes(memory.totalVirtual));
    return lines.take();
}

std::vector<SLogHeaderLine> processorInfoLines(const SProcessorFacts& facts) {
    CLines lines("Processor info");
    lines.format("cpu.brand-string       = '%s'", facts.brand);
    lines.format("cpu.string             = '%s'", facts.vendor);
    lines.format("cpu.stepping-id        = '%d'", facts.stepping);
    lines.format("cpu.family             = '%d'", facts.family);
    lines.format("cpu.model              = '%d'", facts.model);
    lines.format("cpu.logical-processors = '%d'", facts.logicalProcessors);
    return lines.take();
}

void logExecutableInfo(const vanto::String& component) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    const vanto::P<vanto::IURI> program = system->getApplicationUri();
    SExecutableFacts facts;
    facts.name = textOf(program);
    facts.workingFolder = textOf(system->getCurrentFolder());
    // The URI is dereferenced for the call, so a null one must skip it. The information then stays
    // null and the product and version lines become warnings.
    const vanto::P<vanto::IFileInformation> information =
        program ? system->getFileInformation(*program) : vanto::P<vanto::IFileInformation>();
    if (information) {
        facts.productName = information->getProductName();
        facts.productVersion = information->getProductVersion();
        facts.hasFileVersion = information->hasFileVersion();
        // The flag and the version object are read separately: a set flag with a null version
        // leaves the text empty, which also ends in the warning.
        if (const vanto::P<vanto::CVersion> version = information->getFileVersion()) {
            facts.fileVersion = version->toString();
        }
    }
    write(component, executableInfoLines(facts));
}

void logDisplayInfo(const vanto::String& component) {
    std::vector<SDisplayFacts> displays;
    const vanto::P<vanto::IArray> devices = vanto::getSystem()->getDisplayDevices();
    // The null check is part of the loop condition, so without a device array only the heading is
    // logged.
    for (std::int32_t i = 0; devices && i < devices->getCount(); ++i) {
        const auto* device = vanto::interfaceCast<vanto::IDisplayInformation>(devices->get(i));
        if (device == nullptr) {
            // Skipped devices take no number: if the second of three is skipped, the third is
            // logged as display.1.
            continue;
        }
        SDisplayFacts display;
        display.name = device->getDescription();
        // A display without a current setting is still listed by name, with zeros for size,
        // position, depth and DPI.
        if (const vanto::P<vanto::IDisplaySetting> setting = device->getCurrentSetting()) {
            setting->getSize(display.width, display.height);
            setting->getPosition(display.x, display.y);
            display.bitsPerPixel = setting->getBitsPerPixel();
            display.dotsPerInch = setting->getLogPixels();
        }
        displays.push_back(display);
    }
    write(component, displayInfoLines(displays));
}

void logSystemInfo(const vanto::String& component) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    vanto::MemoryStatus memory;
    system->getMemoryStatus(memory);
    const vanto::P<vanto::COSVersionInfo> os = system->getOSVersion();
    // A missing version object empties only the description; the memory lines are written all the
    // same.
    write(component, systemInfoLines(os ? os->getDisplayText() : vanto::String(u""), memory));
}

void logProcessorInfo(const vanto::String& component) {
    const vanto::P<vanto::IProcessorInformation> processor =
        vanto::getSystem()->createProcessorInformation();
    SProcessorFacts facts;
    // Without processor information the block shows empty strings and zeros instead of being left
    // out.
    if (processor) {
        facts.brand = processor->getBrandName();
        facts.vendor = processor->getVendor();
        facts.stepping = processor->getStepping();
        facts.family = processor->getFamily();
        facts.model = processor->getModel();
        facts.logicalProcessors = processor->getProcessorCount();
    }
    write(component, processorInfoLines(facts));
}

}  // namespace wxutil
