/*
 * Loads the engine's message tables and looks texts up by id. Load fetches a table's bytes by
 * name. GetString locks the table, walks the records from the first until the id matches or an end
 * is met, and unlocks on every exit. LoadEngineString keeps one loaded table per name for the life
 * of the process. BuildStringTable writes the same byte layout from a built-in message list.
 */
#include "zip/classlib/string_resource.h"

#include <map>
#include <memory>

#include "platform/exceptions.h"
#include "zip/classlib/stream_messages.h"
#include "zip/classlib/text.h"

namespace zip {
namespace {

struct TableNameLess {
    // Names are compared without regard to ASCII case, so "s_stream" and "S_Stream" share one
    // cache entry.
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

}  // namespace

std::span<const EngineMessage> StreamMessages() { return kStreamMessages; }

std::vector<uint8_t> BuildStringTable(std::span<const EngineMessage> messages) {
    std::vector<uint8_t> bytes;
    for (const EngineMessage& m : messages) {
        const std::string text = m.text;
        // The id is stored low byte first, which is how Record::Id reads it: id 3 becomes the
        // bytes 3 and 0, followed by the length byte and the text.
        bytes.push_back(static_cast<uint8_t>(m.id));
        bytes.push_back(static_cast<uint8_t>(m.id >> 8));
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Two zero bytes form the end record, whose id 0 stops FindRecord.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TS_StringResource::TS_StringResource(const std::string& tableName) {
    // An empty name leaves nothing loaded, and a later Lock then raises.
    if (!tableName.empty()) Load(tableName);
}

TS_StringResource::~TS_StringResource() { Unload(); }

void TS_StringResource::Load(const std::string& tableName) {
    // Finding and loading a module resource is one step here, so "cannot
    // load" cannot happen apart from "not found".
    resource_ = FindStringTableResource(tableName);
    // The constructor raises here on an unknown name, so the cache in LoadEngineString never
    // stores a table that failed to load.
    if (resource_.empty()) throw Exception(FormatStr("No such string resource: %s", tableName));
}

void TS_StringResource::Unload() {
    if (locked_) Unlock();
    resource_ = {};
}

void TS_StringResource::Lock() {
    if (resource_.empty()) throw EOutOfResources("Cannot lock string resource");
    locked_ = resource_.data();
}

void TS_StringResource::Unlock() { locked_ = nullptr; }

TS_StringResource::Record TS_StringResource::NextRecord(Record record) const {
    // Each record takes 3 header bytes plus its text: a record of length 10 at offset 0 is
    // followed by one at offset 13.
    return Record{record.at + 3 + record.Length()};
}

TS_StringResource::Record TS_StringResource::FindRecord(uint16_t id) const {
    // While unlocked, no record is found.
    if (!locked_) return {};
    const uint8_t* end = resource_.data() + resource_.size();
    // The walk stops at the end record, and also at the resource's end so
    // that a table without an end record cannot be read past.
    for (Record r{locked_}; end - r.at >= 2 && r.Id() != 0; r = NextRecord(r)) {
        // A header or text that runs past the resource's end ends the walk as not found.
        if (end - r.at < 3 || end - r.at < 3 + r.Length()) break;
        if (r.Id() == id) return r;
    }
    return {};
}

std::string TS_StringResource::GetString(uint16_t id) {
    Lock();
    struct Unlocker {
        TS_StringResource& self;
        ~Unlocker() { self.Unlock(); }
    } unlocker{*this};
    const Record r = FindRecord(id);
    return r ? r.Text() : std::string();
}

std::string LoadEngineString(const std::string& tableName, uint16_t id) {
    // Because the cache is static, each table loads once per process.
    static std::map<std::string, std::unique_ptr<TS_StringResource>, TableNameLess> cache;
    auto it = cache.find(tableName);
    if (it == cache.end())
        it = cache.emplace(tableName, std::make_unique<TS_StringResource>(tableName)).first;
    return it->second->GetString(id);
}

}  // namespace zip
