/*
 * Fills a short picture queue from a thread and serves the picture calls from it, or directly from
 * the child when option B is off. The thread fetches under the wrapper lock and queues under the
 * queue lock; the space signal tells it when to go on, the stop signal when to end. An error that
 * ends the thread is stored and raised in the caller's thread. startPrefetch expects the wrapper
 * lock to be held, while stopPrefetch must be called without it.
 */
#include <exception>

#include "kuv2/EncapsulatedSource.h"
#include "kuv2/Picture.h"
#include "vanto/core/Thread.h"

// Picture prefetching of CEncapsulatedSource: a thread that reads pictures ahead of the
// caller into a short queue while the context's option B is set.
namespace kuv2::common {

using vanto::P;
using vanto::String;

void CEncapsulatedSource::startPrefetch() {
    m_stopSignal = vanto::createSignal();
    m_spaceSignal = vanto::createSignal();
    // Starts set because the queue has room, so the first fetch need not wait.
    m_spaceSignal->set();
    m_prefetchError = nullptr;
    // The thread holds no reference: the source stops it before it goes.
    m_prefetchThread = vanto::createThroughThreadManager(
        vanto::bindMethodCallback(this, &CEncapsulatedSource::prefetchLoop, false));
    m_prefetchThread->setPriority(kPrefetchThreadPriority);
}

void CEncapsulatedSource::stopPrefetch() {
    P<vanto::IThread> thread;
    P<vanto::ISignal> stop;
    {
        Lock lock(m_sharedMutex);
        thread = m_prefetchThread;
        stop = m_stopSignal;
    }
    // Set before the join, as the loop ends on this signal. It does not wake a wait for space, so
    // the join may take up to kSpaceWaitMs longer.
    if (stop) {
        stop->set();
    }
    // Joined without the wrapper lock, which the thread takes for each picture.
    if (thread) {
        thread->join(0);
    }
    Lock lock(m_sharedMutex);
    // The lock was free during the join, so another thread may have started prefetching anew; only
    // the thread joined here is forgotten.
    if (m_prefetchThread == thread) {
        m_prefetchThread = nullptr;
        m_stopSignal = nullptr;
    }
}

void CEncapsulatedSource::prefetchLoop() {
    // Local references keep the signals usable to the end of the loop, whatever happens to the
    // members.
    const P<vanto::ISignal> stop = m_stopSignal;
    const P<vanto::ISignal> space = m_spaceSignal;
    P<vanto::IMutex> queueMutex;
    {
        Lock lock(m_sharedMutex);
        queueMutex = m_queueMutex;
    }
    try {
        while (!stop->isSet() && m_wantVideo) {
            const bool hasRoom = space->waitFor(kSpaceWaitMs);
            if (stop->isSet()) {
                break;
            }
            // The room test lets the thread fetch with 0, 1 or 2 pictures waiting. With 3 it
            // resets the signal and waits until a caller takes one or skips.
            if (!hasRoom || queueSize() > kQueueRoom) {
                space->reset();
                continue;
            }
            P<IKUVPicture> picture;
            std::uint64_t generation = 0;
            {
                Lock lock(m_sharedMutex);
                {
                    Lock queueLock(queueMutex);
                    // Read under the wrapper lock together with the fetch, so it belongs to the
                    // picture. If it is 4 here and a skip raises it to 5 before the push, the
                    // values differ and the old picture is dropped.
                    generation = m_queueGeneration;
                }
                const P<IVideoSource> video = m_videoHolder->object;
                if (!video) {
                    break;
                }
                // Both questions go out under one hold of the wrapper lock, so no skip can come
                // between them. At the end of the stream the result is an empty picture, which is
                // queued like any other and tells the caller that nothing follows.
                picture = remoteCall([&] {
                    return m_sourceHolder->object->isEOF() ? P<IKUVPicture>()
                                                           : video->getNextPicture();
                });
            }
            Lock lock(queueMutex);
            if (generation != m_queueGeneration) {
                continue;  // fetched before a skip: the queue starts at the new position
            }
            m_pictureQueue.push_back(picture);
            if (m_pictureQueue.size() > kQueueRoom) {
                space->reset();
            }
        }
    } catch (const vanto::CException& error) {
        storePrefetchError(error.clone());
    } catch (const std::exception& error) {
        storePrefetchError(
            vanto::newObject<vanto::CError>(String::fromUTF8Bytes(error.what() ? error.what() : ""),
                                            String(u"std::exception in CEncapsulatedSource")));
    } catch (...) {
        storePrefetchError(vanto::newObject<vanto::CError>(
            String(u"unknown exception in buffering thread"), String(u"CEncapsulatedSource")));
    }
    stop->set();
}

void CEncapsulatedSource::storePrefetchError(const P<vanto::CException>& error) {
    Lock lock(m_sharedMutex);
    m_prefetchError = error;
}

P<vanto::CException> CEncapsulatedSource::prefetchError() {
    Lock lock(m_sharedMutex);
    return m_prefetchError;
}

std::size_t CEncapsulatedSource::queueSize() {
    P<vanto::IMutex> queueMutex;
    {
        Lock lock(m_sharedMutex);
        queueMutex = m_queueMutex;
    }
    // There is no queue lock before open or after close, which counts as an empty queue.
    if (!queueMutex) {
        return 0;
    }
    Lock lock(queueMutex);
    return m_pictureQueue.size();
}

// Returns once an entry is queued, even an empty one for the end of the stream. An error counts
// only while the queue is empty, so pictures fetched before it do not make this call fail.
void CEncapsulatedSource::waitForQueuedPicture() {
    const std::uint32_t start = slaveTickCount();
    while (queueSize() == 0 &&
           static_cast<std::uint32_t>(slaveTickCount() - start) < kPictureWaitMs) {
        if (const P<vanto::CException> error = prefetchError()) {
            // The thread has ended: no picture will come.
            throw vanto::CException(*error);
        }
        vanto::getThreadManager()->sleep(1);
    }
    if (queueSize() == 0) {
        throw vanto::CError(String(u"CEncapsulatedSource: timeout while prefetching image"));
    }
}

// skipToTime calls this with the wrapper lock held, which keeps the lock order. Setting the signal
// lets the thread refill the emptied queue at once.
void CEncapsulatedSource::resetQueue() {
    if (!m_queueMutex) {
        return;
    }
    Lock lock(m_queueMutex);
    m_pictureQueue.clear();
    ++m_queueGeneration;
    if (m_spaceSignal) {
        m_spaceSignal->set();
    }
}

P<IKUVPicture> CEncapsulatedSource::getNextPicture() {
    P<CSlaveHandler> handler;
    {
        Lock lock(m_sharedMutex);
        if (!m_videoHolder->object) {
            return nullptr;
        }
        handler = m_slaveHandler;
    }
    pollLog();
    // Raised ahead of pictures still queued. A copy is thrown and the stored error stays, so later
    // calls fail as well until startPrefetch clears it.
    if (const P<vanto::CException> error = prefetchError()) {
        throw vanto::CException(*error);
    }
    if (m_context && m_context->getOptionB()) {
        waitForQueuedPicture();
        handler->checkForSlaveError(true);
        P<vanto::IMutex> queueMutex;
        {
            Lock lock(m_sharedMutex);
            queueMutex = m_queueMutex;
        }
        Lock lock(queueMutex);
        P<IKUVPicture> picture = m_pictureQueue.front();
        m_pictureQueue.pop_front();
        // One entry has left, so a thread waiting with a full queue can fetch the next.
        if (m_spaceSignal) {
            m_spaceSignal->set();
        }
        return picture;
    }
    handler->checkForSlaveError(true);
    Lock lock(m_sharedMutex);
    // Tested again because the lock was released since the first test and close may have cleared
    // the facet.
    if (!m_videoHolder->object) {
        return nullptr;
    }
    return remoteCall([&] { return m_videoHolder->object->getNextPicture(); });
}

// With prefetching the entry is read but left in the queue, so the following getNextPicture
// returns that same picture.
double CEncapsulatedSource::peekNextPictureTimestamp() {
    P<CSlaveHandler> handler;
    {
        Lock lock(m_sharedMutex);
        if (!m_videoHolder->object) {
            return 0.0;
        }
        handler = m_slaveHandler;
    }
    if (m_context && m_context->getOptionB()) {
        waitForQueuedPicture();
        handler->checkForSlaveError(true);
        P<IKUVPicture> first;
        {
            P<vanto::IMutex> queueMutex;
            {
                Lock lock(m_sharedMutex);
                queueMutex = m_queueMutex;
            }
            Lock lock(queueMutex);
            first = m_pictureQueue.front();
        }
        // Past the end the queue holds an empty entry: the next picture would come at the
        // end of the stream.
        return first ? first->getTime() : getDuration();
    }
    Lock lock(m_sharedMutex);
    return m_videoHolder->object->peekNextPictureTimestamp();
}

}  // namespace kuv2::common
