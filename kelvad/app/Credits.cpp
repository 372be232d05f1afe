/*
 * Builds the credits from a fixed table that ties each component to a symbol and a ready-made
 * paragraph. buildCreditsText walks the table, keeps the rows whose component the caller's facts
 * mark as built in, fills in the licence addresses and appends the sound effects credit last.
 * creditComponentSymbol searches the same table, so a caller can find out which symbol speaks for
 * a component. No state is kept between calls.
 */
#include "kelvad/app/Credits.h"

#include "vanto/core/String.h"
#include "vanto/core/URI.h"

namespace {

// One row of the table. Rows are found by their component and not by position, but their order is
// the order of the credits in the text.
struct SCredit {
    ECreditComponent component;
    // The symbol of the library that stands in for the component (null: none does).
    const char* symbol;
    // One or more complete "about" blocks, so paragraphs can be joined without a separator.
    // Literal angle brackets have to be written as entities, and placeholders stand between
    // percent signs.
    const char16_t* text;
};

// The libraries standing in for the components: none for the software renderer, libmpg123
// for the MPEG audio decoder, libvorbis and libFLAC for the engine's two audio plug-ins, wx
// itself, libcurl for the portal library and FFmpeg's codecs for the movie-disc engine.
const SCredit kCredits[] = {
    {ECreditComponent::SoftwareRenderer, nullptr,
     u"<about><p>This product includes SwiftShader Software 3D Rendering Technology,<br/>"
     u"Copyright (c) TransGaming Inc.</p></about>"},
    {ECreditComponent::MpegAudioDecoder, "mpg123_init",
     u"<about><p>MPEG Layer-3 audio decoding technology licensed from Fraunhofer Institut and "
     u"THOMSON Multimedia.</p></about>"
     u"<about><p>%LONGAPPNAME% uses the DecMPA library. "
     u"The source code of the DecMPA library is available at https://www.mpg123.de."
     u"</p></about>"},
    {ECreditComponent::OggVorbis, "vorbis_info_init",
     u"<about><p>%LONGAPPNAME% uses parts of the OggVorbis library.<br/> "
     u"More information about OggVorbis is available at https://xiph.org/vorbis/."
     u"</p></about>"},
    {ECreditComponent::Flac, "FLAC__stream_decoder_new",
     u"<about><p>%LONGAPPNAME% uses parts of the FLAC library.<br/>"
     u"More information about FLAC is available at https://xiph.org/flac/.</p></about>"},
    {ECreditComponent::WxWidgets, "",
     u"<about><p>%LONGAPPNAME% uses the wxWidgets library. "
     u"The source code of the wxWidgets library is available at https://www.wxwidgets.org ."
     u"</p></about>"},
    {ECreditComponent::Curl, "curl_easy_init",
     u"<about><p>%LONGAPPNAME% uses libcurl "
     u"Copyright (c) 1997-2022, Daniel Stenberg, &lt;daniel@haxx.se&gt;, et al."
     u", (%LICENSE%)</p></about>"},
    {ECreditComponent::Ffmpeg, "avcodec_version",
     u"<about><p>%LONGAPPNAME% uses parts of the ffmpeg.library (https://ffmpeg.org), which "
     u"is copyright (c)2001 the FFmpeg developers. The library is "
     u"covered by the GNU Lesser General Public License "
     u"version 2.1 (%LGPL%).</p></about>"},
};

// Kept out of the table because it depends on a flag of its own and not on a component.
constexpr const char16_t* kSoundEffectsCredit =
    u"<about><p>%LONGAPPNAME% uses sounds from the https://freesound.org website.</p></about>";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" in "aba" gives "aabaa" and ends. The searched text must not be
// empty, as it would then be found at every position without end.
void replaceAll(std::u16string& text, const std::u16string& what, const std::u16string& with) {
    for (std::size_t at = text.find(what); at != std::u16string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// The licence texts as the system's packages install them.
constexpr const char* kCurlLicence = "/usr/share/doc/libcurl4/copyright";
// Both paths are absolute and are only turned into addresses here; this code does not look whether
// the files are installed.
constexpr const char* kLgplLicence = "/usr/share/common-licenses/LGPL-2.1";

// Turns an absolute UTF-8 path into the text of a URI with the "file" scheme, ready to stand in a
// paragraph.
std::u16string licenceAddress(const char* file) {
    const vanto::String path = vanto::String::fromUTF8Bytes(file);
    const auto uri = vanto::newObject<vanto::CURI>(
        vanto::String(u"file"), path, vanto::String(u""), vanto::String(vanto::null),
        vanto::String(vanto::null), vanto::String(vanto::null), vanto::String(vanto::null));
    return uri->toString().toStdU16String();
}

}  // namespace

const char* creditComponentSymbol(ECreditComponent component) {
    for (const SCredit& credit : kCredits) {
        if (credit.component == component) {
            return credit.symbol;
        }
    }
    // Reached for a value without a row, such as Count. The answer is the same null as for a
    // component that has a row but no library.
    return nullptr;
}

std::u16string buildCreditsText(const SCreditFacts& facts) {
    std::u16string text;
    for (const SCredit& credit : kCredits) {
        // The component's number is the index into builtIn, which has Count entries, so a new
        // component must be added ahead of Count.
        if (!facts.builtIn[static_cast<std::size_t>(credit.component)]) {
            continue;
        }
        std::u16string paragraph = credit.text;
        // The address is built only for a paragraph that asks for it. %LONGAPPNAME% passes through
        // untouched, here and in the sound effects credit.
        if (paragraph.find(u"%LICENSE%") != std::u16string::npos) {
            replaceAll(paragraph, u"%LICENSE%", licenceAddress(kCurlLicence));
        }
        if (paragraph.find(u"%LGPL%") != std::u16string::npos) {
            replaceAll(paragraph, u"%LGPL%", licenceAddress(kLgplLicence));
        }
        text += paragraph;
    }
    if (facts.soundEffects) {
        text += kSoundEffectsCredit;
    }
    return text;
}
