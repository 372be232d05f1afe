/*
 * Turns a run's input into one zlib stream by deflating slices of it separately, on a worker pool
 * if there is one, and joining the results in order. After start, feed gathers input, closeSlice
 * hands it out as a slice, collect records the finished ones and take delivers from the front of
 * the list; finish closes the final slice. A worker touches just its own slice, and its promise
 * tells the caller when the results may be read. A compressor not named "zlib" bypasses the slices
 * and runs inside feed.
 */
#include "zubarc/RunCompressor.h"

#include "zubarc/Error.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zubarc {

namespace {
// Deflate cannot refer back further than 32 KiB, so a longer dictionary would gain nothing.
constexpr std::size_t kWindow = 32768;
// Cleared slice buffers kept for reuse (each about one flush interval).
constexpr std::size_t kMaxSpareBuffers = 4;
}  // namespace

// From the hand-over until done is set, the slice's buffers, adler and failed belong to the
// worker. inputLength is kept apart because the worker empties input, while the caller still needs
// the length for its estimate and for combining checksums.
struct CRunCompressor::Slice {
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> dictionary;
    bool first = false;
    bool last = false;
    std::vector<std::uint8_t> output;
    // 1 is the Adler-32 of no data, the value a checksum starts from.
    std::uint32_t adler = 1;
    bool failed = false;
    std::promise<void> done;
    std::future<void> ready;
    bool collected = false;
    bool combined = false;
    std::size_t inputLength = 0;
    std::size_t taken = 0;

    void deflateSlice() {
        adler =
            static_cast<std::uint32_t>(adler32(1, input.data(), static_cast<uInt>(input.size())));
        z_stream z{};
        // Negative window bits give raw deflate without header or trailer, so the slices' outputs
        // can be laid end to end.
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            failed = true;
            return;
        }
        if (!dictionary.empty()) {
            deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
        }
        output.resize(compressBound(static_cast<uLong>(input.size())) + 64);
        std::size_t at = 0;
        // The raw slices carry no header, so the two bytes of the zlib header are put in front of
        // the run's first slice alone.
        if (first) {
            output[0] = 0x78;
            output[1] = 0x9C;
            at = 2;
        }
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(input.size());
        // A sync flush ends on a byte boundary without marking the final block, so the next slice
        // can follow directly. Z_FINISH marks the final block and belongs to the last slice only.
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        while (true) {
            if (at == output.size()) {
                output.resize(output.size() * 2);
            }
            z.next_out = output.data() + at;
            z.avail_out = static_cast<uInt>(output.size() - at);
            const int result = deflate(&z, flush);
            at = output.size() - z.avail_out;
            // A sync flush is complete only when output space is left over. With avail_out at 0
            // more may be pending, so the loop enlarges the buffer and calls again.
            if (result == Z_STREAM_END || (!last && result == Z_OK && z.avail_out > 0)) {
                break;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) {
                failed = true;
                break;
            }
        }
        deflateEnd(&z);
        output.resize(at);
        input.clear();
        dictionary.clear();
    }
};

CRunCompressor::CRunCompressor(ICompressor* compressor, CWorkerPool* pool,
                               std::int64_t flushInterval)
    : m_compressor(compressor),
      m_zlib(std::strcmp(compressor->getName(), "zlib") == 0),
      m_pool(pool),
      m_flushInterval(flushInterval) {}

CRunCompressor::~CRunCompressor() {
    // Pool tasks hold raw pointers to these slices, so they must finish before the memory goes.
    // This waits directly because collect can throw, which a destructor must not do.
    for (auto& slice : m_slices) {
        if (!slice->collected) {
            slice->ready.wait();
        }
    }
}

void CRunCompressor::start() {
    // Tasks of an earlier run may still be writing to their slices, so they are waited for before
    // the list is cleared.
    waitAll();
    m_slices.clear();
    m_inFlight = 0;
    m_finishing = false;
    m_first = true;
    m_inputTotal = 0;
    m_closedInput = 0;
    m_open.clear();
    m_tail.clear();
    m_doneOutput = 0;
    m_adler = 1;
    m_inline.clear();
    m_inlinePos = 0;
    if (!m_zlib && !m_dry) {
        m_compressor->init();
    }
}

void CRunCompressor::feed(const std::uint8_t* data, std::size_t length) {
    m_inputTotal += static_cast<std::int64_t>(length);
    if (!m_zlib) {
        // Inline: the xor transform keeps the length, so its output is known at once.
        // Output taken already is dropped first, so the buffer stays near one package.
        if (m_inlinePos > 0) {
            m_inline.erase(m_inline.begin(),
                           m_inline.begin() + static_cast<std::ptrdiff_t>(m_inlinePos));
            m_inlinePos = 0;
        }
        // Transformed in place: each output byte depends only on input already read.
        const std::size_t at = m_inline.size();
        m_inline.insert(m_inline.end(), data, data + length);
        // In a dry run the transform is skipped and just the lengths are counted.
        std::size_t done = m_dry ? length : 0;
        while (done < length) {
            const auto step =
                static_cast<std::int32_t>(std::min<std::size_t>(length - done, 1 << 30));
            m_compressor->setInput(m_inline.data() + at + done, step);
            done +=
                static_cast<std::size_t>(m_compressor->compress(m_inline.data() + at + done, step));
        }
        m_closedInput = m_inputTotal;
        m_doneOutput += m_dry ? m_compressor->getOutputLength(static_cast<std::int64_t>(length))
                              : static_cast<std::int64_t>(length);
        return;
    }
    m_open.insert(m_open.end(), data, data + length);
    // A slice is closed after the feed that reaches the interval, so it can exceed it: with an
    // interval of 1000 and feeds of 300, the fourth feed closes a slice of 1200. Without m_flushes
    // the whole run stays in m_open until finish.
    if (m_flushes && static_cast<std::int64_t>(m_open.size()) >= m_flushInterval) {
        closeSlice(false);
    }
}

void CRunCompressor::finish() {
    m_finishing = true;
    if (!m_zlib) {
        if (!m_dry) {
            m_compressor->requestFinish();
        }
        return;
    }
    // Closed even when m_open is empty, because the last slice brings the final block and the
    // trailer.
    closeSlice(true);
}

void CRunCompressor::closeSlice(bool last) {
    auto slice = std::make_unique<Slice>();
    slice->input = std::move(m_open);
    slice->output = takeSpare();
    m_open = takeSpare();
    // One slice's input without growing: records and packages are small beside the interval.
    m_open.reserve(static_cast<std::size_t>(m_flushInterval) + (1 << 17));
    slice->inputLength = slice->input.size();
    // Copied before m_tail moves on: this slice needs the input that came before it, not its own.
    slice->dictionary = m_tail;
    slice->first = m_first;
    slice->last = last;
    m_first = false;
    // The next slice's dictionary: the last 32 KiB of the run's input so far.
    const std::size_t inputLength = slice->input.size();
    if (inputLength >= kWindow) {
        m_tail.assign(slice->input.end() - kWindow, slice->input.end());
    } else {
        // A short slice keeps part of the older tail. With 20 KiB in the tail and a slice of 20
        // KiB, the oldest 8 KiB are dropped and 32 KiB stay.
        m_tail.insert(m_tail.end(), slice->input.begin(), slice->input.end());
        if (m_tail.size() > kWindow) {
            m_tail.erase(m_tail.begin(), m_tail.end() - kWindow);
        }
    }
    m_closedInput = m_inputTotal;
    slice->ready = slice->done.get_future();
    // The list holds owning pointers, so this address stays valid while other slices are added or
    // removed.
    Slice* raw = slice.get();
    m_slices.push_back(std::move(slice));
    ++m_inFlight;
    if (m_pool != nullptr) {
        m_pool->submit([raw] {
            raw->deflateSlice();
            raw->done.set_value();
        });
    } else {
        raw->deflateSlice();
        raw->done.set_value();
    }
    collect();
}

void CRunCompressor::collect() {
    // Slices may finish out of order, so the scan passes over a running one instead of stopping
    // there.
    for (auto& slice : m_slices) {
        if (slice->collected) {
            continue;
        }
        if (slice->ready.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            continue;
        }
        // Marked before the failure is thrown, so the same slice is neither waited for nor
        // reported again.
        slice->collected = true;
        --m_inFlight;
        if (slice->failed) {
            throw CError(kCompressFailed, "CZLibCompressor: Error compressing data.");
        }
        // The 4 extra bytes are the checksum trailer that take puts behind the last slice.
        m_doneOutput += static_cast<std::int64_t>(slice->output.size()) + (slice->last ? 4 : 0);
    }
}

// Finished slices count with their real size and running ones with bound() of their input length.
// If 500 bytes are done and a slice of 300 is running, the result is 500 + bound(300) and exact is
// false.
std::int64_t CRunCompressor::closedOutput(bool& exact) {
    collect();
    exact = m_inFlight == 0;
    std::int64_t total = m_doneOutput;
    for (auto& slice : m_slices) {
        if (!slice->collected) {
            total += bound(static_cast<std::int64_t>(slice->inputLength));
        }
    }
    return total;
}

void CRunCompressor::waitOldest() {
    for (auto& slice : m_slices) {
        if (!slice->collected) {
            slice->ready.wait();
            break;
        }
    }
    collect();
}

void CRunCompressor::waitAll() {
    for (auto& slice : m_slices) {
        if (!slice->collected) {
            slice->ready.wait();
        }
    }
    collect();
}

std::int64_t CRunCompressor::available() {
    if (!m_zlib) {
        return static_cast<std::int64_t>(m_inline.size() - m_inlinePos);
    }
    collect();
    std::int64_t total = 0;
    for (auto& slice : m_slices) {
        // Output leaves in stream order, so finished slices behind a running one do not count yet.
        if (!slice->collected) {
            break;
        }
        total +=
            static_cast<std::int64_t>(slice->output.size() - slice->taken) + (slice->last ? 4 : 0);
    }
    return total;
}

std::size_t CRunCompressor::take(std::uint8_t* out, std::size_t max) {
    if (!m_zlib) {
        const std::size_t n = std::min(max, m_inline.size() - m_inlinePos);
        std::memcpy(out, m_inline.data() + m_inlinePos, n);
        m_inlinePos += n;
        if (m_inlinePos == m_inline.size()) {
            m_inline.clear();
            m_inlinePos = 0;
        }
        return n;
    }
    std::size_t done = 0;
    while (done < max && !m_slices.empty() && m_slices.front()->collected) {
        Slice& slice = *m_slices.front();
        if (!slice.combined) {
            // Joins the slice's checksum to that of the bytes before it, which works only in
            // stream order and once per slice, even if its output is taken over several calls.
            m_adler = static_cast<std::uint32_t>(
                adler32_combine(m_adler, slice.adler, static_cast<z_off_t>(slice.inputLength)));
            slice.combined = true;
        }
        const std::size_t n = std::min(max - done, slice.output.size() - slice.taken);
        std::memcpy(out + done, slice.output.data() + slice.taken, n);
        slice.taken += n;
        done += n;
        if (slice.taken == slice.output.size()) {
            if (slice.last) {
                // The stream's Adler-32 trailer, big-endian, behind the final slice.
                keepSpare(std::move(slice.output));
                slice.output = {static_cast<std::uint8_t>(m_adler >> 24),
                                static_cast<std::uint8_t>(m_adler >> 16),
                                static_cast<std::uint8_t>(m_adler >> 8),
                                static_cast<std::uint8_t>(m_adler)};
                // The slice stays at the front with the trailer as its new output, and with last
                // cleared the next pass removes it. available() counts the same 4 bytes before and
                // after this change.
                slice.taken = 0;
                slice.last = false;
                continue;
            }
            keepSpare(std::move(slice.input));
            keepSpare(std::move(slice.output));
            m_slices.pop_front();
        }
    }
    return done;
}

std::vector<std::uint8_t> CRunCompressor::takeSpare() {
    if (m_spare.empty()) {
        return {};
    }
    std::vector<std::uint8_t> buffer = std::move(m_spare.back());
    m_spare.pop_back();
    buffer.clear();
    return buffer;
}

void CRunCompressor::keepSpare(std::vector<std::uint8_t>&& buffer) {
    // Small buffers, such as the one holding the trailer, are dropped, as reusing them would
    // hardly save an allocation.
    if (m_spare.size() < kMaxSpareBuffers &&
        static_cast<std::int64_t>(buffer.capacity()) >= m_flushInterval / 2) {
        m_spare.push_back(std::move(buffer));
    }
}

bool CRunCompressor::isDrained() {
    if (!m_finishing) {
        return false;
    }
    if (!m_zlib) {
        return m_inline.size() == m_inlinePos;
    }
    collect();
    // A slice leaves the list once its output is fully taken, trailer included, so an empty list
    // after finish means nothing is left.
    return m_slices.empty();
}

CRunCompressor::Counters CRunCompressor::saveCounters() const {
    // The slices, the open input, the dictionary tail and the checksum are not part of the saved
    // state.
    return {m_flushes,     m_finishing,  m_first,  m_inputTotal,
            m_closedInput, m_doneOutput, m_inline, m_inlinePos};
}

void CRunCompressor::restoreCounters(const Counters& counters) {
    // Restoring also ends a dry run, whatever state the counters were saved in.
    m_dry = false;
    m_flushes = counters.flushes;
    m_finishing = counters.finishing;
    m_first = counters.first;
    m_inputTotal = counters.inputTotal;
    m_closedInput = counters.closedInput;
    m_doneOutput = counters.doneOutput;
    m_inline = counters.pending;
    m_inlinePos = counters.pendingPos;
}

}  // namespace zubarc
