/*
 * Wraps one libmpg123 handle that lives from open to close. open fixes the rate and channel count
 * that read and seek then rely on, and both read and seek share m_ended, which stops reading at
 * the end until a seek clears it. close returns every field to its unopened state, so it can be
 * called repeatedly and serves the failure paths of open too.
 */
#include "kuv2/decmpa/Mpg123Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kuv2::decmpa {
namespace {

// libmpg123 1.31 needs no global set-up any more; the call stays for older builds and runs
// once per process.
void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

CMpg123Decoder::CMpg123Decoder() {
    initialiseLibrary();
}

CMpg123Decoder::~CMpg123Decoder() {
    close();
}

void CMpg123Decoder::close() {
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
    m_rate = m_channels = 0;
    m_exactFrames = -1;
    m_ended = false;
}

bool CMpg123Decoder::open(const std::string& path, std::string& error) {
    close();
    int rc = MPG123_OK;
    m_handle = mpg123_new(nullptr, &rc);
    if (!m_handle) {
        error = mpg123_plain_strerror(rc);
        return false;
    }
    // The player's defaults: gapless, quiet; every rate in signed 16-bit only.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears the list of accepted output formats, which is then refilled with 16-bit entries
    // alone. This has to precede mpg123_open for the first frame to be decoded accordingly.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open(m_handle, path.c_str()) != MPG123_OK) {
        // The text is fetched before close, which deletes the handle it comes from.
        error = mpg123_strerror(m_handle);
        close();
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Reads as far as the first frame; input without one is turned away here even though
    // mpg123_open accepted it.
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels <= 0) {
        error = "no MPEG audio frame found";
        close();
        return false;
    }
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    long delay = -1;
    long padding = -1;
    double unused = 0.0;
    const bool tagged =
        mpg123_getstate(m_handle, MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK &&
        mpg123_getstate(m_handle, MPG123_ENC_PADDING, &padding, &unused) == MPG123_OK &&
        delay >= 0 && padding >= 0;
    // Both values must be present and not negative. Otherwise the length may be an estimate, and
    // m_exactFrames stays -1.
    if (tagged) {
        const off_t length = mpg123_length(m_handle);
        m_exactFrames = length >= 0 ? static_cast<int64_t>(length) : -1;
    }
    return true;
}

double CMpg123Decoder::duration() const {
    if (!m_handle || m_rate <= 0) {
        return 0.0;
    }
    const off_t length = mpg123_length(m_handle);
    // The length is in sample frames: 110250 at 44100 Hz is 2.5 seconds. A negative answer means
    // unknown and becomes 0.
    return length > 0 ? static_cast<double>(length) / m_rate : 0.0;
}

size_t CMpg123Decoder::read(uint8_t* target, size_t size) {
    // The handle test must come before the modulo below, because frameBytes is 0 while nothing is
    // open.
    if (!m_handle || m_ended) {
        return 0;
    }
    size -= size % frameBytes();
    size_t total = 0;
    while (total < size) {
        size_t done = 0;
        const int rc = mpg123_read(m_handle, target + total, size - total, &done);
        total += done;
        if (rc == MPG123_NEW_FORMAT) {
            // A later frame with another format; the output keeps the first one's layout.
            continue;
        }
        // An error that still brought bytes does not end the stream; one without bytes does. What
        // was gathered before the end is still returned, and the next call answers 0.
        if (rc == MPG123_DONE || (rc != MPG123_OK && done == 0)) {
            m_ended = true;
            break;
        }
    }
    return total - total % frameBytes();
}

bool CMpg123Decoder::seek(double seconds) {
    if (!m_handle) {
        return false;
    }
    m_ended = false;
    // Positions are sample frames, not MPEG frames: 1.5 seconds at 44100 Hz is 66150. Negative
    // times count as 0.
    const auto frame = static_cast<off_t>(std::llround(std::max(0.0, seconds) * m_rate));
    return mpg123_seek(m_handle, frame, SEEK_SET) >= 0;
}

}  // namespace kuv2::decmpa
