#include "platform/core/UserDefaults.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"

namespace core {

namespace {

// Roughly the bytes a value takes in the file, counting no further than just past limit. Nesting deeper
// than a property list may hold counts as too large, so such a value is refused like an oversized one.
std::size_t storedSize(const Value& value, std::size_t limit, int depth = 0) {
    constexpr std::size_t kEntry = 8;
    if (depth > PropertyList::kMaxDepth) return limit + 1;
    switch (value.type()) {
    case Value::Type::String:
        return value.string().size() + kEntry;
    case Value::Type::Data:
        return value.data().size() + kEntry;
    case Value::Type::Array: {
        std::size_t total = kEntry;
        for (const Value& item : value.items()) {
            total += storedSize(item, limit, depth + 1);
            if (total > limit) break;
        }
        return total;
    }
    case Value::Type::Object: {
        std::size_t total = kEntry;
        for (const auto& [name, member] : value.members()) {
            total += name.size() + storedSize(member, limit, depth + 1);
            if (total > limit) break;
        }
        return total;
    }
    default:
        return kEntry;
    }
}

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::~UserDefaults() {
    // The process ends: keep what was set since the last write. Nothing is logged here, the log may be
    // gone already.
    if (m_dirty && !m_unreadable && !m_path.empty())
        PropertyList::writeFile(m_path, m_values, PropertyList::Format::Binary);
}

void UserDefaults::followSandbox() {
    unsigned generation = Sandbox::generation();
    if (m_loaded && generation == m_generation) return;
    if (m_loaded && m_dirty) write();
    m_generation = generation;
    m_path = Sandbox::preferences() + "/" + kFileName;
    load();
}

void UserDefaults::load() {
    m_values = Value::object();
    m_dirty = false;
    m_loaded = true;
    m_unreadable = false;
    // A read that failed, or a file that could not be looked at, says nothing of the file: it is tried
    // again, and if it still cannot be read it is left as it is (the next start reads it again), never
    // set aside or written over. Only a store the system says is not there starts empty.
    std::optional<Value> stored;
    bool unreadable = true;
    for (int attempt = 0; !stored && unreadable && attempt < kReadAttempts; ++attempt) {
        const PathStatus there = pathStatus(m_path);
        if (there.isNothing()) return;
        stored = there.isUnknown() ? std::nullopt : PropertyList::readFile(m_path, &unreadable);
    }
    if (stored && stored->isObject()) {
        m_values = std::move(*stored);
        return;
    }
    if (!stored && unreadable) {
        m_unreadable = true;
        log("用户设置文件读取失败，本次运行不改写它: " + m_path);
        return;
    }
    // A damaged store starts empty, but the damaged file is kept for whoever wants to look at it.
    auto aside = keepAside(m_path);
    log("用户设置文件已损坏，已另存为 " + aside.value_or(std::string("(null)")));
}

bool UserDefaults::write(Durability durability) {
    // What this run holds would replace a store that may still be whole.
    if (m_unreadable) {
        log("用户设置文件读取失败，未写入: " + m_path);
        return false;
    }
    if (PropertyList::writeFile(m_path, m_values, PropertyList::Format::Binary, durability)) {
        m_dirty = false;
        return true;
    }
    log("用户设置写入失败: " + m_path);
    return false;
}

Value UserDefaults::objectForKey(std::string_view key) {
    followSandbox();
    return m_values[key];
}

Value UserDefaults::stringForKey(std::string_view key) {
    Value value = objectForKey(key);
    if (value.isString()) return value;
    if (value.isNumber() || value.isBool()) return Value(value.text());
    return Value();
}

bool UserDefaults::boolForKey(std::string_view key) {
    return objectForKey(key).boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) {
    return objectForKey(key).integerValue();
}

double UserDefaults::doubleForKey(std::string_view key) {
    return objectForKey(key).doubleValue();
}

void UserDefaults::setObject(const Value& value, std::string_view key) {
    followSandbox();
    // Refused before anything else: such a value would make every later write fail, or every start slow.
    // Depth 1: the value sits in the file's top dictionary.
    if (storedSize(value, kMaxValueBytes, 1) > kMaxValueBytes) {
        log("用户设置的值过大，未保存，键 " + std::string(key) + " 保留原值");
        return;
    }
    if (!PropertyList::canStore(value)) {
        if (!value.isMissing()) log("用户设置不能保存 " + value.text() + "，已移除键 " + std::string(key));
        removeObjectForKey(key);
        return;
    }
    const Value& existing = m_values[key];
    if (existing.type() == value.type() && existing == value) return;
    m_values.set(key, value);
    m_dirty = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    followSandbox();
    if (!m_values.contains(key)) return;
    m_values.remove(key);
    m_dirty = true;
}

bool UserDefaults::synchronize(Durability durability) {
    followSandbox();
    if (!m_dirty && pathStatus(m_path).exists()) return true;
    return write(durability);
}

void UserDefaults::reload() {
    followSandbox();
    if (m_dirty) write();
    load();
}

Value UserDefaults::dictionaryRepresentation() {
    followSandbox();
    return m_values;
}

std::string UserDefaults::path() {
    followSandbox();
    return m_path;
}

} // namespace core
