#pragma once
// The buffered file at the root of the drive class chain: every drive object is also a file
// object, and the writer reads its source files and writes audio tracks through it.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A file read and written through one buffer of a fixed size.
//
// Reads fill the buffer a whole buffer at a time; past the end of the file they answer zeros
// and still succeed. Writes collect in the buffer; a full buffer goes to the file at once, the
// rest when the file is closed, rewound, moved or sought, so the file ends exactly where the
// data ends. Every operation answers false, -1, 0 or null on failure and keeps the system's
// error number for getLastErrorText (per thread); nothing throws. Every failed write of a
// buffer makes the write that caused it fail, and close always closes, reporting a failed
// final write. One thread at a time.
class DC_File {
public:
    enum OpenMode {
        openRead,    // an existing file, read only
        openCreate,  // a new or emptied file, read and write
        openUpdate,  // an existing file (created when missing), read and write, kept as it is
    };
    static constexpr size_t kDefaultBufferSize = 65536;
    // readBlock's buffer: lengths up to 0xFFFF.
    static constexpr int32_t kBlockBufferSize = 0xFFFF;

    DC_File() = default;
    virtual ~DC_File();
    DC_File(const DC_File&) = delete;
    DC_File& operator=(const DC_File&) = delete;

    // Opens the file with a buffer of bufferSize bytes (at least 1); closes a file open before.
    bool open(const std::string& path, OpenMode mode, size_t bufferSize = kDefaultBufferSize);

    // The system's text for the calling thread's last error of a file operation.
    virtual std::string getLastErrorText();
    // Writes a dirty buffer and closes; false when that write failed (the file is closed all
    // the same, its data may be short).
    virtual bool close();
    virtual bool rewind();
    virtual bool seekToEnd();
    // origin 0 start, 1 current position, 2 end.
    virtual bool seek(int64_t offset, int origin);
    virtual int64_t tell();
    virtual bool write(const void* data, int32_t length);
    virtual bool read(void* destination, int32_t length);
    virtual bool isOpen() const;
    // Closes without writing the buffer and deletes the file; true when it was deleted.
    virtual bool closeAndDelete();
    virtual const std::string& fileName() const;
    virtual uint32_t fileSize();
    // Free bytes of the file system holding the file (its folder), at most 0xFFFFFFFF.
    virtual uint32_t freeDiskSpace();
    // A file has no commands to post: SetNoWait does nothing, PollCommand answers 0 (done).
    virtual void SetNoWait();
    virtual int PollCommand();
    // Reads length bytes (at most kBlockBufferSize) into a buffer the file keeps; null on
    // failure.
    virtual uint8_t* readBlock(int32_t length);

    // Parts of the name: folder (with its final "/"), base name and extension (with its dot).
    const std::string& folder() const { return folder_; }
    const std::string& baseName() const { return baseName_; }
    const std::string& extension() const { return extension_; }

protected:
    // Puts bytes into the file at the offset; every buffer write goes through here.
    virtual bool writeAt(int64_t offset, const uint8_t* data, size_t length);

private:
    // Writes the used part of a dirty buffer where it belongs.
    bool flush();
    // Reads one whole buffer at the offset; the bytes read become the valid count, the
    // position stays.
    bool fillBuffer(int64_t offset);
    void forget();

    std::fstream file_;
    std::string path_, folder_, baseName_, extension_;
    std::unique_ptr<uint8_t[]> blockBuffer_;
    std::vector<uint8_t> buffer_;
    // File offset of the buffer's first byte, next byte to read or write, bytes read from the
    // file into the buffer.
    int64_t bufferStart_ = 0;
    size_t position_ = 0;
    size_t valid_ = 0;
    bool dirty_ = false;
    // The buffer holds the file's bytes at bufferStart_ (read, or sought to).
    bool loaded_ = false;
};

// Keeps the error number of a failed file operation for the calling thread.
void setFileError(int error);
int lastFileError();
