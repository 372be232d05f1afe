/*
 * Gives byte-wise access to a file through one window of the file held in memory. The window
 * starts at bufferStart_, the next byte is at position_ inside it, and their sum is what tell
 * answers. Reads load the window on demand, writes change it and mark it dirty, and every move
 * away from it must flush first and only then call forget, which drops the contents. Errors travel
 * beside the results: a failing step stores an error number for its thread and answers with a
 * failure value.
 */
#include "legacy/scsi/DC_File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

thread_local int lastError = 0;

// The error the library left, or a plain I/O error when it left none.
void keepError() {
    // Streams do not promise to set errno, so callers zero it before the operation; otherwise an
    // old number from unrelated code would be reported here.
    setFileError(errno != 0 ? errno : EIO);
}

}  // namespace

void setFileError(int error) {
    lastError = error;
}

int lastFileError() {
    return lastError;
}

DC_File::~DC_File() {
    // The derived part of the object is already gone here, so close and the writeAt below it are
    // this class's own. A derived class that overrides writeAt has to close in its own destructor
    // for its override to see the last buffer.
    close();
}

bool DC_File::open(const std::string& path, OpenMode mode, size_t bufferSize) {
    close();
    if (bufferSize == 0 || path.empty()) {
        setFileError(EINVAL);
        return false;
    }
    std::ios::openmode flags = std::ios::binary | std::ios::in;
    if (mode == openCreate) {
        flags |= std::ios::out | std::ios::trunc;
    } else if (mode == openUpdate) {
        flags |= std::ios::out;
        // Opening for input and output without trunc fails on a missing file, so an empty one is
        // made first; the temporary stream closes at the end of this block, before the real open.
        if (!std::filesystem::exists(path)) {
            std::ofstream create(path, std::ios::binary);
        }
    }
    errno = 0;
    file_.open(path, flags);
    if (!file_.is_open()) {
        keepError();
        return false;
    }
    const std::filesystem::path p(path);
    path_ = path;
    // For "a/b/song.wav" the parts are "a/b/", "song" and ".wav"; a bare name leaves the folder
    // empty.
    folder_ = p.has_parent_path() ? p.parent_path().string() + "/" : std::string();
    baseName_ = p.stem().string();
    extension_ = p.extension().string();
    buffer_.assign(bufferSize, 0);
    forget();
    bufferStart_ = 0;
    return true;
}

std::string DC_File::getLastErrorText() {
    char text[512] = {};
    return ::strerror_r(lastFileError(), text, sizeof text);
}

// Drops the window's contents but leaves bufferStart_ alone, so callers set the new start
// themselves. Unwritten bytes are lost unless flush ran before.
void DC_File::forget() {
    position_ = 0;
    valid_ = 0;
    dirty_ = false;
    loaded_ = false;
    std::fill(buffer_.begin(), buffer_.end(), 0);
}

bool DC_File::writeAt(int64_t offset, const uint8_t* data, size_t length) {
    // A stream left in a failed or end-of-file state would refuse the seek and the write.
    file_.clear();
    errno = 0;
    file_.seekp(offset);
    file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    file_.flush();
    if (!file_) {
        keepError();
        file_.clear();
        return false;
    }
    return true;
}

bool DC_File::fillBuffer(int64_t offset) {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    file_.clear();
    errno = 0;
    file_.seekg(offset);
    file_.read(reinterpret_cast<char*>(buffer_.data()),
               static_cast<std::streamsize>(buffer_.size()));
    const std::streamsize got = file_.gcount();
    // A short read at the end of the file sets both eof and fail and is normal here; only a bad
    // stream, or fail without eof, counts as an error.
    if (file_.bad() || (file_.fail() && !file_.eof())) {
        keepError();
        file_.clear();
        return false;
    }
    file_.clear();
    bufferStart_ = offset;
    valid_ = static_cast<size_t>(got);
    loaded_ = true;
    return true;
}

bool DC_File::flush() {
    if (!dirty_) {
        return true;
    }
    // The larger of the two counts keeps bytes on both sides. If 100 bytes were loaded and 5 are
    // written at position 200, 205 bytes go out, including the zeros in the gap.
    const size_t used = std::max(position_, valid_);
    // Cleared before the write, so a buffer that fails is reported once and not tried again by a
    // later flush or close.
    dirty_ = false;
    return writeAt(bufferStart_, buffer_.data(), used);
}

bool DC_File::close() {
    if (!file_.is_open()) {
        return true;
    }
    // Must come before the stream is closed, since the last buffer still needs it.
    const bool written = flush();
    file_.close();
    buffer_.clear();
    buffer_.shrink_to_fit();
    position_ = valid_ = 0;
    bufferStart_ = 0;
    dirty_ = false;
    return written;
}

bool DC_File::rewind() {
    if (!isOpen() || !flush()) {
        return false;
    }
    forget();
    bufferStart_ = 0;
    return tell() == 0;
}

bool DC_File::seekToEnd() {
    if (!isOpen() || !flush()) {
        return false;
    }
    forget();
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    if (error) {
        setFileError(error.value());
        return false;
    }
    // The window starts exactly at the end of the file, not at a multiple of the buffer size, so
    // appended bytes begin at position 0.
    bufferStart_ = static_cast<int64_t>(size);
    return true;
}

bool DC_File::seek(int64_t offset, int origin) {
    if (!isOpen() || !flush()) {
        return false;
    }
    int64_t target = offset;
    if (origin == 1) {
        target += tell();
    } else if (origin == 2) {
        // The flush above has already put pending bytes into the file, so the size asked here
        // includes them.
        target += fileSize();
    }
    if (target < 0) {
        setFileError(EINVAL);
        return false;
    }
    const int64_t size = static_cast<int64_t>(buffer_.size());
    // Rounds down to a whole buffer: with 65536 bytes, target 70000 gives start 65536 and position
    // 4464.
    const int64_t start = target / size * size;
    forget();
    if (!fillBuffer(start)) {
        return false;
    }
    position_ = static_cast<size_t>(target - start);
    return true;
}

int64_t DC_File::tell() {
    if (!isOpen()) {
        return -1;
    }
    return bufferStart_ + static_cast<int64_t>(position_);
}

bool DC_File::write(const void* data, int32_t length) {
    if (!isOpen()) {
        setFileError(EBADF);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool allWritten = true;
    size_t left = length > 0 ? static_cast<size_t>(length) : 0;
    while (left > 0) {
        // Limits each piece to the room left. With 10 bytes free and 25 to write, 10 complete this
        // buffer and the other 15 start the next one.
        const size_t n = std::min(left, buffer_.size() - position_);
        std::memcpy(buffer_.data() + position_, bytes, n);
        bytes += n;
        left -= n;
        position_ += n;
        dirty_ = true;
        if (position_ == buffer_.size()) {
            // A failed buffer is reported, and the data after it still goes on (its place in
            // the file stays as it was).
            allWritten = writeAt(bufferStart_, buffer_.data(), buffer_.size()) && allWritten;
            bufferStart_ += static_cast<int64_t>(buffer_.size());
            forget();
        }
    }
    valid_ = std::max(valid_, position_);
    return allWritten;
}

bool DC_File::read(void* destination, int32_t length) {
    if (!isOpen()) {
        setFileError(EBADF);
        return false;
    }
    auto* out = static_cast<uint8_t*>(destination);
    size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    while (wanted > 0) {
        if (position_ == buffer_.size()) {
            // The buffer is used up: the next one starts right behind it.
            if (!flush()) {
                return false;
            }
            bufferStart_ += static_cast<int64_t>(buffer_.size());
            forget();
        }
        // Bytes written into a window that was never loaded are flushed first, because fillBuffer
        // overwrites the whole buffer; the load then brings them back from the file and position_
        // stays.
        if (!loaded_ && (!flush() || !fillBuffer(bufferStart_))) {
            return false;
        }
        // Past the end of the file the buffer holds zeros.
        const size_t n = std::min(wanted, buffer_.size() - position_);
        std::memcpy(out, buffer_.data() + position_, n);
        out += n;
        wanted -= n;
        position_ += n;
    }
    return true;
}

bool DC_File::isOpen() const {
    return file_.is_open();
}

bool DC_File::closeAndDelete() {
    // Closes the stream directly instead of through close, which would write the pending buffer
    // into a file about to be deleted.
    file_.close();
    buffer_.clear();
    position_ = valid_ = 0;
    dirty_ = false;
    std::error_code error;
    if (!std::filesystem::remove(path_, error)) {
        setFileError(error ? error.value() : ENOENT);
        return false;
    }
    return true;
}

const std::string& DC_File::fileName() const {
    return path_;
}

uint32_t DC_File::fileSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    if (error) {
        setFileError(error.value());
        return 0;
    }
    // Larger sizes are capped at 0xFFFFFFFF instead of wrapping. The answer 0 stands for both an
    // empty file and a failure.
    return static_cast<uint32_t>(std::min<uintmax_t>(size, std::numeric_limits<uint32_t>::max()));
}

uint32_t DC_File::freeDiskSpace() {
    std::error_code error;
    const auto info = std::filesystem::space(folder_.empty() ? "." : folder_, error);
    if (error) {
        setFileError(error.value());
        return 0;
    }
    return static_cast<uint32_t>(
        std::min<uintmax_t>(info.available, std::numeric_limits<uint32_t>::max()));
}

void DC_File::SetNoWait() {}

int DC_File::PollCommand() {
    return 0;
}

uint8_t* DC_File::readBlock(int32_t length) {
    if (length < 0 || length > kBlockBufferSize) {
        setFileError(EINVAL);
        return nullptr;
    }
    if (!blockBuffer_) {
        // Allocated on first use and then reused, so the next readBlock overwrites what an earlier
        // one returned.
        blockBuffer_ = std::make_unique<uint8_t[]>(kBlockBufferSize);
    }
    return read(blockBuffer_.get(), length) ? blockBuffer_.get() : nullptr;
}
