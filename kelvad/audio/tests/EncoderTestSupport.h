#pragma once
// What the encoder tests share: a registered application with its run report, a scratch
// folder, the PCM every encoder takes and mutagen's reading of a file's tags.

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <string>

#include "kelvad/audio/AudioSink.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "kuv2/writers/tests/WriterTestSupport.h"

namespace encodertest {

namespace stdfs = std::filesystem;

inline constexpr int kRate = 44100;
inline constexpr int kSeconds = 3;

inline const std::vector<std::int16_t>& stereoPcm() {
    static const std::vector<std::int16_t> pcm = writertest::musicPcm(kRate, 2, kRate * kSeconds);
    return pcm;
}

inline CTagMap sampleTags() {
    return {{u"title", u"Glasswing"},    {u"artist", u"The Lanterns"},
            {u"albumtitle", u"Harbour"}, {u"albumartist", u"The Lanterns"},
            {u"tracknumber", u"7"},      {u"genre", u"Folk"},
            {u"date", u"1999"}};
}

inline std::u16string widePath(const stdfs::path& path) {
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// Feeds the PCM in blocks of a tenth of a second, as the ripping loop does; false when a
// Write failed.
inline bool writeBlocks(IAudioSink& sink, const std::vector<std::int16_t>& pcm, int channels) {
    const std::size_t block = static_cast<std::size_t>(kRate / 10 * channels);
    for (std::size_t at = 0; at < pcm.size(); at += block) {
        const std::size_t count = std::min(block, pcm.size() - at);
        if (!sink.Write(pcm.data() + at, static_cast<int>(count / channels))) {
            return false;
        }
    }
    return true;
}

// mutagen's view: "length=<seconds>" and the "key=value" lines of the tags it finds (WMA
// attributes under the easy names; WAVE files' RIFF INFO list, which mutagen leaves alone, read
// by hand).
inline std::string mutagenTags(const stdfs::path& file) {
    const std::string script = R"(
import struct, sys, mutagen
path = sys.argv[1]
f = mutagen.File(path, easy=True)
print('length=%.3f' % f.info.length)
tags = {}
if path.endswith('.wav'):
    data = open(path, 'rb').read()
    names = {b'INAM': 'title', b'IART': 'artist', b'ICRD': 'date', b'IGNR': 'genre'}
    pos = 12
    while pos + 8 <= len(data):
        size = struct.unpack('<I', data[pos + 4:pos + 8])[0]
        if data[pos:pos + 4] == b'LIST' and data[pos + 8:pos + 12] == b'INFO':
            at = pos + 12
            while at + 8 <= pos + 8 + size:
                n = struct.unpack('<I', data[at + 4:at + 8])[0]
                key = names.get(data[at:at + 4], data[at:at + 4].decode())
                tags[key] = data[at + 8:at + 8 + n].rstrip(bytes(1)).decode()
                at += 8 + n + (n & 1)
        pos += 8 + size + (size & 1)
elif type(f).__name__ == 'ASF':
    names = {'Title': 'title', 'Author': 'artist', 'WM/AlbumTitle': 'album',
             'WM/AlbumArtist': 'albumartist', 'WM/TrackNumber': 'tracknumber',
             'WM/Genre': 'genre', 'WM/Year': 'date'}
    for key, values in f.tags.items():
        if key in names:
            tags[names[key]] = str(values[0])
else:
    for key in ('title', 'artist', 'album', 'albumartist', 'tracknumber', 'genre', 'date'):
        values = (f.tags or {}).get(key)
        if values:
            tags[key] = values[0]
for key in sorted(tags):
    print('%s=%s' % (key, tags[key]))
)";
    return tooltest::captureAll(vanto::testing::systemPython() + " -c " + tooltest::quote(script) +
                                " " + tooltest::quote(file));
}

// A test with a registered application whose run report is ready.
class EncoderTest : public writertest::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        app.report.Init();
    }
    std::string report() { return app.report.ToString(); }

    support_test::FakeApp app;
};

// Lowers the file-size limit of this process while it lives (SIGXFSZ ignored, so a write
// past it fails with EFBIG instead of ending the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace encodertest
