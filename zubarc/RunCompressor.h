#pragma once
// CRunCompressor: one compression run of the archive writer. For "zlib" the run's input is
// cut into slices at every sync-flush point; each slice is deflated on its own (primed with
// the 32 KiB before it, ending in a sync flush, the last one in a finish) on a worker pool,
// and the slices' outputs joined in order form one zlib stream whose Adler-32 is combined
// from the slices'. The bytes do not depend on the number of threads. For "xor" the
// compressor object runs inline. Used by one thread (the writer's); workers only deflate.

#include "zubarc/Compressor.h"
#include "zubarc/WorkerPool.h"

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace zubarc {

class CRunCompressor {
public:
    // pool may be null: slices are then deflated on the calling thread.
    CRunCompressor(ICompressor* compressor, CWorkerPool* pool, std::int64_t flushInterval);
    ~CRunCompressor();

    void start();
    void feed(const std::uint8_t* data, std::size_t length);
    // Closes the open slice at a flush point when it has reached the interval.
    void setFlushes(bool enabled) { m_flushes = enabled; }
    void finish();
    bool isFinishing() const { return m_finishing; }
    // Finished and every output byte taken.
    bool isDrained();

    std::int64_t inputTotal() const { return m_inputTotal; }
    std::int64_t closedInput() const { return m_closedInput; }
    // Output of the closed slices; slices still being deflated count with their worst case
    // (exact is false then).
    std::int64_t closedOutput(bool& exact);
    std::int64_t bound(std::int64_t input) const { return m_compressor->getMaxOutputLength(input); }
    std::int64_t maxInput(std::int64_t output) const {
        return m_compressor->getMaxInputLength(output);
    }
    int inFlight() const { return m_inFlight; }
    void waitOldest();
    void waitAll();
    // Contiguous output ready to take (without waiting).
    std::int64_t available();
    std::size_t take(std::uint8_t* out, std::size_t max);

    // Dry runs (only for compressors whose output length is exact): the compressor is not
    // called, input passes through as it is, and the counters and pending output can be put
    // back afterwards.
    struct Counters {
        bool flushes = true;
        bool finishing = false;
        bool first = true;
        std::int64_t inputTotal = 0;
        std::int64_t closedInput = 0;
        std::int64_t doneOutput = 0;
        std::vector<std::uint8_t> pending;
        std::size_t pendingPos = 0;
    };
    Counters saveCounters() const;
    // Also ends the dry run.
    void restoreCounters(const Counters& counters);
    void setDry(bool dry) { m_dry = dry; }

private:
    struct Slice;
    void closeSlice(bool last);
    void collect();
    // Slice buffers are reused: fresh ones of this size cost page faults on every slice.
    std::vector<std::uint8_t> takeSpare();
    void keepSpare(std::vector<std::uint8_t>&& buffer);

    ICompressor* m_compressor;
    bool m_zlib;
    CWorkerPool* m_pool;
    std::int64_t m_flushInterval;
    bool m_flushes = true;
    bool m_finishing = false;
    bool m_first = true;
    std::int64_t m_inputTotal = 0;
    std::int64_t m_closedInput = 0;
    std::vector<std::uint8_t> m_open;
    std::vector<std::uint8_t> m_tail;
    std::deque<std::unique_ptr<Slice>> m_slices;
    int m_inFlight = 0;
    std::int64_t m_doneOutput = 0;
    std::uint32_t m_adler = 1;
    std::vector<std::uint8_t> m_inline;
    std::size_t m_inlinePos = 0;
    std::vector<std::vector<std::uint8_t>> m_spare;
    bool m_dry = false;
};

}  // namespace zubarc
