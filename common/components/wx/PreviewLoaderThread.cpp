#include "common/components/wx/PreviewLoaderThread.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>

#include "vanto/core/Cast.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/URI.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/PixelFormat.h"

namespace common::components::wx {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// The copy of a load goes in blocks of this size, so that a cancelled load of a slow device
// ends within one block.
constexpr std::int32_t kCopyBlockSize = 1024;

bool isNoFile(const IURI* uri) {
    return uri == nullptr || uri->isEmpty() || uri->isFolder();
}

String dotted(const String& extension) {
    return extension.substring(0, 1) == String(".") ? extension : String(".") + extension;
}

// The preview object of a file object: the object itself, its named delegate or one of the
// delegates it lists, as the cast query answers.
vanto::IFilePreviewObject* findPreviewObject(vanto::IBase* object, bool followDelegate) {
    vanto::IBase* delegate = nullptr;
    const vanto::CDelegateNode* delegates = nullptr;
    if (object == nullptr ||
        !object->queryCast(typeid(vanto::IFilePreviewObject), delegate, delegates)) {
        return nullptr;
    }
    if (delegate != nullptr && followDelegate) {
        return findPreviewObject(delegate, true);
    }
    if (auto* preview = dynamic_cast<vanto::IFilePreviewObject*>(object)) {
        return preview;
    }
    for (const vanto::CDelegateNode* node = delegates; node != nullptr; node = node->next) {
        if (vanto::IFilePreviewObject* preview = findPreviewObject(node->object, false)) {
            return preview;
        }
    }
    return nullptr;
}

// The URI with "mimetype=" and the type added to its query.
P<IURI> withMimeTypeQuery(const IURI& uri, const String& mimeType) {
    String text = uri.toString();
    String fragment;
    if (uri.hasFragment()) {
        const String escaped = String("#") + uri.getEscapedFragment();
        fragment = escaped;
        text = text.substring(0, text.getLength() - escaped.getLength());
    }
    text += uri.hasQuery() ? "&mimetype=" : "?mimetype=";
    text += mimeType;
    text += fragment;
    P<IURI> result;
    vanto::newURIFromString(result, text);
    return result;
}

P<vanto::IInStream> openThrough(vanto::IStreamFactory* factory, const IURI& uri) {
    P<vanto::IInStream> stream;
    if (factory != nullptr) {
        stream = factory->tryCreateInStream(uri, vanto::kShareRead);
    }
    if (!stream) {
        stream = vanto::getStreamManager()->tryCreateInStream(uri, vanto::kShareRead);
    }
    return stream;
}

}  // namespace

// The wx side of the loader: the debounce timer. Deleted on the GUI thread; a loader that
// goes first detaches itself, so that a late expiry reaches nobody.
class CPreviewLoaderThread::CDebounceTimer : public wxEvtHandler {
public:
    explicit CDebounceTimer(CPreviewLoaderThread& owner) : m_owner(&owner), m_timer(this) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (CPreviewLoaderThread* owner = m_owner.load()) {
                owner->startPendingLoad();
            }
        });
    }
    ~CDebounceTimer() override { m_timer.Stop(); }

    void startOnce() { m_timer.StartOnce(kDebounceMs); }
    void stop() { m_timer.Stop(); }
    void detach() { m_owner = nullptr; }

private:
    std::atomic<CPreviewLoaderThread*> m_owner;
    wxTimer m_timer;
};

CPreviewLoaderThread::CPreviewLoaderThread(IPreviewLoaderThreadListener* listener,
                                           std::int32_t thumbnailSize)
    : m_listener(listener),
      m_cancelSignal(vanto::createSignal()),
      m_idleSignal(vanto::createSignal()),
      m_thumbnailSize(thumbnailSize > kMinThumbnailSize ? thumbnailSize : kMinThumbnailSize),
      m_lock(vanto::createMutex()),
      m_timer(std::make_unique<CDebounceTimer>(*this)) {
    m_extensions.reserve(10);
    m_idleSignal->set();
    for (const String& extension : vanto::gui::getImageManager()->getSupportedExtensions()) {
        addExtension(extension);
    }
}

CPreviewLoaderThread::~CPreviewLoaderThread() {
    // The last reference may go on the worker; the timer belongs to the GUI thread.
    if (wxThread::IsMain() || wxTheApp == nullptr) {
        m_timer.reset();
    } else {
        m_timer->detach();
        wxTheApp->CallAfter([timer = m_timer.release()] { delete timer; });
    }
}

void CPreviewLoaderThread::addExtension(const String& extension) {
    if (!isSupportedExtension(extension)) {
        m_extensions.push_back(dotted(extension));
    }
}

bool CPreviewLoaderThread::isSupportedExtension(const String& extension) const {
    const String wanted = dotted(extension).toLowerCase();
    for (const String& entry : m_extensions) {
        if (entry.toLowerCase() == wanted) {
            return true;
        }
    }
    return false;
}

bool CPreviewLoaderThread::canPreview(const IURI* uri) const {
    if (isNoFile(uri) || !uri->hasExtension()) {
        return false;
    }
    return isSupportedExtension(uri->getExtension());
}

void CPreviewLoaderThread::requestPreview(const IURI* uri, vanto::IFileSystem* fileSystem,
                                          bool cancelRunning) {
    if (m_listener == nullptr || fileSystem == nullptr || isNoFile(uri)) {
        return;
    }
    m_timer->stop();
    if (cancelRunning) {
        cancel();
    }
    {
        const std::lock_guard<vanto::IMutex> guard(*m_lock);
        m_pendingFileSystem = fileSystem;
        vanto::newURICopy(m_pendingUri, *uri);
    }
    m_timer->startOnce();
}

void CPreviewLoaderThread::cancel() {
    m_timer->stop();
    ++m_generation;
    m_cancelSignal->set();
}

void CPreviewLoaderThread::waitUntilIdle() {
    while (!m_idleSignal->waitFor(0)) {
        vanto::getThreadManager()->sleep(100);
    }
    if (m_worker) {
        // The worker set the signal as its last step; let it end before it is forgotten.
        m_worker->join(0);
        m_worker = nullptr;
    }
}

void CPreviewLoaderThread::startPendingLoad() {
    {
        const std::lock_guard<vanto::IMutex> guard(*m_lock);
        if (m_listener == nullptr || !m_pendingFileSystem || isNoFile(m_pendingUri.get())) {
            return;
        }
    }
    waitUntilIdle();
    const std::lock_guard<vanto::IMutex> guard(*m_lock);
    m_cancelSignal->reset();
    m_idleSignal->reset();
    m_currentFileSystem = std::move(m_pendingFileSystem);
    m_currentUri = std::move(m_pendingUri);
    m_pendingFileSystem = nullptr;
    m_pendingUri = nullptr;
    m_loadGeneration = m_generation.load();
    m_worker = vanto::createThroughThreadManager(
        vanto::bindMethodCallback(this, &CPreviewLoaderThread::load, true));
}

P<vanto::IInStream> CPreviewLoaderThread::openThumbnail(vanto::IFileObject& fileObject,
                                                        vanto::IStreamFactory* factory,
                                                        P<IURI>& location) {
    vanto::IFilePreviewObject* preview = findPreviewObject(&fileObject, true);
    if (preview == nullptr) {
        return nullptr;
    }
    const P<vanto::IThumbnail> thumbnail = preview->getThumbnail(m_thumbnailSize);
    const P<IURI> thumbnailUri = thumbnail ? thumbnail->getUri() : nullptr;
    if (!thumbnailUri) {
        return nullptr;
    }
    P<vanto::IInStream> stream = openThrough(factory, *thumbnailUri);
    if (stream) {
        const vanto::CMimeType mimeType = thumbnail->getMimeType();
        location = mimeType.isEmpty() ? thumbnailUri
                                      : withMimeTypeQuery(*thumbnailUri, mimeType.toString());
    }
    return stream;
}

P<vanto::IInStream> CPreviewLoaderThread::openFile(vanto::IFileObject& fileObject,
                                                   vanto::IStreamFactory* factory) {
    const P<IURI> uri = fileObject.getUri();
    P<vanto::IInStream> stream = uri ? openThrough(factory, *uri) : nullptr;
    if (!stream && !m_cancelSignal->isSet()) {
        stream = m_listener->createPreviewStream(&fileObject);
    }
    return stream;
}

void CPreviewLoaderThread::load() {
    if (m_listener == nullptr || !m_currentFileSystem || isNoFile(m_currentUri.get())) {
        m_idleSignal->set();
        return;
    }
    m_idleSignal->reset();
    P<vanto::IInStream> delivered;
    try {
        const P<vanto::IFileObject> fileObject =
            m_currentFileSystem->createFileObject(*m_currentUri);
        if (fileObject && !m_cancelSignal->isSet() && fileObject->getSize() < kMaxFileSize) {
            P<IURI> location = fileObject->getUri();
            const P<vanto::IStreamFactory> factory =
                location ? m_currentFileSystem->createStreamFactory(*location) : nullptr;
            P<vanto::IInStream> input = openThumbnail(*fileObject, factory.get(), location);
            if (!input) {
                input = openFile(*fileObject, factory.get());
            }
            if (input && !m_cancelSignal->isSet()) {
                P<vanto::IMemoryBlock> block = vanto::newObject<vanto::CMemoryBlock>();
                const std::int64_t size = fileObject->getSize();
                if (size > 0) {
                    block->setCapacity(static_cast<std::int32_t>(size));
                }
                const P<vanto::CMemoryIOStream> memory =
                    vanto::newObject<vanto::CMemoryIOStream>(block, location);
                std::uint8_t buffer[kCopyBlockSize];
                input->copyTo(*memory, buffer, kCopyBlockSize, m_cancelSignal.get());
                if (!input->isClosed() && !m_cancelSignal->isSet()) {
                    memory->seek(0);
                    delivered = memory;
                }
            }
        }
    } catch (...) {
        delivered = nullptr;
    }
    if (!m_cancelSignal->isSet()) {
        deliverPreview(delivered.get());
    }
    finishLoad();
}

void CPreviewLoaderThread::finishLoad() {
    m_currentUri = nullptr;
    m_currentFileSystem = nullptr;
    m_idleSignal->set();
}

void CPreviewLoaderThread::deliverPreview(vanto::IInStream* stream) {
    if (m_listener == nullptr) {
        return;
    }
    try {
        if (stream == nullptr || stream->getSize() <= 0) {
            postPreview(wxImage());
            return;
        }
        const P<vanto::gui::IImage> image =
            vanto::gui::getImageManager()->tryLoadFromStream(*stream, nullptr, false);
        const P<vanto::gui::IImageScan> scan =
            image ? image->tryCreateScan(vanto::gui::CRGBAPixelFormat::bgra32(), nullptr, false,
                                         nullptr)
                  : nullptr;
        if (!scan) {
            postPreview(wxImage());
            return;
        }
        const vanto::CSize size = image->getSize();
        const bool opaque = image->isOpaque();
        wxImage picture(size.width, size.height, false);
        picture.SetAlpha();
        unsigned char* rgb = picture.GetData();
        unsigned char* alpha = picture.GetAlpha();
        for (std::int32_t y = 0; y < size.height && scan->nextLine(); ++y) {
            const std::uint8_t* pixel = scan->getLine(0);
            for (std::int32_t x = 0; x < size.width; ++x, pixel += 4) {
                *rgb++ = pixel[2];
                *rgb++ = pixel[1];
                *rgb++ = pixel[0];
                *alpha++ = opaque ? 255 : pixel[3];
            }
        }
        postPreview(picture);
    } catch (...) {
        // A picture that fails to decode tells the listener nothing.
    }
}

void CPreviewLoaderThread::postPreview(const wxImage& image) {
    if (wxTheApp == nullptr) {
        return;
    }
    // wxImage counts the references to its data without atomics: the GUI thread gets a
    // picture of its own, which the worker does not touch again.
    auto picture = std::make_shared<wxImage>(image.IsOk() ? image.Copy() : wxImage());
    P<CPreviewLoaderThread> self(this);
    wxTheApp->CallAfter([self, picture, generation = m_loadGeneration] {
        self->showPreview(*picture, generation);
    });
}

void CPreviewLoaderThread::showPreview(const wxImage& image, std::uint64_t generation) {
    if (generation != m_generation.load() || m_listener == nullptr) {
        return;
    }
    if (!image.IsOk()) {
        m_listener->onPreviewLoaded(nullptr);
        return;
    }
    wxBitmap bitmap(image);
    m_listener->onPreviewLoaded(&bitmap);
}

}  // namespace common::components::wx
