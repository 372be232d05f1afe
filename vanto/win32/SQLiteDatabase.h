#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vanto::win32 {

// One connection to an SQLite database file. Every value reaches SQL as a bound parameter;
// statement texts are constants of the code. Errors raise CError with SQLite's message.
// A connection is used by one thread at a time; its owner serialises access.
class CSQLiteConnection {
public:
    // Opens the file for reading and writing, creating it when missing, or read-only as a
    // file that does not change while it is open.
    // busyTimeoutMs is how long a statement waits for another connection's lock.
    CSQLiteConnection(const std::string& path, bool readOnly, std::int32_t busyTimeoutMs);
    ~CSQLiteConnection();
    CSQLiteConnection(const CSQLiteConnection&) = delete;
    CSQLiteConnection& operator=(const CSQLiteConnection&) = delete;

    // Runs statements that take no parameters and give no rows.
    void execute(const char* sql);
    // The number of rows the last statement changed.
    std::int64_t changes() const;
    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail(const char* what) const;

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement. Parameters are numbered from 1; columns from 0.
class CSQLiteStatement {
public:
    CSQLiteStatement(CSQLiteConnection& connection, const char* sql);
    ~CSQLiteStatement();
    CSQLiteStatement(const CSQLiteStatement&) = delete;
    CSQLiteStatement& operator=(const CSQLiteStatement&) = delete;

    CSQLiteStatement& bind(int index, std::int64_t value);
    CSQLiteStatement& bind(int index, std::string_view text);
    CSQLiteStatement& bindBlob(int index, const std::vector<std::uint8_t>& bytes);

    // Advances to the next row; false when there is none (the statement is done).
    bool step();
    // Runs a statement that gives no rows.
    void run();

    std::int64_t columnInt64(int column) const;
    std::string columnText(int column) const;
    std::vector<std::uint8_t> columnBlob(int column) const;

private:
    CSQLiteConnection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

// A write transaction that takes the database's write lock at once (other connections wait
// for it, up to their busy time-out) and is rolled back unless committed.
class CSQLiteWriteTransaction {
public:
    explicit CSQLiteWriteTransaction(CSQLiteConnection& connection);
    ~CSQLiteWriteTransaction();
    CSQLiteWriteTransaction(const CSQLiteWriteTransaction&) = delete;
    CSQLiteWriteTransaction& operator=(const CSQLiteWriteTransaction&) = delete;

    void commit();

private:
    CSQLiteConnection& m_connection;
    bool m_open = true;
};

// A read transaction: the statements inside it see one state of the database.
class CSQLiteReadTransaction {
public:
    explicit CSQLiteReadTransaction(CSQLiteConnection& connection);
    ~CSQLiteReadTransaction();
    CSQLiteReadTransaction(const CSQLiteReadTransaction&) = delete;
    CSQLiteReadTransaction& operator=(const CSQLiteReadTransaction&) = delete;

private:
    CSQLiteConnection& m_connection;
};

}  // namespace vanto::win32
