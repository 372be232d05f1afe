#pragma once
// The file types the desktop knows, for the exclusion rules' type list: one entry per
// extension with its type name and small icon, then one entry per category (image, audio,
// video, text, compressed and system files) holding the extensions of its members. Reading
// may run on a worker thread that reports each new entry through the row callback (on the
// worker's thread: a window only posts from it) and stops within one extension when asked.
// The getters take the lock and may be called on any thread while the worker runs.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/backup/MimeFileTypes.h"

// Entry kinds: a single extension, or a category.
inline constexpr int kFileTypeExtension = 0;
inline constexpr int kFileTypeSystemFiles = 1;
inline constexpr int kFileTypeCompressedFiles = 2;
inline constexpr int kFileTypeTextFiles = 3;
inline constexpr int kFileTypeVideoFiles = 4;
inline constexpr int kFileTypeAudioFiles = 5;
inline constexpr int kFileTypeImageFiles = 6;

class CFileAssociations {
public:
    using RowCallback = void (*)(void* userData, int entryIndex);

    // The file types of the desktop's MIME database.
    CFileAssociations();
    explicit CFileAssociations(std::shared_ptr<const IFileTypeSource> source);
    ~CFileAssociations();
    CFileAssociations(const CFileAssociations&) = delete;
    CFileAssociations& operator=(const CFileAssociations&) = delete;

    // Starts afresh: a running worker is stopped and waited for, the entries go; then reads on
    // a new worker thread, or here and now.
    void Load(bool onWorkerThread);
    // Stops a running worker and waits for it; the entries read so far stay, not loaded.
    void StopLoading();
    void SetRowCallback(void* userData, RowCallback callback);

    bool IsLoaded() const;
    int GetCount() const;
    // Indices must be below GetCount, positions below GetExtensionCount.
    int GetKind(int index) const;
    std::string GetName(int index) const;
    std::int32_t GetIconIndex(int index) const;
    int GetExtensionCount(int index) const;
    std::string GetExtension(int index, int position) const;

private:
    struct SEntry {
        int kind = kFileTypeExtension;
        std::int32_t iconIndex = 0;
        std::string name;
        std::string perceivedType;
        std::vector<std::string> extensions;
    };

    void Read();
    void Append(SEntry entry);
    void JoinWorker();

    std::shared_ptr<const IFileTypeSource> m_source;
    mutable std::mutex m_lock;
    void* m_userData = nullptr;
    RowCallback m_callback = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    bool m_loaded = false;
    std::vector<SEntry> m_entries;
    // Used by the reading thread alone; exact, case-sensitive texts.
    std::map<std::string, std::vector<std::size_t>> m_typeIndex;
};
