/*
 * Run walks the track list and hands each index to RipTrack, which moves audio block by block from
 * the disc reader through the resampler, or straight on, into an encoder. The ETrackEnd it returns
 * decides whether Run goes on to the next track or ends with an error text. Questions block the
 * ripping thread in Ask until the page or Stop answers. m_lock guards the open question and the
 * results that other threads may fetch, m_stop is atomic, and the counters and playlist items
 * belong to the ripping thread alone. The playlist is saved only after the loop has gone through
 * the whole list.
 */
#include "kelvad/rip/RipThread.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipEncoders.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/SimpleResampler.h"
#include "kelvad/support/TextHelpers.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vorx/AudioDisc.h"

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const std::u16string& path) {
    return fs::path(wstringToUtf8(path));
}

// With the error_code overload nothing is thrown; a path that cannot be queried counts as not
// there.
bool pathExists(const std::u16string& path) {
    std::error_code error;
    return fs::exists(pathOf(path), error);
}

// A file that is not there is no error, so this may follow an encoder that never got as far as
// creating one.
void removeFile(const std::u16string& path) {
    std::error_code error;
    fs::remove(pathOf(path), error);
}

bool ensureFolder(const std::u16string& folder) {
    std::error_code error;
    const fs::path path = pathOf(folder);
    if (fs::is_directory(path, error)) {
        return true;
    }
    // The outcome is taken from a second is_directory, because create_directories also returns
    // false when the folder has come into being in the meantime.
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

// Interleaved 16-bit stereo frames of CD audio.
constexpr std::uint32_t kFrameBytes = 4;

}  // namespace

CRipThread::CRipThread(const CRipAudioContext& context, IRipThreadHost& host)
    : m_context(context), m_host(host) {}

// Stop has to come first: it answers an open question, without which Join could wait for the user
// without end.
CRipThread::~CRipThread() {
    Stop();
    Join();
}

void CRipThread::Start(std::function<void(bool)> done) {
    // The previous run must be over before m_stop is cleared, or it would miss its own stop
    // request; assigning to a std::thread that is still joinable would also terminate the program.
    Join();
    m_stop = false;
    m_thread = std::thread([this, done = std::move(done)] {
        const bool result = Run();
        if (done) {
            done(result);
        }
    });
}

void CRipThread::Join() {
    // A thread cannot join itself, so a call from the ripping thread, for instance out of the done
    // callback, returns at once.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void CRipThread::Stop() {
    // The flag is set before the question is looked up, while Ask registers the question before it
    // reads the flag. Whichever order the two threads run in, at least one side sees the other and
    // the question gets its No.
    m_stop = true;
    std::shared_ptr<CRipQuestion> open;
    {
        const std::lock_guard guard(m_lock);
        open = m_question;
    }
    if (open) {
        open->Answer(false);
    }
}

std::u16string CRipThread::GetErrorText() const {
    const std::lock_guard guard(m_lock);
    return m_errorText;
}

std::vector<std::u16string> CRipThread::GetWrittenFiles() const {
    const std::lock_guard guard(m_lock);
    return m_written;
}

std::u16string CRipThread::GetPlaylistPath() const {
    const std::lock_guard guard(m_lock);
    return m_playlistPath;
}

void CRipThread::SetError(const std::u16string& text) {
    const std::lock_guard guard(m_lock);
    m_errorText = text;
}

std::u16string CRipThread::Text(const char16_t* key, const char16_t* english) {
    return m_host.Localized(key, english);
}

bool CRipThread::Ask(CRipQuestion::EKind kind, const std::u16string& text,
                     const std::u16string& path) {
    // Ownership is shared because Stop and the host may still hold the question after this method
    // has dropped m_question; an answer that comes so late is ignored.
    const auto question = std::make_shared<CRipQuestion>(kind, text, path);
    {
        const std::lock_guard guard(m_lock);
        m_question = question;
    }
    // A Stop that came before the question was registered answers it here.
    if (m_stop) {
        question->Answer(false);
    } else {
        m_host.Ask(question);
    }
    // The wait runs without m_lock, since Stop needs that lock to find the question and answer it.
    const bool answer = question->Wait();
    const std::lock_guard guard(m_lock);
    m_question.reset();
    return answer;
}

bool CRipThread::ReportWriteError(const SRipWriteError& error, bool isLast) {
    m_host.ReportWriteError(error);
    std::u16string text = replaceAllText(
        Text(u"CRipStatusPage.WriteOutputError", u"Error writing output data to file '%FILE%'."),
        u"%FILE%", error.path);
    {
        const std::lock_guard guard(m_lock);
        // Stored before the question is appended, so that the summary at the end of Run lists the
        // failures alone.
        m_failedWrites.push_back(text);
    }
    if (!isLast) {
        text += u"\n\n";
        text +=
            Text(u"CRipStatusPage.WantToContinue", u"Do you want to continue with the next Title?");
    }
    const bool answer =
        Ask(isLast ? CRipQuestion::EKind::lastWriteError : CRipQuestion::EKind::writeError, text,
            error.path);
    // The last track's OK goes on to the end.
    return isLast ? !m_stop : answer;
}

void CRipThread::ApplyReadSpeed() {
    const vorx::Ref<vorx::IAudioDisc> disc = m_context.GetDisc();
    if (!disc) {
        return;
    }
    const auto control = vorx::Ref<vorx::IReadSpeedControl>::adopt(disc->GetReadSpeedControl());
    // The speed is set only where it differs from the current one; without a disc or a speed
    // control the rip goes on at the speed the drive has.
    if (control && control->GetSpeed() != m_context.GetReadSpeed()) {
        control->SetSpeed(m_context.GetReadSpeed());
    }
}

// Selected tracks without an engine track add nothing here. The unit is the input frame, as in
// AddProgress: 176400 bytes count as 44100 frames.
std::uint64_t CRipThread::CountTotalFrames() const {
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < m_context.GetTrackCount(); ++i) {
        const CRipAudioTrack& track = m_context.GetTrack(i);
        if (!track.IsSelected()) {
            continue;
        }
        if (const vorx::Ref<vorx::IAudioDiscTrack> engine = track.GetEngineTrack()) {
            total += engine->GetByteSize() / kFrameBytes;
        }
    }
    return total;
}

// Counts frames read from the disc, not frames encoded, so the output rate has no influence. With
// a scale of 95 and half of the frames done the host gets 47; the cap at 1.0 holds the bar if more
// is read than was counted.
void CRipThread::AddProgress(std::uint64_t frames) {
    m_done += frames;
    // Without audio to read (tracks of no length) the rip is as good as done.
    const double share =
        m_total == 0 ? 1.0
                     : std::min(1.0, static_cast<double>(m_done) / static_cast<double>(m_total));
    m_host.OnProgress(static_cast<std::int32_t>(m_progressScale * share));
}

// Clears the results of the previous run but not m_stop, which only Start resets.
bool CRipThread::Run() {
    {
        const std::lock_guard guard(m_lock);
        m_errorText.clear();
        m_written.clear();
        m_failedWrites.clear();
        m_playlistPath.clear();
    }
    m_playlistItems.clear();
    m_continueRip = true;
    m_done = 0;
    const std::u16string playlistExtension = m_context.GetPlaylistExtension();
    // With a playlist to write, the tracks fill the bar to 95 and the rest follows once the
    // playlist step is over.
    m_progressScale = playlistExtension.empty() ? 100 : 95;
    ApplyReadSpeed();
    m_total = CountTotalFrames();

    bool result = true;
    bool loopCompleted = false;
    const std::u16string folder = m_context.GetOutputFolder();
    if (!ensureFolder(folder)) {
        SetError(
            Text(u"CRipStatusPage.CanNotCreateOutputFolder", u"Could not create output folder."));
        result = false;
    } else {
        const std::int32_t count = m_context.GetTrackCount();
        // The loop ends at the first track that sets result to false; loopCompleted then stays
        // false and no playlist is written.
        for (std::int32_t m = 0; m < count && result; ++m) {
            switch (RipTrack(m, m == count - 1)) {
                case ETrackEnd::done:
                case ETrackEnd::skipped:
                // A failed write does not end the loop if the user goes on; its text waits in
                // m_failedWrites and fails the rip at the end.
                case ETrackEnd::writeFailed:
                    break;
                case ETrackEnd::readFailed:
                    SetError(
                        Text(u"VORX.ErrorReadingDisc", u"Error reading audio data from disc."));
                    result = false;
                    break;
                case ETrackEnd::noStream:
                    SetError(replaceAllText(Text(u"CRipStatusPage.TrackNotReadable",
                                                 u"Track %TRACK% could not be read from the disc."),
                                            u"%TRACK%", m_failedTrack));
                    result = false;
                    break;
                case ETrackEnd::stopped:
                case ETrackEnd::aborted:
                    SetError(Text(u"VORX.ids_user_abort", u"User aborted process."));
                    result = false;
                    break;
            }
            // Catches a Stop that came too late for RipTrack to notice, even after the last track.
            // Files finished by then stay on disk and in m_written.
            if (result && m_stop) {
                result = false;
            }
        }
        loopCompleted = result;
    }
    // A stop takes precedence over an error text set in the loop, such as that of a read error.
    if (!result && m_stop) {
        SetError(Text(u"VORX.ids_user_abort", u"User aborted process."));
    }
    if (loopCompleted && !playlistExtension.empty() && !m_playlistItems.empty()) {
        // Folder and name are joined without a separator, so the output folder has to end with
        // one; the same holds for the track paths in RipTrack.
        const std::u16string path =
            folder + CRipAudioContext::SanitizeName(m_context.GetAlbumArtist(), u"", true) +
            u" - " + CRipAudioContext::SanitizeName(m_context.GetAlbum(), u"", true) +
            playlistExtension;
        try {
            playlist::CPlaylistFactory& factory = playlist::getPlaylistFactory();
            const vanto::P<playlist::IPlaylist> list = factory.createPlaylist();
            for (const auto& [file, title] : m_playlistItems) {
                list->addItem(playlist::createPlaylistItem(vanto::String(file.c_str()),
                                                           vanto::String(title.c_str())));
            }
            factory.savePlaylist(list, vanto::globalObject<vanto::IPathes>()->pathToUri(
                                           vanto::String(path.c_str())));
            const std::lock_guard guard(m_lock);
            m_playlistPath = path;
        } catch (const vanto::CException& error) {
            // A playlist that cannot be saved fails the rip but leaves the ripped files in place.
            // As result is now false, the summary of failed writes below does not replace this
            // text.
            SetError(error.getMessage().toStdU16String());
            result = false;
        }
        m_host.OnProgress(100);
    }
    // Files that could not be written fail the rip once the others are done.
    if (result && loopCompleted) {
        const std::lock_guard guard(m_lock);
        if (!m_failedWrites.empty()) {
            // One line per failed file: two failures give two lines with a single line break
            // between them.
            std::u16string text;
            for (const std::u16string& line : m_failedWrites) {
                text += (text.empty() ? u"" : u"\n") + line;
            }
            m_errorText = text;
            result = false;
        }
    }
    return result;
}

// Rips one track to one file. Apart from a file the user chose to keep, the path ends up holding
// either the complete track or, as far as it can be deleted, nothing.
CRipThread::ETrackEnd CRipThread::RipTrack(std::int32_t index, bool isLast) {
    CRipAudioTrack& track = m_context.GetTrack(index);
    if (!track.IsSelected()) {
        return ETrackEnd::skipped;
    }
    const vorx::Ref<vorx::IAudioDiscTrack> engine = track.GetEngineTrack();
    // Set before the stream is opened, so that Run can name the track on noStream. Without an
    // engine track the position in the list serves: index 2 gives "3".
    m_failedTrack =
        std::u16string(u"") +
        vanto::String::fromInt(engine ? engine->GetNumber() : index + 1).toStdU16String();
    const auto stream =
        vorx::Ref<vorx::IReadStream>::adopt(engine ? engine->CreateReadingStream() : nullptr);
    if (!stream) {
        return ETrackEnd::noStream;
    }
    stream->Rewind();
    const vorx::Ref<vorx::IBufferedReader> reader = m_host.CreateReader(stream.get());
    if (!reader) {
        return ETrackEnd::noStream;
    }
    const std::int32_t format = m_context.GetEffectiveFormat();
    const std::int32_t sampleRate = m_context.GetEffectiveSampleRate();
    const std::int32_t channels = m_context.GetEffectiveChannels();
    const std::int32_t bitrate = m_context.GetEffectiveBitrate();
    const double quality = m_context.GetQuality();
    const std::u16string path = m_context.GetOutputFolder() + m_context.GetOutputFileName(index) +
                                CRipAudioContext::GetFormatExtension(format);
    const std::u16string title = track.GetTags().count(CRipAudioTrack::kTitle) != 0
                                     ? track.GetTags().at(CRipAudioTrack::kTitle)
                                     : std::u16string();
    const SRipWriteError settings{format, path, sampleRate, channels, quality};

    // Asked before the encoder is opened, because from then on every failure removes the file at
    // this path.
    if (pathExists(path)) {
        const std::u16string text = replaceAllText(
            Text(u"CRipStatusPage.FileExists",
                 u"The file '%FILEPATH%' already exists.\nDo you want to overwrite the file?"),
            u"%FILEPATH%", path);
        if (!Ask(CRipQuestion::EKind::overwrite, text, path)) {
            // The file stays as it is, and is part of the album's playlist.
            m_playlistItems.emplace_back(path, title);
            // A No from the user and the No given by Stop look the same here; m_stop tells them
            // apart.
            return m_stop ? ETrackEnd::stopped : ETrackEnd::skipped;
        }
    }

    std::unique_ptr<IAudioSink> encoder = m_host.CreateEncoder(format);
    // A host that returns no encoder of its own gets the standard one for the format.
    if (!encoder) {
        encoder = makeRipEncoder(format);
    }
    if (!encoder->Open(path, sampleRate, channels, isRipWmaFormat(format), quality, bitrate,
                       &track.GetTags())) {
        // The encoder is destroyed before the file is deleted, so that it can no longer hold or
        // write it.
        encoder.reset();
        removeFile(path);
        return ReportWriteError(settings, isLast) ? ETrackEnd::writeFailed : ETrackEnd::aborted;
    }

    // A block of 176400 bytes is 88200 samples or 44100 stereo frames, one second of CD audio.
    std::vector<std::int16_t> input(kBlockBytes / sizeof(std::int16_t));
    // One second of input gives about sampleRate frames of output, 22050 at 22050 Hz; the 100
    // extra frames leave room for rounding and for the position carried over between blocks.
    const auto outputFrames = static_cast<std::int32_t>(sampleRate + 100);
    std::vector<std::int16_t> output(static_cast<std::size_t>(outputFrames) *
                                     static_cast<std::size_t>(channels));
    const bool passThrough = sampleRate == 44100 && channels == 2;
    CSimpleResampler resampler;
    resampler.SetOutputRate(sampleRate);
    resampler.SetOutputChannels(channels);

    bool readFailed = false;
    bool writeFailed = false;
    bool stopped = false;
    for (;;) {
        const std::uint32_t bytes = reader->Read(input.data(), kBlockBytes);
        // Checked before the byte count is used, so that nothing from a failed read reaches the
        // encoder.
        if (reader->HasFailed()) {
            readFailed = true;
            break;
        }
        const auto frames = static_cast<std::int32_t>(bytes / kFrameBytes);
        // An empty read ends the track only together with IsEnd; otherwise the loop reads again,
        // passing the stop check on its way.
        if (frames == 0 && reader->IsEnd()) {
            break;
        }
        std::int32_t offset = 0;
        if (passThrough && frames > 0) {
            // CD audio as it is: the block goes to the encoder unconverted.
            writeFailed = !encoder->Write(input.data(), frames);
            offset = frames;
        }
        // The resampler may take only part of the block, so the rest is offered again from offset
        // on, with two samples to each input frame.
        while (offset < frames && !writeFailed) {
            resampler.SetInput(input.data() + static_cast<std::ptrdiff_t>(offset) * 2,
                               frames - offset);
            resampler.SetOutput(output.data(), outputFrames);
            const CSimpleResampler::SResult converted = resampler.Convert();
            if (converted.produced > 0 && !encoder->Write(output.data(), converted.produced)) {
                writeFailed = true;
            }
            // Without this exit a call that takes no input would repeat for ever.
            if (converted.consumed == 0) {
                break;
            }
            offset += converted.consumed;
        }
        if (writeFailed) {
            break;
        }
        AddProgress(static_cast<std::uint64_t>(frames));
        // Tested once per block, after the block has been written, so a Stop takes effect after at
        // most about one second of audio.
        if (m_stop) {
            stopped = true;
            break;
        }
    }

    if (readFailed || stopped) {
        // What was written of the track is not the track: nothing of it stays.
        encoder->Abort();
        encoder.reset();
        removeFile(path);
        return stopped ? ETrackEnd::stopped : ETrackEnd::readFailed;
    }
    // Close can still fail after every Write has succeeded, and the file is then treated like one
    // with a failed write.
    if (!writeFailed && !encoder->Close()) {
        writeFailed = true;
    }
    if (writeFailed) {
        encoder->Abort();
        encoder.reset();
        removeFile(path);
        return ReportWriteError(settings, isLast) ? ETrackEnd::writeFailed : ETrackEnd::aborted;
    }
    encoder.reset();
    // A track of no length moves the bar too: it is done.
    AddProgress(0);
    // Both lists are filled only after Close has succeeded, so they never name a file removed
    // above. A file kept on the overwrite question is in the playlist items but not in m_written.
    m_playlistItems.emplace_back(path, title);
    const std::lock_guard guard(m_lock);
    m_written.push_back(path);
    return ETrackEnd::done;
}
