#pragma once

#include "platform/core/FileUtil.h"
#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The application's store of named values, kept as a binary property list in the sandbox's
// Library/Preferences. Values are property-list values (texts, booleans, numbers, dates, data, arrays and
// dictionaries of them). Changes live in memory until synchronize(), which writes the file at once and
// atomically; the application also calls it when it resigns active and when it ends, and the store writes
// pending changes itself when the process exits normally or the sandbox moves to another home. A file
// that is there but cannot be read (a read error, not damage), or cannot even be looked at, is neither
// set aside nor written over: the run goes on without it and the next start reads it again.
//
// Main thread only, like everything of the application.
class UserDefaults {
public:
    static constexpr const char* kFileName = "com.veltaro.client.plist";
    // A value larger than this (texts and data counted by their bytes) is refused: the store is read
    // whole at every start, so one oversized value from a reply would slow every launch after it.
    static constexpr std::size_t kMaxValueBytes = 1024 * 1024;
    // How often a start tries to read a store whose reads (or looks) fail before it runs without it.
    static constexpr int kReadAttempts = 3;

    static UserDefaults& standard();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Missing when the key has no value.
    Value objectForKey(std::string_view key);
    // A text as stored, a number or boolean as its text; missing for anything else.
    Value stringForKey(std::string_view key);
    bool boolForKey(std::string_view key);
    std::int64_t integerForKey(std::string_view key);
    double doubleForKey(std::string_view key);

    // Storing nothing, a null, or a value a property list cannot hold (an array with a null inside)
    // removes the key, so no earlier value outlives it; the refusal is logged.
    void setObject(const Value& value, std::string_view key);
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) {
        setObject(Value(static_cast<long long>(value)), key);
    }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
    void removeObjectForKey(std::string_view key);

    // Writes the file now, atomically. Answers whether the store is on disk; on failure the changes stay
    // pending for the next attempt. A run's end may leave a first file unflushed (what a first run keeps
    // is made again if a power cut loses it); a sign-in is flushed.
    bool synchronize(Durability durability = Durability::Flushed);
    // The start of a new run over the same home: pending changes are written first (as the ending run
    // would have), then the values are read again from the file.
    void reload();

    // Every stored value, as an object.
    Value dictionaryRepresentation();
    // The file of the current home.
    std::string path();
    bool hasPendingChanges() const { return m_dirty; }

private:
    UserDefaults() = default;
    // Follows the sandbox to a new home: the old home gets its pending changes, the new one is read.
    void followSandbox();
    void load();
    bool write(Durability durability = Durability::Flushed);

    Value m_values = Value::object();
    std::string m_path;
    unsigned m_generation = 0;
    bool m_loaded = false;
    bool m_dirty = false;
    // The file is there but could not be read: this run's values are not written over it.
    bool m_unreadable = false;
};

} // namespace core
