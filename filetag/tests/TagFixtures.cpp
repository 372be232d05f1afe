/*
 * Turns one generated WAV into small audio files by running command-line encoders, and drives a
 * Python script that reads and writes their tags. The shared folder is filled on first use, and
 * copyFixture hands out copies from it, so a test can change its file without spoiling the next
 * one's. mutagenWrite passes its values to the script through a temporary JSON file. The commands
 * need installed encoders, so tests ask haveFixtureTools before they touch the folder.
 */
#include "TagFixtures.h"

#include <mutex>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"

namespace filetag::testing {

namespace {

std::string tool() {
    return tooltest::quote(std::string(FILETAG_TEST_DIR) + "/mutagen_tool.py");
}

// Turns a non-zero exit status into an exception, so a failed encoder stops the test at its cause.
void mustRun(const std::string& command) {
    if (tooltest::run(command) != 0) {
        throw std::runtime_error("fixture command failed: " + command);
    }
}

}  // namespace

bool haveFixtureTools() {
    // A static local keeps the answer for the whole process. Mutagen is a module and no program,
    // so a trial import shows whether it is there.
    static const bool present = [] {
        return tooltest::haveTools(
                   {"lame", "flac", "oggenc", "opusenc", "ffmpeg", "/usr/bin/python3"}) &&
               tooltest::run("/usr/bin/python3 -c 'import mutagen' 2>/dev/null") == 0;
    }();
    return present;
}

const fs::path& fixtureFolder() {
    static tooltest::TempDir folder("filetag-fixtures");
    static std::once_flag made;
    // If a command throws, call_once leaves the flag unset and the next caller runs the whole list
    // again.
    std::call_once(made, [] {
        const fs::path dir = folder.path;
        const std::string wav = tooltest::quote((dir / "plain.wav").string());
        // 11025 frames at 44100 Hz make 0.25 s; with two channels of two bytes that is 44100 bytes
        // of samples.
        mustRun(
            "/usr/bin/python3 -c \"import wave,math,struct,sys\n"
            "w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); w.setsampwidth(2); "
            "w.setframerate(44100)\n"
            "w.writeframes(b''.join(struct.pack('<hh',int(8000*math.sin(i/20)),"
            "int(6000*math.sin(i/31))) for i in range(11025)))\" " +
            wav);
        const auto out = [&](const char* name) { return tooltest::quote((dir / name).string()); };
        mustRun("lame --silent -b 64 " + wav + " " + out("plain.mp3"));
        mustRun("flac -s -f -o " + out("plain.flac") + " " + wav);
        mustRun("oggenc -Q -o " + out("plain.ogg") + " " + wav);
        mustRun("opusenc --quiet " + wav + " " + out("plain.opus"));
        mustRun("ffmpeg -v error -y -i " + wav + " -c:a aac -b:a 64k " + out("plain.m4a"));
        mustRun("ffmpeg -v error -y -i " + wav + " -c:a wmav2 -b:a 64k " + out("plain.wma"));
        // The two covers differ in size and format, so their hashes tell them apart in the round
        // trip.
        mustRun("ffmpeg -v error -y -f lavfi -i color=c=red:s=24x16 -frames:v 1 " +
                out("cover.jpg"));
        mustRun("ffmpeg -v error -y -f lavfi -i color=c=blue:s=20x12 -frames:v 1 " +
                out("cover.png"));
        // A Monkey's Audio stand-in: tags are read without the audio's properties.
        std::string ape = "MAC ";
        ape.append(2044, '\0');
        tooltest::writeFile(dir / "plain.ape", ape);
    });
    return folder.path;
}

fs::path copyFixture(const fs::path& folder, const std::string& extension,
                     const std::string& name) {
    const fs::path target = folder / (name + "." + extension);
    fs::copy_file(fixtureFolder() / ("plain." + extension), target,
                  fs::copy_options::overwrite_existing);
    return target;
}

std::string mutagenRead(const fs::path& file) {
    int status = 0;
    const std::string text = tooltest::capture(
        "/usr/bin/python3 " + tool() + " read " + tooltest::quote(file.string()), &status);
    if (status != 0) {
        throw std::runtime_error("mutagen could not read " + file.string());
    }
    return text;
}

void mutagenWrite(const fs::path& file, const SFields& f,
                  const std::vector<std::tuple<int, std::string, fs::path>>& pictures,
                  const std::string& extraJson) {
    // Quotes and backslashes get a backslash before them; other bytes go through as they are, so
    // values must hold no line breaks or other control characters.
    const auto q = [](const std::string& s) {
        std::string out = "\"";
        for (const char c : s) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        return out + "\"";
    };
    std::string tags = "{\"fields\": {\"title\": " + q(f.title) + ", \"artist\": " + q(f.artist) +
                       ", \"album\": " + q(f.album) + ", \"albumartist\": " + q(f.albumartist) +
                       ", \"track\": " + q(f.track) + ", \"date\": " + q(f.date) +
                       ", \"genre\": " + q(f.genre) + "}, \"pictures\": [";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& [type, mime, path] = pictures[i];
        tags += (i ? ", " : "") + std::string("{\"type\": ") + std::to_string(type) +
                ", \"mime\": " + q(mime) + ", \"file\": " + q(path.string()) + "}";
    }
    // extraJson lands right after the pictures list, so it must start with its own comma.
    tags += "]" + extraJson + "}";
    const fs::path tagsFile = file.string() + ".json";
    tooltest::writeFile(tagsFile, tags);
    mustRun("/usr/bin/python3 " + tool() + " write " + tooltest::quote(file.string()) + " " +
            tooltest::quote(tagsFile.string()));
    fs::remove(tagsFile);
}

// Decodes the audio streams to 16-bit samples and leaves out pictures; the result is sha1sum's
// whole output, good for comparing two calls.
std::string decodedAudioDigest(const fs::path& file) {
    return tooltest::capture("ffmpeg -v error -i " + tooltest::quote(file.string()) +
                             " -map 0:a -f s16le - | sha1sum");
}

vanto::P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::globalObject<vanto::IPathes>()->pathToUri(
        vanto::String::fromUTF8Bytes(path.string()));
}

std::string readBytes(const fs::path& path) {
    return tooltest::readFile<std::string>(path);
}

}  // namespace filetag::testing
