/*
 * Holds one SQLite connection from constructor to destructor, shared by prepared statements and
 * scripts. Script errors surface as DatabaseError. Transactions build on execScript, with
 * m_transactionDepth telling an outermost call from a nested one.
 */
#include "Database.h"

#include <sqlite3.h>

namespace server {

Database::Database(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle; its message must be copied before the close
        // frees it.
        std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 2000);
    execScript("PRAGMA foreign_keys = ON;");
}

Database::~Database() {
    sqlite3_close(m_db);
}

Statement Database::prepare(std::string_view sql) {
    return Statement(m_db, sql);
}

void Database::execScript(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void Database::transaction(const std::function<void()>& work) {
    // A nested call has no savepoint: its writes are undone only if the exception reaches the
    // outermost call.
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            throw;
        }
        --m_transactionDepth;
        return;
    }
    execScript("BEGIN IMMEDIATE");
    m_transactionDepth = 1;
    try {
        work();
        // COMMIT stays inside the try so that a failed commit is rolled back too.
        execScript("COMMIT");
    } catch (...) {
        m_transactionDepth = 0;
        // Called directly, since a throw from execScript here would replace the original
        // exception.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_transactionDepth = 0;
}

long long Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

} // namespace server
