/*
 * Wraps SQLite's C calls so that failed opens, binds, steps and commits raise CError, and handles
 * and transactions end with their scope. A statement is prepared on a connection, bound, stepped
 * and then read column by column; a transaction object placed around such statements decides when
 * their work is kept. Statements and transactions hold only a reference to the connection, so it
 * must outlive them.
 */
#include "vanto/win32/SQLiteDatabase.h"

#include <sqlite3.h>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

CSQLiteConnection::CSQLiteConnection(const std::string& path, bool readOnly,
                                     std::int32_t busyTimeoutMs) {
    int flags = SQLITE_OPEN_FULLMUTEX;
    std::string name = path;
    if (readOnly) {
        // A read-only file is opened as unchanging: it needs no lock files beside it, which
        // could not be made in a folder we may not write to.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:";
        for (const char c : path) {
            // These characters have a meaning in an SQLite URI: a '?' left as it is would end the
            // path and start the parameters. '#' (0x23) becomes "%23".
            if (c == '%' || c == '?' || c == '#') {
                static const char kHex[] = "0123456789ABCDEF";
                name += '%';
                name += kHex[static_cast<unsigned char>(c) >> 4];
                name += kHex[c & 0xF];
            } else {
                name += c;
            }
        }
        name += "?mode=ro&immutable=1";
    } else {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    const int result = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message. The text is copied
        // before the close frees it, and the close is needed here because the destructor does not
        // run when a constructor throws.
        const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(result);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw CError(
            String::fromUTF8Bytes("Cannot open the settings database " + path + ": " + message));
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
}

CSQLiteConnection::~CSQLiteConnection() {
    // Statements must be finalized before this: sqlite3_close does not close a connection that
    // still has some.
    sqlite3_close(m_db);
}

void CSQLiteConnection::execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(sql);
    }
}

std::int64_t CSQLiteConnection::changes() const {
    // Counts only the latest INSERT, UPDATE or DELETE; other statements leave the number as it
    // was.
    return sqlite3_changes64(m_db);
}

void CSQLiteConnection::fail(const char* what) const {
    throw CError(String::fromUTF8Bytes(std::string("Settings database error (") + what +
                                       "): " + sqlite3_errmsg(m_db)));
}

CSQLiteStatement::CSQLiteStatement(CSQLiteConnection& connection, const char* sql)
    : m_connection(connection) {
    // A failed prepare leaves the statement null, so there is nothing to finalize when this
    // throws.
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        connection.fail(sql);
    }
}

CSQLiteStatement::~CSQLiteStatement() {
    sqlite3_finalize(m_statement);
}

CSQLiteStatement& CSQLiteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        m_connection.fail("bind");
    }
    return *this;
}

CSQLiteStatement& CSQLiteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away after the
    // call. Binding must come before the first step, as this class has no reset.
    if (sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        m_connection.fail("bind");
    }
    return *this;
}

CSQLiteStatement& CSQLiteStatement::bindBlob(int index, const std::vector<std::uint8_t>& bytes) {
    // A zero-length blob is still a blob, never NULL.
    static const std::uint8_t kEmpty = 0;
    // data() of an empty vector may be null, and SQLite would bind a null pointer as NULL.
    const void* data = bytes.empty() ? &kEmpty : bytes.data();
    if (sqlite3_bind_blob64(m_statement, index, data, bytes.size(), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        m_connection.fail("bind");
    }
    return *this;
}

bool CSQLiteStatement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // fail does not return, so no value is needed after it.
    m_connection.fail(sqlite3_sql(m_statement));
}

void CSQLiteStatement::run() {
    while (step()) {
    }
}

std::int64_t CSQLiteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::string CSQLiteStatement::columnText(int column) const {
    // The text is fetched before its size because this call may convert the value to UTF-8, which
    // changes the byte count. NULL and empty text both come back as an empty string.
    const auto* text = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::vector<std::uint8_t> CSQLiteStatement::columnBlob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data != nullptr ? std::vector<std::uint8_t>(data, data + size)
                           : std::vector<std::uint8_t>();
}

CSQLiteWriteTransaction::CSQLiteWriteTransaction(CSQLiteConnection& connection)
    : m_connection(connection) {
    // When this throws, the destructor does not run, so no rollback is sent for a transaction that
    // never began.
    m_connection.execute("BEGIN IMMEDIATE");
}

CSQLiteWriteTransaction::~CSQLiteWriteTransaction() {
    if (m_open) {
        // Calls SQLite directly because execute could throw out of the destructor.
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void CSQLiteWriteTransaction::commit() {
    m_connection.execute("COMMIT");
    // Cleared only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_open = false;
}

CSQLiteReadTransaction::CSQLiteReadTransaction(CSQLiteConnection& connection)
    : m_connection(connection) {
    // A plain BEGIN takes no lock yet: the state seen is fixed by the first read.
    m_connection.execute("BEGIN");
}

CSQLiteReadTransaction::~CSQLiteReadTransaction() {
    sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace vanto::win32
