// Tags of 10,000 small audio files (MP3, FLAC, Ogg Vorbis, Opus, M4A, WMA and WAVE in turn, a
// 50 KiB cover on every tenth) read through the tag factory beside a mutagen script reading
// the same fields of the same files in the same run, and then written by both. The files are
// read once before the rounds (warm cache); Python times only its own loop. Both sides count
// the non-empty fields and the covers they saw, and the counts must agree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filetag/FileTagFactory.h"
#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

namespace fs = std::filesystem;
using vanto::P;
using vanto::String;

constexpr int kFiles = 10000;
constexpr int kRounds = 3;
// The order matters twice: file i gets entry i % 7, and the file count printed for writing relies
// on wav being last.
const std::vector<std::string> kExtensions = {"mp3", "flac", "ogg", "opus", "m4a", "wma", "wav"};

// Tags one file of each kind (and a second with the cover) with mutagen; WAVE files get their
// INFO chunk from us, as mutagen has no writer for it.
constexpr const char* kPythonTag = R"PY(
import base64, sys
import mutagen
from mutagen import asf, flac, id3, mp4
path, cover = sys.argv[1], sys.argv[2]
data = open(cover, 'rb').read() if cover else None
f = {'title': 'A Title', 'artist': 'Some Artist', 'album': 'The Album', 'albumartist': 'Band',
     'track': '3/12', 'date': '2015', 'genre': 'Pop'}
low = path.lower()
if low.endswith('.mp3'):
    t = id3.ID3()
    for k, c in (('title', id3.TIT2), ('artist', id3.TPE1), ('album', id3.TALB),
                 ('albumartist', id3.TPE2), ('track', id3.TRCK), ('date', id3.TDRC),
                 ('genre', id3.TCON)):
        t.add(c(encoding=3, text=[f[k]]))
    if data:
        t.add(id3.APIC(encoding=3, mime='image/jpeg', type=3, desc='', data=data))
    t.save(path)
elif low.endswith(('.flac', '.ogg', '.opus')):
    m = mutagen.File(path)
    for k, n in (('title', 'TITLE'), ('artist', 'ARTIST'), ('album', 'ALBUM'),
                 ('albumartist', 'ALBUMARTIST'), ('track', 'TRACKNUMBER'), ('date', 'DATE'),
                 ('genre', 'GENRE')):
        m[n] = f[k]
    if data:
        p = flac.Picture(); p.type, p.mime, p.data = 3, 'image/jpeg', data
        if low.endswith('.flac'):
            m.add_picture(p)
        else:
            m['METADATA_BLOCK_PICTURE'] = [base64.b64encode(p.write()).decode()]
    m.save()
elif low.endswith('.m4a'):
    m = mp4.MP4(path)
    m['\xa9nam'], m['\xa9ART'], m['\xa9alb'] = f['title'], f['artist'], f['album']
    m['aART'], m['\xa9day'], m['\xa9gen'], m['trkn'] = f['albumartist'], f['date'], f['genre'], [(3, 12)]
    if data:
        m['covr'] = [mp4.MP4Cover(data, mp4.MP4Cover.FORMAT_JPEG)]
    m.save()
elif low.endswith('.wma'):
    m = asf.ASF(path)
    for k, n in (('title', 'Title'), ('artist', 'Author'), ('album', 'WM/AlbumTitle'),
                 ('albumartist', 'WM/AlbumArtist'), ('track', 'WM/TrackNumber'),
                 ('date', 'WM/Year'), ('genre', 'WM/Genre')):
        m[n] = [f[k]]
    if data:
        import struct
        m['WM/Picture'] = [asf.ASFByteArrayAttribute(struct.pack('<bI', 3, len(data)) +
                           'image/jpeg'.encode('utf-16-le') + b'\0\0\0\0' + data)]
    m.save()
)PY";

// Reads title, artist, album, album artist, track, date, genre and the cover count of every
// file named in the list file; prints the seconds, the non-empty fields and the covers.
constexpr const char* kPythonRead = R"PY(
import struct, sys, time
import mutagen
from mutagen import asf, id3, mp4
paths = open(sys.argv[1]).read().split('\n')

def riff_info(path):
    out = {}
    with open(path, 'rb') as fp:
        data = fp.read()
    at = 12
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        if cid == b'LIST' and data[at + 8:at + 12] == b'INFO':
            p, end = at + 12, at + 8 + size
            while p + 8 <= end:
                eid, esize = data[p:p + 4], struct.unpack_from('<I', data, p + 4)[0]
                out[eid] = data[p + 8:p + 8 + esize].rstrip(b'\0').decode('latin-1')
                p += 8 + esize + (esize & 1)
        at += 8 + size + (size & 1)
    return [out.get(k, '') for k in (b'INAM', b'IART', b'ICRD', b'IGNR')], 0

def fields(path):
    m = mutagen.File(path)
    t = m.tags
    if path.endswith('.mp3'):
        v = [str(t[k].text[0]) if k in t else '' for k in ('TIT2', 'TPE1', 'TALB', 'TPE2', 'TRCK', 'TDRC', 'TCON')]
        return v, len(t.getall('APIC'))
    if path.endswith('.flac'):
        return [t.get(k, [''])[0] for k in ('title', 'artist', 'album', 'albumartist', 'tracknumber', 'date', 'genre')], len(m.pictures)
    if path.endswith(('.ogg', '.opus')):
        return [t.get(k, [''])[0] for k in ('title', 'artist', 'album', 'albumartist', 'tracknumber', 'date', 'genre')], len(t.get('metadata_block_picture', []))
    if path.endswith('.m4a'):
        v = [str(t[k][0]) if k in t else '' for k in ('\xa9nam', '\xa9ART', '\xa9alb', 'aART', '\xa9day', '\xa9gen')]
        v.append('%d/%d' % t['trkn'][0] if 'trkn' in t else '')
        return v, len(t.get('covr', []))
    if path.endswith('.wma'):
        return [str(t[k][0]) if k in t else '' for k in ('Title', 'Author', 'WM/AlbumTitle', 'WM/AlbumArtist', 'WM/TrackNumber', 'WM/Year', 'WM/Genre')], len(t.get('WM/Picture', []))
    return riff_info(path)

start = time.perf_counter()
filled = covers = 0
for path in paths:
    v, c = fields(path)
    filled += sum(1 for x in v if x)
    covers += c
print(time.perf_counter() - start, filled, covers)
)PY";

// Sets the seven fields of every file and saves it.
constexpr const char* kPythonWrite = R"PY(
import sys, time
import mutagen
from mutagen import asf, id3, mp4
paths = [p for p in open(sys.argv[1]).read().split('\n') if not p.endswith('.wav')]
start = time.perf_counter()
for i, path in enumerate(paths):
    m = mutagen.File(path)
    title = 'New title %d' % i
    if path.endswith('.mp3'):
        m.tags.add(id3.TIT2(encoding=3, text=[title])); m.tags.add(id3.TPE1(encoding=3, text=['New Artist']))
        m.tags.add(id3.TALB(encoding=3, text=['New Album'])); m.tags.add(id3.TPE2(encoding=3, text=['New Band']))
        m.tags.add(id3.TRCK(encoding=3, text=['4/9'])); m.tags.add(id3.TDRC(encoding=3, text=['2020']))
        m.tags.add(id3.TCON(encoding=3, text=['Rock']))
        m.save(v2_version=3)
    elif path.endswith(('.flac', '.ogg', '.opus')):
        m['TITLE'], m['ARTIST'], m['ALBUM'], m['ALBUMARTIST'] = title, 'New Artist', 'New Album', 'New Band'
        m['TRACKNUMBER'], m['DATE'], m['GENRE'] = '4/9', '2020', 'Rock'
        m.save()
    elif path.endswith('.m4a'):
        m['\xa9nam'], m['\xa9ART'], m['\xa9alb'], m['aART'] = title, 'New Artist', 'New Album', 'New Band'
        m['trkn'], m['\xa9day'], m['\xa9gen'] = [(4, 9)], '2020', 'Rock'
        m.save()
    elif path.endswith('.wma'):
        for k, v in (('Title', title), ('Author', 'New Artist'), ('WM/AlbumTitle', 'New Album'),
                     ('WM/AlbumArtist', 'New Band'), ('WM/TrackNumber', '4/9'), ('WM/Year', '2020'),
                     ('WM/Genre', 'Rock')):
            m.tags[k] = [v]
        m.save()
print(time.perf_counter() - start, len(paths))
)PY";

P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::globalObject<vanto::IPathes>()->pathToUri(String::fromUTF8Bytes(path.string()));
}

// True when the command exits with 0. A missing program makes the shell return a non-zero code, so
// this also detects encoders that are not installed.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

struct SCounts {
    long filled = 0;
    long covers = 0;
};

// Opens a tag per file through the factory and tallies what it returns. If every value reads back,
// the 8572 other files give 7 fields each and the 1428 WAVE files 4, so filled is 60,004 + 5,712 =
// 65,716.
SCounts readAll(const std::vector<P<vanto::IURI>>& files) {
    SCounts counts;
    auto& factory = vanto::globalObject<filetag::CFileTagFactory>();
    for (const P<vanto::IURI>& uri : files) {
        const P<filetag::IFileTag> tag = factory->createFileTag(uri);
        for (const String& value :
             {tag->getTitle(), tag->getArtist(), tag->getAlbumTitle(), tag->getAlbumArtist(),
              tag->getTrackNumber(), tag->getDate(), tag->getGenre()}) {
            counts.filled += value.isEmpty() ? 0 : 1;
        }
        // Tags without this interface add nothing to the covers, just as riff_info() in the script
        // returns 0 for WAVE files.
        if (auto* covers = vanto::interfaceCast<filetag::ICoverArtFileTag>(tag.get())) {
            counts.covers += covers->getCoverArtCount();
        }
    }
    return counts;
}

// Sets the fields kPythonWrite sets, with the same values. wave selects the group: false handles
// all but the .wav files, true handles those alone, so the pass compared with mutagen contains no
// WAVE file.
void writeAll(const std::vector<P<vanto::IURI>>& files, bool wave) {
    auto& factory = vanto::globalObject<filetag::CFileTagFactory>();
    int i = 0;
    for (const P<vanto::IURI>& uri : files) {
        if (uri->getExtension() == ".wav" ? !wave : wave) {
            continue;
        }
        const P<filetag::IFileTag> tag = factory->createFileTag(uri);
        // i advances for written files and not for skipped ones, matching enumerate() over the
        // script's filtered list. In the pass without WAVE, track6.wav is skipped and track7.mp3
        // becomes "New title 6" on both sides.
        tag->setTitle(String::fromUTF8Bytes("New title " + std::to_string(i++)));
        tag->setArtist("New Artist");
        tag->setAlbumTitle("New Album");
        tag->setAlbumArtist("New Band");
        tag->setTrackNumber("4/9");
        tag->setDate("2020");
        tag->setGenre("Rock");
        tag->save();
    }
}

// Wall-clock seconds of one call. The work's return value is dropped, so results have to leave
// through captured references, as counts does in main().
double secondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const vanto::testing::TemporaryFolder folder;
    const fs::path base = folder.path() / "base";
    fs::create_directories(base);
    const std::string python = vanto::testing::systemPython();
    // Quotes a path for the shell. A path with a single quote in it would end the quoting early.
    const auto q = [](const fs::path& p) { return "'" + p.string() + "'"; };
    const fs::path wav = base / "plain.wav";
    // The chain stops at the first failure, and the WAVE file must come first because every
    // encoder reads it. 17,640 zero bytes at 4 bytes per frame are 4,410 frames, or 0.1 s of
    // silence at 44,100 Hz, which keeps the files small.
    if (!run(python +
             " -c \"import wave,sys; w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); "
             "w.setsampwidth(2); w.setframerate(44100); w.writeframes(bytes(17640))\" " +
             q(wav)) ||
        !run("lame --silent -b 64 " + q(wav) + " " + q(base / "plain.mp3")) ||
        !run("flac -s -f -o " + q(base / "plain.flac") + " " + q(wav)) ||
        !run("oggenc -Q -o " + q(base / "plain.ogg") + " " + q(wav)) ||
        !run("opusenc --quiet " + q(wav) + " " + q(base / "plain.opus")) ||
        !run("ffmpeg -v error -y -i " + q(wav) + " -c:a aac -b:a 64k " + q(base / "plain.m4a")) ||
        !run("ffmpeg -v error -y -i " + q(wav) + " -c:a wmav2 -b:a 64k " + q(base / "plain.wma"))) {
        std::printf("the encoders are missing (lame, flac, vorbis-tools, opus-tools, ffmpeg)\n");
        return 1;
    }
    // The length is given because the fifth byte is zero: the constructor for C strings would stop
    // after four bytes.
    std::string cover = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    // Pads to exactly 51,200 bytes, one byte per step. The largest product, 51,189 * 7919, is
    // about 405 million and fits an int. The result is no real picture, which suffices for
    // counting covers.
    for (int i = 0; cover.size() < 50 * 1024; ++i) {
        cover += static_cast<char>((i * 7919) >> 3);
    }
    std::ofstream(base / "cover.jpg", std::ios::binary) << cover;
    // Makes two templates per kind, tagged.* and cover.*, which the loop further down copies.
    // Tagging the files one by one would need a Python start for nearly every file.
    for (const std::string& ext : kExtensions) {
        for (const bool withCover : {false, true}) {
            const fs::path file = base / ((withCover ? "cover." : "tagged.") + ext);
            // Both variants start from the plain file, so the cover version does not inherit the
            // tags of the other one.
            fs::copy_file(base / ("plain." + ext), file, fs::copy_options::overwrite_existing);
            // WAVE gets four fields, the ones riff_info() looks up, and no cover in either
            // variant. cover.wav still has to exist, because the copying loop picks the name
            // without regard to the kind.
            if (ext == "wav") {
                const P<filetag::IFileTag> tag =
                    vanto::globalObject<filetag::CFileTagFactory>()->createFileTag(uriOf(file));
                tag->setTitle("A Title");
                tag->setArtist("Some Artist");
                tag->setDate("2015");
                tag->setGenre("Pop");
                tag->save();
                continue;
            }
            // The script reads sys.argv[2] unconditionally, so the second argument is passed even
            // when there is no cover.
            const auto tagged = vanto::testing::runPythonWith(
                python, kPythonTag,
                {file.string(), withCover ? (base / "cover.jpg").string() : std::string()});
            if (tagged.exitCode != 0) {
                std::printf("mutagen could not tag %s: %s\n", file.c_str(), tagged.output.c_str());
                return 1;
            }
        }
    }
    const fs::path files = folder.path() / "files";
    fs::create_directories(files);
    std::vector<P<vanto::IURI>> uris;
    std::string list;
    std::uintmax_t bytes = 0;
    // Kinds repeat every 7 files and covers every 10. As 7 and 10 share no factor, covers reach
    // every kind's turn: file 9 is an ogg, 19 a wma, 29 a flac. Of the 1000 cover slots 142 fall
    // on WAVE files (69, 139 and so on), which leaves 858 files with a cover.
    for (int i = 0; i < kFiles; ++i) {
        const std::string& ext = kExtensions[static_cast<std::size_t>(i) % kExtensions.size()];
        const fs::path source = base / ((i % 10 == 9 ? "cover." : "tagged.") + ext);
        const fs::path target = files / ("track" + std::to_string(i) + "." + ext);
        fs::copy_file(source, target);
        bytes += fs::file_size(target);
        uris.push_back(uriOf(target));
        // The newline goes before each path but the first. One at the end would give the script's
        // split() an empty last path, which it would try to open.
        list += (list.empty() ? "" : "\n") + target.string();
    }
    // The stream is a temporary and closes at the end of the statement, so the list is written out
    // before a script reads it.
    std::ofstream(folder.path() / "list.txt") << list;
    std::printf("%d files, %.1f MiB\n", kFiles, static_cast<double>(bytes) / (1024.0 * 1024.0));

    readAll(uris);  // warm the cache
    std::vector<double> ours, peer;
    SCounts counts;
    // The sides take turns within a round, so a slow spell of the machine is less likely to hit
    // just one of them. The URIs are built beforehand, as the script reads its list before
    // starting its clock.
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(secondsOf([&] { counts = readAll(uris); }));
        const auto result = vanto::testing::runPythonWith(python, kPythonRead,
                                                          {(folder.path() / "list.txt").string()});
        double seconds = 0;
        long filled = 0, covers = 0;
        // The output is parsed after an exit code of 0, and all three numbers must be there;
        // otherwise the text the script printed is shown.
        if (result.exitCode != 0 ||
            std::sscanf(result.output.c_str(), "%lf %ld %ld", &seconds, &filled, &covers) != 3) {
            std::printf("mutagen could not read the files: %s\n", result.output.c_str());
            return 1;
        }
        // Equal totals show that both sides found the same amount of data. Without that the times
        // would compare different work, so the run ends here.
        if (filled != counts.filled || covers != counts.covers) {
            std::printf("the readers disagree: %ld fields, %ld covers against %ld, %ld\n",
                        counts.filled, counts.covers, filled, covers);
            return 1;
        }
        peer.push_back(seconds);
    }
    const double oursBest = *std::min_element(ours.begin(), ours.end());
    const double peerBest = *std::min_element(peer.begin(), peer.end());
    std::printf(
        "read 7 fields and the cover count of each file (%ld fields, %ld covers), best of %d:\n",
        counts.filled, counts.covers, kRounds);
    std::printf("  tag factory     %8.1f ms\n", oursBest * 1000);
    std::printf("  python mutagen  %8.1f ms\n", peerBest * 1000);
    std::printf("  ours / mutagen: %.3fx (goal: at most 1.05x)\n", oursBest / peerBest);

    // Writing: the same seven fields set and saved, on copies of their own for each side.
    const double oursWrite = secondsOf([&] { writeAll(uris, false); });
    const double oursWave = secondsOf([&] { writeAll(uris, true); });
    // list.txt names the same paths as uris, so the script opens files that already hold the
    // values the factory has just saved.
    const auto written = vanto::testing::runPythonWith(python, kPythonWrite,
                                                       {(folder.path() / "list.txt").string()});
    double peerWrite = 0;
    // The script also prints its number of files; the format reads the seconds and ignores the
    // rest.
    if (written.exitCode != 0 || std::sscanf(written.output.c_str(), "%lf", &peerWrite) != 1) {
        std::printf("mutagen could not write the files: %s\n", written.output.c_str());
        return 1;
    }
    // 10,000 / 7 rounds down to 1428. That is the exact number of WAVE files because wav is the
    // last kind: the remainder of 4 goes to the first four kinds. The line prints 8572.
    std::printf("write 7 fields and save (files other than WAVE, %d files):\n",
                kFiles - kFiles / static_cast<int>(kExtensions.size()));
    std::printf("  tag factory     %8.1f ms\n", oursWrite * 1000);
    std::printf("  python mutagen  %8.1f ms\n", peerWrite * 1000);
    std::printf("  ours / mutagen: %.3fx\n", oursWrite / peerWrite);
    std::printf("  WAVE files (ours alone, mutagen has no INFO writer): %.1f ms\n",
                oursWave * 1000);
    // Reaching the goal is not checked: the ratios are printed, and the exit code is 0 whatever
    // they are.
    return 0;
}
