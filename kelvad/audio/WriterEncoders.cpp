/*
 * Creates the format writers behind the encoder classes and tells which bit rates Vorbis and Opus
 * offer. Each CreateWriter only picks the writer class and its name; makeWriter does the
 * construction for all of them. The writers are handed back without a bit rate being set and
 * without being opened, so both remain for the code that receives them. WMA has an extra
 * availability test because its encoder may be absent from the system.
 */
#include "kelvad/audio/WriterEncoders.h"

#include "kelvad/audio/RunReport.h"
#include "kuv2/writers/ApeFormat.h"
#include "kuv2/writers/FLACFormat.h"
#include "kuv2/writers/OGGFormat.h"
#include "kuv2/writers/OpusFormat.h"
#include "kuv2/writers/WAVFormat.h"
#include "kuv2/writers/WMAFormat.h"

namespace {

// W must be constructible from exactly these arguments, ending in the fixed 2, and convert to
// IAudioFormat. A writer with another constructor needs its own call.
template <class W>
vanto::P<kuv2::common::IAudioFormat> makeWriter(const vanto::P<kuv2::common::IKUVContext>& context,
                                                const char16_t* name,
                                                const vanto::P<vanto::IURI>& uri, int sampleRate,
                                                int channels) {
    return vanto::newObject<W>(context, vanto::String(name), uri, sampleRate, channels, 2);
}

}  // namespace

vanto::P<kuv2::common::IAudioFormat> CFLACEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::flac::CFLACFormat>(context, u"kuv2_flac", uri, sampleRate, channels);
}

vanto::P<kuv2::common::IAudioFormat> CAPEEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::ape::CApeFormat>(context, u"kuv2_ape", uri, sampleRate, channels);
}

vanto::P<kuv2::common::IAudioFormat> COGGEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::vorbis::COGGFormat>(context, u"kuv2_vorbis", uri, sampleRate, channels);
}

vanto::P<kuv2::common::IAudioFormat> COPUSEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::opus::COpusFormat>(context, u"kuv2_opus", uri, sampleRate, channels);
}

vanto::P<kuv2::common::IAudioFormat> CWAVEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::wav::CWAVFormat>(context, u"kuv2_wav", uri, sampleRate, channels);
}

// Uses the same class, name and final argument as CWmaStreamWriter::SetUp, so a change to that
// constructor concerns both places.
vanto::P<kuv2::common::IAudioFormat> CWMAEncoder::CreateWriter(
    const vanto::P<kuv2::common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
    int sampleRate, int channels) {
    return makeWriter<kuv2::wmf::CWMAFormat>(context, u"kuv2_wmf", uri, sampleRate, channels);
}

bool isWmaWriterAvailable() {
    // The static is initialised once, under the language's own lock, so the test runs on the first
    // call only and the error is reported at most once per run. A later change on the system goes
    // unnoticed until restart.
    static const bool available = [] {
        const bool there = kuv2::wmf::isWmaEncoderAvailable();
        if (!there) {
            reportAudioError(u"Could not load wmvcore.dll");
        }
        return there;
    }();
    return available;
}

std::vector<int> vorbisBitrates() {
    // Bits per second, from highest to lowest.
    return {500000, 320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 64000};
}

std::vector<int> opusBitrates() {
    // Same unit and order as vorbisBitrates, but not the same steps: 224000 and 112000 are absent
    // and the top is 510000.
    return {510000, 320000, 256000, 192000, 160000, 128000, 96000, 64000};
}
