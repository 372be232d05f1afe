/*
 * Decodes SCSU bytes into UTF-16 units appended to the caller's string. One pass hands each
 * leading byte to the handler of the current mode, single-byte or Unicode; tag bytes switch the
 * mode, choose a window or redefine one. Mode, active window and the dynamic window offsets
 * persist from byte to byte, so decoding has to begin at the start of the data. The handlers check
 * that a tag's arguments are there before reading them; a cut-off tag ends the decoding and keeps
 * the output so far.
 */
#include <array>

#include "vanto/data/MarkedTextDecoders.h"

namespace vanto {
namespace {

// Tags of the single-byte mode.
constexpr std::uint8_t kSQ0 = 0x01;  // SQ0-SQ7: quote one character from window n
constexpr std::uint8_t kSDX = 0x0B;  // define an extended window
constexpr std::uint8_t kSQU = 0x0E;  // quote one UTF-16 unit
constexpr std::uint8_t kSCU = 0x0F;  // change to the Unicode mode
constexpr std::uint8_t kSC0 = 0x10;  // SC0-SC7: change to window n
constexpr std::uint8_t kSD0 = 0x18;  // SD0-SD7: define window n and change to it
// Tags of the Unicode mode.
constexpr std::uint8_t kUC0 = 0xE0;  // UC0-UC7: change to window n and to the single-byte mode
constexpr std::uint8_t kUD0 = 0xE8;  // UD0-UD7: define window n, change to it and to single-byte
constexpr std::uint8_t kUQU = 0xF0;  // quote one UTF-16 unit
constexpr std::uint8_t kUDX = 0xF1;  // define an extended window, change to single-byte
constexpr std::uint8_t kUReserved = 0xF2;

constexpr std::array<std::uint32_t, 8> kStaticWindows = {0x0000, 0x0080, 0x0100, 0x0300,
                                                         0x2000, 0x2080, 0x2100, 0x3000};
constexpr std::array<std::uint32_t, 8> kInitialDynamicWindows = {0x0080, 0x00C0, 0x0400, 0x0600,
                                                                 0x0900, 0x3040, 0x30A0, 0xFF00};

// The offset that a window-definition byte stands for; false for the reserved values.
bool windowOffset(std::uint8_t x, std::uint32_t& offset) {
    // Blocks of 0x80 from the start of the code space: 0x08 gives 0x0400. The next range adds
    // 0xAC00 to jump over 0x3400 to 0xDFFF, so 0x68 gives 0xE000.
    if (x >= 0x01 && x <= 0x67) {
        offset = x * 0x80u;
        return true;
    }
    if (x >= 0x68 && x <= 0xA7) {
        offset = x * 0x80u + 0xAC00u;
        return true;
    }
    // These offsets are not multiples of 0x80, so the formulas above cannot yield them.
    switch (x) {
        case 0xF9:
            offset = 0x00C0;
            return true;
        case 0xFA:
            offset = 0x0250;
            return true;
        case 0xFB:
            offset = 0x0370;
            return true;
        case 0xFC:
            offset = 0x0530;
            return true;
        case 0xFD:
            offset = 0x3040;
            return true;
        case 0xFE:
            offset = 0x30A0;
            return true;
        case 0xFF:
            offset = 0xFF60;
            return true;
        default:
            return false;
    }
}

class CSCSUDecoder {
public:
    CSCSUDecoder(const std::uint8_t* data, std::size_t size, std::u16string& out)
        : m_data(data), m_size(size), m_out(out) {}

    void run() {
        while (m_next < m_size) {
            const std::uint8_t b = m_data[m_next++];
            const bool complete = m_unicodeMode ? unicodeByte(b) : singleByte(b);
            if (!complete) {
                return;  // a tag whose arguments are cut off at the end
            }
        }
    }

private:
    bool has(std::size_t count) const { return m_next + count <= m_size; }

    void quoteUnit() {
        // High byte first: 20 AC gives U+20AC. The unit is copied as it is, so a quoted surrogate
        // pair takes two quotes.
        m_out += static_cast<char16_t>(m_data[m_next] << 8 | m_data[m_next + 1]);
        m_next += 2;
    }

    void defineWindow(std::size_t window) {
        m_window = window;
        std::uint32_t offset = 0;
        // A reserved byte is consumed and the window still becomes active, but it keeps its old
        // offset.
        if (windowOffset(m_data[m_next++], offset)) {
            m_dynamic[window] = offset;
        }
    }

    void defineExtendedWindow() {
        const std::uint8_t high = m_data[m_next];
        const std::uint8_t low = m_data[m_next + 1];
        m_next += 2;
        // The top three bits choose the window, the other 13 count blocks of 0x80 above 0x10000:
        // 21 EC selects window 1 and sets it to 0x10000 + 0x1EC * 0x80 = 0x1F600.
        m_window = high >> 5;
        m_dynamic[m_window] = 0x10000u + ((std::uint32_t{high & 0x1Fu} << 8 | low) << 7);
    }

    bool singleByte(std::uint8_t b) {
        if (b >= 0x80) {
            // With window 2 active at 0x0400, byte 0x90 gives U+0410. An extended window lies
            // above 0xFFFF, hence appendCodePoint instead of a cast.
            appendCodePoint(m_out, m_dynamic[m_window] + (b - 0x80u));
        } else if (b >= 0x20 || b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0D) {
            m_out += static_cast<char16_t>(b);
        } else if (b >= kSQ0 && b < kSQ0 + 8) {
            if (!has(1)) {
                return false;
            }
            // The window applies to this one character and m_window stays unchanged: 05 14 takes
            // static window 4 and gives 0x2000 + 0x14 = U+2014.
            const std::size_t window = b - kSQ0;
            const std::uint8_t c = m_data[m_next++];
            appendCodePoint(
                m_out, c < 0x80 ? kStaticWindows[window] + c : m_dynamic[window] + (c - 0x80u));
        } else if (b == kSDX) {
            if (!has(2)) {
                return false;
            }
            defineExtendedWindow();
        } else if (b == kSQU) {
            if (!has(2)) {
                return false;
            }
            quoteUnit();
        } else if (b == kSCU) {
            m_unicodeMode = true;
        } else if (b >= kSC0 && b < kSC0 + 8) {
            m_window = b - kSC0;
        } else if (b >= kSD0 && b < kSD0 + 8) {
            if (!has(1)) {
                return false;
            }
            defineWindow(b - kSD0);
        }
        // 0x0C is reserved and skipped.
        return true;
    }

    // First bytes 0xE0 to 0xF2 are taken by tags, so in this mode the units U+E000 to U+F2FF have
    // to come behind kUQU.
    bool unicodeByte(std::uint8_t b) {
        if (b >= kUC0 && b < kUC0 + 8) {
            m_window = b - kUC0;
            m_unicodeMode = false;
        } else if (b >= kUD0 && b < kUD0 + 8) {
            if (!has(1)) {
                return false;
            }
            defineWindow(b - kUD0);
            m_unicodeMode = false;
        } else if (b == kUQU) {
            if (!has(2)) {
                return false;
            }
            quoteUnit();
        } else if (b == kUDX) {
            if (!has(2)) {
                return false;
            }
            defineExtendedWindow();
            m_unicodeMode = false;
        } else if (b != kUReserved) {
            if (!has(1)) {
                return false;
            }
            m_out += static_cast<char16_t>(b << 8 | m_data[m_next++]);
        }
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::u16string& m_out;
    std::size_t m_next = 0;
    // A copy for each decoder, so windows redefined in one text do not carry over to the next.
    std::array<std::uint32_t, 8> m_dynamic = kInitialDynamicWindows;
    std::size_t m_window = 0;
    bool m_unicodeMode = false;
};

}  // namespace

void decodeSCSU(const std::uint8_t* data, std::size_t size, std::u16string& out) {
    CSCSUDecoder(data, size, out).run();
}

}  // namespace vanto
