/*
 * Decodes a picture with FreeImage, turns it upright and draws it, fitted and bordered, into a
 * caller's 32-bit buffer. A load takes the lock shared by the factory's readers, decodes, gathers
 * the tags into two tables, rotates and flips, converts to 32 bits and computes the layout that
 * rendering later follows. After a successful load the lock stays held until unload, another load
 * or the destructor, so a second reader waits that long. Target size, source rectangle and
 * rotation must be set before the load, because the layout is not recomputed afterwards.
 */
#include "freeimage/FreeImageReader.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <vector>

#include "vanto/core/ScopedLock.h"

namespace freeimage {

namespace {

// Messages FreeImage reports while the image lock is held: a warning such as a JPEG cut short
// means the picture is incomplete.
thread_local int t_decodeMessages = 0;

// Counts a message whatever its format or text, which lets load turn down a bitmap that FreeImage
// returned despite a warning. The counter is per thread, so a decode elsewhere does not disturb
// it.
void countMessage(FREE_IMAGE_FORMAT, const char*) {
    ++t_decodeMessages;
}

// Registers the handler from a constructor, so a function-local static does it once, before the
// first decode, even when threads race. load and loadMetadata have a static each; setting the same
// handler twice changes nothing.
struct SFreeImageSetup {
    SFreeImageSetup() { FreeImage_SetOutputMessage(&countMessage); }
};

// A bitmap owned for the length of a scope.
struct SBitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) {
            FreeImage_Unload(bitmap);
        }
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, SBitmapDeleter>;

// Closes the stream handle. The bytes of a wrapped block stay with their owner.
struct SMemoryDeleter {
    void operator()(FIMEMORY* memory) const {
        if (memory) {
            FreeImage_CloseMemory(memory);
        }
    }
};
using Memory = std::unique_ptr<FIMEMORY, SMemoryDeleter>;

// Paints a black rectangle, measured in pixels, with the given alpha. A zero or negative width or
// height paints nothing, so render can pass empty bands without checking them.
void fillBorder(std::uint8_t* pixels, int stride, int left, int top, int width, int height,
                int alpha) {
    for (int y = top; y < top + height; ++y) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + left * 4;
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

class CFreeImageReader : public vanto::CObject, public IFreeImageReader {
public:
    // Null data means the picture comes from the path. A memory block is kept as a pointer, not
    // copied.
    CFreeImageReader(const vanto::P<vanto::IMutex>& lock, std::string path, const void* data,
                     int size)
        : m_path(std::move(path)),
          m_data(static_cast<const std::uint8_t*>(data)),
          m_size(size),
          m_lock(lock) {}
    // A reader dropped while loaded still gives the lock back here; otherwise the factory's other
    // readers would wait forever.
    ~CFreeImageReader() override { unload(); }

    void load() override;
    void loadMetadata() override;
    void setRotation(double radians) override { m_rotation = radians; }
    // The target counts when both sides are positive; otherwise this is the source rectangle's
    // width, which is 0 before the first load.
    int getWidth() override {
        return m_targetWidth > 0 && m_targetHeight > 0 ? m_targetWidth : m_sourceWidth;
    }
    int getHeight() override {
        return m_targetWidth > 0 && m_targetHeight > 0 ? m_targetHeight : m_sourceHeight;
    }
    // getWidth and getHeight follow at once, but the fitted size and offsets change at the next
    // load, so load again before render.
    void setTargetSize(int width, int height, bool enlarge) override {
        m_targetWidth = width;
        m_targetHeight = height;
        m_enlarge = enlarge;
    }
    // x + width and y + height must not exceed 1, and x and y must not be negative: render copies
    // this rectangle straight out of the bitmap.
    void setSourceRect(double x, double y, double width, double height) override {
        m_rectX = x;
        m_rectY = y;
        m_rectWidth = width;
        m_rectHeight = height;
    }
    void render(std::uint8_t* pixels, int stride) override;
    void unload() override;
    const char* getDateTime() override;
    const char* getModel() override { return text("Model"); }
    int getOrientation() override;
    void setBackgroundAlpha(int alpha) override { m_backgroundAlpha = alpha; }
    void getImageRect(SRect& rect) override;

private:
    // The decoded picture as the file stores it; null when none results.
    Bitmap decode(Memory& memory);
    FIBITMAP* loadFile(FREE_IMAGE_FORMAT format);
    // The longer target side, or 0 when no target is set, which asks for a full-size decode.
    int sizeHint() const { return std::max(m_targetWidth, m_targetHeight); }
    void readMetadata(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model);
    void computeLayout();
    std::string describeSource() const;
    const char* text(const char* key) const;

    const std::string m_path;
    const std::uint8_t* m_data;
    int m_size;
    // Keyed by tag name across the metadata models, so a later model overwrites an equal key. load
    // clears both tables first; loadMetadata writes over what is there.
    std::map<std::string, std::string> m_texts;
    std::map<std::string, std::int64_t> m_numbers;
    // Non-null only while this reader holds the lock.
    Bitmap m_picture;
    double m_rectX = 0, m_rectY = 0, m_rectWidth = 1, m_rectHeight = 1;
    // The source rectangle in pixels of the upright picture, counted from its top left.
    int m_sourceWidth = 0, m_sourceHeight = 0, m_sourceX = 0, m_sourceY = 0;
    // The drawn size and its place inside the target. A zero size means there is no picture area
    // to draw.
    int m_fittedWidth = 0, m_fittedHeight = 0, m_offsetX = 0, m_offsetY = 0;
    double m_rotation = 0;
    int m_targetWidth = 0, m_targetHeight = 0;
    bool m_enlarge = true;
    int m_backgroundAlpha = 255;
    const vanto::P<vanto::IMutex> m_lock;
    // Whether this reader holds m_lock. It makes a repeated unload harmless and prevents a second
    // unlock.
    bool m_locked = false;
};

// For a JPEG the upper 16 bits of the flags carry a wanted size, letting the decoder shrink by 2,
// 4 or 8 while reading. With a target of 100 a 400x300 file may arrive as 100x75, so source sizes
// describe the decoded bitmap and not the file.
FIBITMAP* CFreeImageReader::loadFile(FREE_IMAGE_FORMAT format) {
    const int flags = format == FIF_JPEG ? (sizeHint() << 16) : 0;
    return FreeImage_Load(format, m_path.c_str(), flags);
}

// Tries the memory block first, else the file by its extension, else the file by its content. The
// stream lives in the caller's variable, so it stays open after this returns.
Bitmap CFreeImageReader::decode(Memory& memory) {
    if (m_data && m_size != 0) {
        memory.reset(FreeImage_OpenMemory(const_cast<BYTE*>(m_data), static_cast<DWORD>(m_size)));
        const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.get(), 0);
        if (format == FIF_UNKNOWN) {
            return nullptr;
        }
        const int flags = format == FIF_JPEG ? (sizeHint() << 16) : 0;
        return Bitmap(FreeImage_LoadFromMemory(format, memory.get(), flags));
    }
    const FREE_IMAGE_FORMAT byName = FreeImage_GetFIFFromFilename(m_path.c_str());
    if (byName != FIF_UNKNOWN) {
        // A bitmap that came with warnings is returned here too, without a second try; load then
        // rejects it by the message count.
        if (FIBITMAP* bitmap = loadFile(byName)) {
            return Bitmap(bitmap);
        }
    }
    // The name may lie: ask the content.
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file has no signature to examine, and the stream's size argument holds 32 bits.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    // This stream serves to recognise the format; the picture itself is then read again from the
    // path. It must be closed before the bytes behind it go.
    Memory probe(FreeImage_OpenMemory(bytes.data(), static_cast<DWORD>(bytes.size())));
    const FREE_IMAGE_FORMAT byContent = FreeImage_GetFileTypeFromMemory(probe.get(), 0);
    probe.reset();
    // Only the messages of the load that counts tell about the picture.
    t_decodeMessages = 0;
    return byContent == FIF_UNKNOWN ? nullptr : Bitmap(loadFile(byContent));
}

// Copies the tags of one metadata model into the tables: text into m_texts, whole numbers into
// m_numbers. Of an array of numbers only the first is kept, and other types, such as rationals,
// are passed over.
void CFreeImageReader::readMetadata(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model) {
    if (FreeImage_GetMetadataCount(model, bitmap) == 0) {
        return;
    }
    FITAG* tag = nullptr;
    FIMETADATA* search = FreeImage_FindFirstMetadata(model, bitmap, &tag);
    if (!search) {
        return;
    }
    do {
        const char* key = FreeImage_GetTagKey(tag);
        const void* value = FreeImage_GetTagValue(tag);
        if (!key || !value || FreeImage_GetTagCount(tag) == 0) {
            // In a do-while this jumps to the condition, so the search still moves on to the next
            // tag.
            continue;
        }
        switch (FreeImage_GetTagType(tag)) {
            case FIDT_ASCII: {
                const char* chars = static_cast<const char*>(value);
                // The text ends at the first zero byte or at the tag's length, whichever comes
                // first, since a terminator is not taken for granted.
                m_texts[key] = std::string(chars, strnlen(chars, FreeImage_GetTagLength(tag)));
                break;
            }
            case FIDT_BYTE:
                m_numbers[key] = *static_cast<const std::uint8_t*>(value);
                break;
            case FIDT_SHORT:
                m_numbers[key] = *static_cast<const std::uint16_t*>(value);
                break;
            case FIDT_LONG:
                m_numbers[key] = *static_cast<const std::uint32_t*>(value);
                break;
            case FIDT_SBYTE:
                m_numbers[key] = *static_cast<const std::int8_t*>(value);
                break;
            case FIDT_SSHORT:
                m_numbers[key] = *static_cast<const std::int16_t*>(value);
                break;
            case FIDT_SLONG:
                m_numbers[key] = *static_cast<const std::int32_t*>(value);
                break;
            default:
                break;
        }
    } while (FreeImage_FindNextMetadata(search, &tag));
    FreeImage_FindCloseMetadata(search);
}

void CFreeImageReader::load() {
    static const SFreeImageSetup setup;
    // Gives back the lock of an earlier load, so the same reader does not take it twice.
    unload();
    m_lock->lock();
    m_locked = true;
    m_texts.clear();
    m_numbers.clear();
    // Messages left by earlier work on this thread, loadMetadata included, must not count against
    // this picture.
    t_decodeMessages = 0;
    try {
        Memory memory;
        Bitmap picture = decode(memory);
        // A picture with any message is treated as none, and its tags are not read.
        if (picture && t_decodeMessages == 0) {
            for (const FREE_IMAGE_MDMODEL model : {FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_IPTC}) {
                readMetadata(picture.get(), model);
            }
            // Orientations 2, 4, 5 and 7 are mirrored: a turn, then a horizontal flip.
            const auto found = m_numbers.find("Orientation");
            // A picture without the tag counts as upright.
            const std::int64_t orientation = found == m_numbers.end() ? 1 : found->second;
            double angle = m_rotation;
            const double quarter = std::numbers::pi / 2;
            // Positive angles turn counter-clockwise. Orientation 6 needs a clockwise quarter,
            // hence the minus; 5 takes the same turn and is then flipped, which together swaps
            // rows and columns.
            switch (orientation) {
                case 3:
                case 4:
                    angle += 2 * quarter;
                    break;
                case 5:
                case 6:
                    angle -= quarter;
                    break;
                case 7:
                case 8:
                    angle += quarter;
                    break;
                default:
                    break;
            }
            if (angle != 0) {
                // Whole degrees, with the fraction cut toward zero: a rotation of 0.01 radians is
                // 0.57 degrees and turns nothing.
                const double degrees = std::trunc(angle * 90 / quarter);
                if (degrees != 0) {
                    // The rotated picture is a new bitmap, and reset frees the old one after it is
                    // made. A failed rotation gives null, which ends in the CError below.
                    picture.reset(FreeImage_Rotate(picture.get(), degrees, nullptr));
                }
            }
            if (picture &&
                (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)) {
                FreeImage_FlipHorizontal(picture.get());
            }
            if (picture) {
                // render steps through the bitmap at 4 bytes a pixel, so every depth is brought to
                // 32 bits here.
                picture.reset(FreeImage_ConvertTo32Bits(picture.get()));
            }
            m_picture = std::move(picture);
        }
    } catch (...) {
        // Any exception becomes an empty picture and is reported below as CError.
        m_picture.reset();
    }
    computeLayout();
    if (!m_picture) {
        // The caller has nothing to unload after a failure, so the lock goes back before the
        // throw. Clearing m_locked keeps the destructor from unlocking again.
        m_locked = false;
        m_lock->unlock();
        throw CError(0, describeSource());
    }
}

// Decodes the whole picture to reach its tags, then drops it. Messages are not checked, so a
// picture that load would refuse can still yield its tags.
void CFreeImageReader::loadMetadata() {
    static const SFreeImageSetup setup;
    // Must come before the scoped lock, since this reader may still hold the lock from a load.
    unload();
    const vanto::CScopedLock hold(m_lock);
    try {
        Memory memory;
        const Bitmap picture = decode(memory);
        if (picture) {
            for (const FREE_IMAGE_MDMODEL model : {FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_IPTC}) {
                readMetadata(picture.get(), model);
            }
        }
    } catch (...) {
        // The tables keep what they held.
    }
}

// Frees the picture before the lock, so the next reader starts after this one's pixels are gone.
// Layout and tag tables stay, and the getters keep answering from them.
void CFreeImageReader::unload() {
    if (m_picture) {
        m_picture.reset();
    }
    if (m_locked) {
        m_locked = false;
        m_lock->unlock();
    }
}

// Fits the source rectangle into the target and centres it. An upright 300x400 picture in 256x256
// gets the smaller of 256/400 and 256/300, which is 0.64, so it is drawn as 192x256 at offset 32,
// 0.
void CFreeImageReader::computeLayout() {
    m_sourceWidth = m_sourceHeight = m_sourceX = m_sourceY = 0;
    m_fittedWidth = m_fittedHeight = m_offsetX = m_offsetY = 0;
    if (!m_picture) {
        return;
    }
    const int w = static_cast<int>(FreeImage_GetWidth(m_picture.get()));
    const int h = static_cast<int>(FreeImage_GetHeight(m_picture.get()));
    m_sourceX = static_cast<int>(w * m_rectX);
    m_sourceY = static_cast<int>(h * m_rectY);
    m_sourceWidth = static_cast<int>(w * m_rectWidth);
    m_sourceHeight = static_cast<int>(h * m_rectHeight);
    int targetWidth = m_targetWidth;
    int targetHeight = m_targetHeight;
    // Without a target the picture is drawn at its own size.
    if (targetWidth <= 0 && targetHeight <= 0) {
        targetWidth = m_sourceWidth;
        targetHeight = m_sourceHeight;
    }
    // Avoids a division by zero below and leaves the fitted size at 0.
    if (m_sourceWidth <= 0 || m_sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    float scale = std::min(static_cast<float>(targetHeight) / static_cast<float>(m_sourceHeight),
                           static_cast<float>(targetWidth) / static_cast<float>(m_sourceWidth));
    // A 100x50 picture in 256x256 would grow 2.56 times; held at 1 it sits at offset 78, 103.
    if (!m_enlarge && scale > 1) {
        scale = 1;
    }
    // Rounded to the nearest pixel: 48x32 into 40x40 gives 40x27. A very thin picture can round to
    // 0, and render then draws just the border.
    m_fittedWidth = static_cast<int>(std::lround(m_sourceWidth * scale));
    m_fittedHeight = static_cast<int>(std::lround(m_sourceHeight * scale));
    m_offsetX = (targetWidth - m_fittedWidth) / 2;
    // An odd remainder goes below: 13 spare rows become 6 above and 7 below.
    m_offsetY = (targetHeight - m_fittedHeight) / 2;
}

void CFreeImageReader::render(std::uint8_t* pixels, int stride) {
    if (!m_picture) {
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    // The bands above and below span the full width and the side bands cover only the picture's
    // rows, so no pixel is painted twice.
    fillBorder(pixels, stride, 0, 0, width, m_offsetY, m_backgroundAlpha);
    fillBorder(pixels, stride, 0, m_offsetY + m_fittedHeight, width,
               height - m_offsetY - m_fittedHeight, m_backgroundAlpha);
    fillBorder(pixels, stride, 0, m_offsetY, m_offsetX, m_fittedHeight, m_backgroundAlpha);
    fillBorder(pixels, stride, m_offsetX + m_fittedWidth, m_offsetY,
               width - m_offsetX - m_fittedWidth, m_fittedHeight, m_backgroundAlpha);
    if (m_fittedWidth <= 0 || m_fittedHeight <= 0) {
        return;
    }
    // FreeImage keeps rows bottom up: gather the source rectangle top down first.
    const int pitch = static_cast<int>(FreeImage_GetPitch(m_picture.get()));
    const int pictureHeight = static_cast<int>(FreeImage_GetHeight(m_picture.get()));
    const std::uint8_t* bits = FreeImage_GetBits(m_picture.get());
    std::vector<std::uint8_t> source(static_cast<std::size_t>(m_sourceWidth) * m_sourceHeight * 4);
    for (int y = 0; y < m_sourceHeight; ++y) {
        // The top row is stored last: in a picture 400 high, row 0 of the rectangle at m_sourceY 0
        // is stored row 399.
        const std::uint8_t* row =
            bits + static_cast<std::ptrdiff_t>(pictureHeight - 1 - (m_sourceY + y)) * pitch +
            m_sourceX * 4;
        std::memcpy(&source[static_cast<std::size_t>(y) * m_sourceWidth * 4], row,
                    static_cast<std::size_t>(m_sourceWidth) * 4);
    }
    std::uint8_t* target = pixels + static_cast<std::ptrdiff_t>(m_offsetY) * stride + m_offsetX * 4;
    // At equal size scaling would yield the same bytes, so the rows are copied directly.
    if (m_fittedWidth == m_sourceWidth && m_fittedHeight == m_sourceHeight) {
        for (int y = 0; y < m_sourceHeight; ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * stride,
                        &source[static_cast<std::size_t>(y) * m_sourceWidth * 4],
                        static_cast<std::size_t>(m_sourceWidth) * 4);
        }
        return;
    }
    scaleBilinear(source.data(), m_sourceWidth, m_sourceHeight, m_sourceWidth * 4, target,
                  m_fittedWidth, m_fittedHeight, stride);
}

// Never null: a missing tag gives an empty literal. A found text points into m_texts and lasts
// until that entry changes.
const char* CFreeImageReader::text(const char* key) const {
    const auto found = m_texts.find(key);
    return found == m_texts.end() ? "" : found->second.c_str();
}

const char* CFreeImageReader::getDateTime() {
    const char* original = text("DateTimeOriginal");
    return *original ? original : text("DateTime");
}

// Maps the stored tag to quarter turns: 6 gives 2 and 8 gives 4. Mirrored and unknown values give
// 1, although load does turn and flip the mirrored ones.
int CFreeImageReader::getOrientation() {
    const auto found = m_numbers.find("Orientation");
    if (found == m_numbers.end()) {
        return 1;
    }
    switch (found->second) {
        case 3:
            return 3;
        case 6:
            return 2;
        case 8:
            return 4;
        default:
            return 1;
    }
}

// Right and bottom lie one past the last pixel. With nothing fitted the rectangle is the whole
// target.
void CFreeImageReader::getImageRect(SRect& rect) {
    if (m_fittedWidth > 0 && m_fittedHeight > 0) {
        rect = {m_offsetX, m_offsetY, m_offsetX + m_fittedWidth, m_offsetY + m_fittedHeight};
    } else {
        rect = {0, 0, m_targetWidth, m_targetHeight};
    }
}

std::string CFreeImageReader::describeSource() const {
    if (!m_data) {
        return fileUriText(m_path);
    }
    return "Memory block (" + std::to_string(m_size) + " bytes)";
}

}  // namespace

std::string fileUriText(const std::string& path) {
    std::string text = path.size() > 1 && path.rfind("\\\\", 0) == 0 ? "file:" + path
                       : path.rfind("/", 0) == 0                     ? "file://" + path
                                                                     : "file:///" + path;
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

void scaleBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride,
                   std::uint8_t* target, int targetWidth, int targetHeight, int targetStride) {
    constexpr int kFraction = 20;
    // Spreads from - 1 source intervals over to - 1 target intervals: 3 pixels to 5 gives a step
    // of 0.5. A single target pixel takes position 0, avoiding a division by zero. The shift needs
    // 64 bits once from passes 2048, and the truncating division keeps positions from passing the
    // last source pixel.
    const auto step = [](int from, int to) -> std::int64_t {
        return to > 1 ? (static_cast<std::int64_t>(from - 1) << kFraction) / (to - 1) : 0;
    };
    const std::int64_t stepX = step(sourceWidth, targetWidth);
    const std::int64_t stepY = step(sourceHeight, targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        const std::int64_t py = stepY * y;
        const int sy = static_cast<int>(py >> kFraction);
        // On the last source row the lower neighbour is the row itself, so nothing is read past
        // the end.
        const int sy1 = std::min(sy + 1, sourceHeight - 1);
        // The top 7 bits of the fraction, a weight from 0 to 127.
        const int wy = static_cast<int>((py >> (kFraction - 7)) & 0x7F);
        std::uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * targetStride;
        for (int x = 0; x < targetWidth; ++x, out += 4) {
            const std::int64_t px = stepX * x;
            const int sx = static_cast<int>(px >> kFraction);
            const int sx1 = std::min(sx + 1, sourceWidth - 1);
            const int wx = static_cast<int>((px >> (kFraction - 7)) & 0x7F);
            const std::uint8_t* a =
                source + static_cast<std::ptrdiff_t>(sy) * sourceStride + sx * 4;
            const std::uint8_t* b =
                source + static_cast<std::ptrdiff_t>(sy) * sourceStride + sx1 * 4;
            const std::uint8_t* c =
                source + static_cast<std::ptrdiff_t>(sy1) * sourceStride + sx * 4;
            const std::uint8_t* d =
                source + static_cast<std::ptrdiff_t>(sy1) * sourceStride + sx1 * 4;
            for (int channel = 0; channel < 4; ++channel) {
                // Each pair of weights adds up to 128, so the two passes multiply by 16384 and the
                // shift by 14 undoes that. With 10 and 20, wx 64 and wy 0, top is 1920, times 128
                // is 245760, and the result is 15.
                const int top = a[channel] * (128 - wx) + b[channel] * wx;
                const int bottom = c[channel] * (128 - wx) + d[channel] * wx;
                out[channel] = static_cast<std::uint8_t>((top * (128 - wy) + bottom * wy) >> 14);
            }
        }
    }
}

// Each factory makes its own lock, so readers exclude one another only when they come from the
// same factory.
CFreeImageFactory::CFreeImageFactory() : m_lock(vanto::createMutex()) {}

vanto::P<IFreeImageReader> CFreeImageFactory::createReaderFromMemory(const void* data, int size) {
    return vanto::newObject<CFreeImageReader>(m_lock, std::string(), data, size);
}

vanto::P<IFreeImageReader> CFreeImageFactory::createReaderFromFile(const std::string& path) {
    // The null data sends decode and describeSource to the path; the size is then not used.
    return vanto::newObject<CFreeImageReader>(m_lock, path, nullptr, -1);
}

void createFreeImageFactory(vanto::P<IFreeImageFactory>& out) {
    out = vanto::newObject<CFreeImageFactory>();
}

}  // namespace freeimage
