#pragma once

#include "Statement.h"

#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace server {

// The server's SQLite connection. Values always travel as bound parameters of prepared statements;
// the only SQL run as plain text is the schema and seed scripts the server carries itself.
class Database {
public:
    // Opens (and creates) the database at `path`; ":memory:" keeps it in memory. Throws
    // DatabaseError when the file cannot be opened.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(std::string_view sql);
    // Runs a script of several statements without bound values (schema and seed files).
    void execScript(const std::string& sql);
    // Runs `work` inside one transaction: committed when it returns, rolled back when it throws
    // (the exception is passed on). Nested calls join the outer transaction.
    void transaction(const std::function<void()>& work);

    long long lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
};

} // namespace server
