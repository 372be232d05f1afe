#pragma once
// The memory map of the own process (/proc/self/maps) as a fatal-signal handler reads it: into
// storage fixed in advance, with open, read and close only.

#include <cstddef>
#include <cstdint>

// One mapping: its range, whether it can be read, and the file it maps (empty for anonymous
// memory; pseudo names such as "[stack]" as the kernel writes them).
struct SMapRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool readable = false;
    bool executable = false;
    const char* path = "";
};

// A loaded module: the file of mappings that run code, its lowest and highest address.
struct SCrashModule {
    const char* name = "";  // the file name without its folder
    const char* path = "";
    std::uint64_t base = 0;
    std::uint64_t end = 0;
};

// The map table. Load and Parse replace what it held; ranges and modules beyond the fixed
// capacity are left out. Every operation is safe in a signal handler; the object is meant to
// be static (its tables are large) and used by one thread at a time.
class CProcessMaps {
public:
    static constexpr std::size_t kMaxRanges = 8192;
    static constexpr std::size_t kMaxModules = 1024;
    static constexpr std::size_t kPathBytes = 512 * 1024;
    static constexpr std::size_t kLineBytes = 4352;

    // Reads /proc/self/maps; false when it cannot be opened.
    bool Load();
    // Takes the map from an open descriptor (read to its end, not closed).
    void LoadFrom(int fd);
    // Takes the map from text in the kernel's format.
    void Parse(const char* text, std::size_t length);

    std::size_t RangeCount() const { return m_rangeCount; }
    const SMapRange& Range(std::size_t index) const { return m_ranges[index]; }
    std::size_t ModuleCount() const { return m_moduleCount; }
    const SCrashModule& Module(std::size_t index) const { return m_modules[index]; }
    // The module whose range holds the address; null when none does.
    const SCrashModule* FindModule(std::uint64_t address) const;
    // Whether every byte of [address, address + length) lies in readable mappings.
    bool IsReadable(std::uint64_t address, std::size_t length) const;
    // The end of the run of readable mappings, without gaps, that holds the address; the
    // address itself when it cannot be read.
    std::uint64_t ReadableUntil(std::uint64_t address) const;
    // The first readable address at or above the address; 0 when there is none.
    std::uint64_t NextReadable(std::uint64_t address) const;

private:
    void clear();
    void addLine(const char* line, std::size_t length);
    void collectModules();

    SMapRange m_ranges[kMaxRanges];
    std::size_t m_rangeCount = 0;
    SCrashModule m_modules[kMaxModules];
    std::size_t m_moduleCount = 0;
    char m_paths[kPathBytes];
    std::size_t m_pathUsed = 0;
    char m_line[kLineBytes];
    std::size_t m_lineUsed = 0;
};
