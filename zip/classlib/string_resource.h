// Message tables of the engine: resources of type "S_StringTable" holding
// records of (16-bit id, 8-bit length, text), ended by id 0.
//
// The product reads the tables only through LoadEngineString, for the
// buffered streams' messages; it never calls TS_StringResource's operations
// itself. BuildStringTable and StreamMessages serve the native build, which
// has no module resources, and the tests.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zip {

class TS_StringResource {
public:
    // A view of one record inside the locked table.
    struct Record {
        const uint8_t* at = nullptr;
        uint16_t Id() const { return static_cast<uint16_t>(at[0] | at[1] << 8); }
        uint8_t Length() const { return at[2]; }
        std::string Text() const { return std::string(reinterpret_cast<const char*>(at + 3), Length()); }
        explicit operator bool() const { return at != nullptr; }
    };

    explicit TS_StringResource(const std::string& tableName);
    virtual ~TS_StringResource();
    TS_StringResource(const TS_StringResource&) = delete;
    TS_StringResource& operator=(const TS_StringResource&) = delete;

    virtual Record NextRecord(Record record) const;
    virtual Record FindRecord(uint16_t id) const;
    virtual void Load(const std::string& tableName);
    virtual void Unload();
    virtual void Lock();
    virtual void Unlock();

    // The text of record `id`, empty when the table has none.
    std::string GetString(uint16_t id);

private:
    std::span<const uint8_t> resource_;  // the loaded resource, empty when none
    const uint8_t* locked_ = nullptr;    // first record while locked
};

// Text `id` of the table `tableName`, through a process-wide cache that
// keeps each table loaded from its first use on.
std::string LoadEngineString(const std::string& tableName, uint16_t id);

// One message of a table, as built into the program.
struct EngineMessage {
    uint16_t id;
    const char* text;
};
// The engine's stream messages, table "S_Stream".
std::span<const EngineMessage> StreamMessages();
// The resource bytes of a table: each record, then the end record.
std::vector<uint8_t> BuildStringTable(std::span<const EngineMessage> messages);

// The bytes of the module resource `name` of type "S_StringTable"; empty
// when the module has none. Each build supplies its own.
std::span<const uint8_t> FindStringTableResource(const std::string& name);

}  // namespace zip
