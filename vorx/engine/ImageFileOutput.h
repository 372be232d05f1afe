#pragma once
// An image file that appears under its name only when it is complete.

#include <cstdint>
#include <string>

namespace vorx::engine {

// A file written under a temporary name in its target folder and renamed to the target name
// by commit, through the framework's file replacer (the file a link names is replaced, its
// permissions kept, the data synced before the rename). Anything else - a stop, a failure,
// destruction without commit - removes the temporary file and leaves an older file of the
// target name as it was. One thread at a time; failures answer false with errno-style text in
// error().
class CImageFileOutput {
public:
    CImageFileOutput() = default;
    CImageFileOutput(const CImageFileOutput&) = delete;
    CImageFileOutput& operator=(const CImageFileOutput&) = delete;
    ~CImageFileOutput() { discard(); }

    // Creates the temporary file beside target (a new, exclusive name).
    bool open(const std::string& target);
    // Appends size bytes.
    bool write(const void* data, size_t size);
    // Writes size bytes at offset without moving the append position (sparse beyond the end).
    bool writeAt(const void* data, size_t size, int64_t offset);
    // Makes the file size bytes long (new bytes read as zero).
    bool resize(int64_t size);
    // Closes the file and renames it to the target name.
    bool commit();
    // Closes and removes the temporary file; nothing when there is none.
    void discard();

    int descriptor() const { return fd_; }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    int64_t written() const { return appended_; }
    const std::string& error() const { return error_; }

private:
    // Written data is handed to the disk in stretches of this size.
    static constexpr int64_t kWriteBackStretch = 8 << 20;

    bool fail(const char* what);
    // Starts the disk's writing of what lies between the last start and end, once that is a
    // stretch long.
    void startWriteBack(int64_t end);

    std::string target_;
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    int64_t appended_ = 0;
    int64_t writeBackFrom_ = 0;
};

}  // namespace vorx::engine
