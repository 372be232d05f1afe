#pragma once
// Audio fixtures for the tag tests, made once per test run with the system's encoders from a
// quarter second of generated sound, and the mutagen helper that reads and writes their tags as
// an independent peer.

#include <filesystem>
#include <map>
#include <string>

#include "filetag/FileTag.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace filetag::testing {

namespace fs = std::filesystem;

// The folder with the untagged fixtures ("plain.mp3", "plain.flac", ...), "cover.jpg" (JFIF)
// and "cover.png"; made on first use.
const fs::path& fixtureFolder();
// Whether the encoders and mutagen are there; tests skip without them.
bool haveFixtureTools();
// A copy of the untagged fixture of the extension ("mp3") in folder, named name + extension.
fs::path copyFixture(const fs::path& folder, const std::string& extension,
                     const std::string& name = "track");

// The fields the tests set, and the JSON mutagen prints for a file.
struct SFields {
    std::string title, artist, album, albumartist, track, date, genre;
};
std::string mutagenRead(const fs::path& file);
// Tags the file with mutagen: the fields and the pictures (type, MIME, file).
void mutagenWrite(const fs::path& file, const SFields& fields,
                  const std::vector<std::tuple<int, std::string, fs::path>>& pictures,
                  const std::string& extraJson = "");
// The decoded PCM of an audio file (ffmpeg), to show that saving tags left the audio alone.
std::string decodedAudioDigest(const fs::path& file);

vanto::P<vanto::IURI> uriOf(const fs::path& path);
std::string readBytes(const fs::path& path);

}  // namespace filetag::testing
