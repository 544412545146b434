/*
 * Implements the registry interface on an SQLite database. Keys are rows of reg_key linked by
 * parent id, and values are rows of reg_value keyed by key id and lower-cased name. Each public
 * call runs inside one transaction through Impl::transaction, turns its handle into a key id
 * through key_of, and maps SQLite results to Win32 result codes. Handles are numbers handed out by
 * new_handle and kept in a map with the key id and the rights asked for; the seven roots use their
 * predefined numbers directly. The HKLM\HARDWARE\DEVICEMAP\SERIALCOMM key stores no values: they
 * are built from the serial port list on each read, and the key refuses writes, deletes and new
 * sub-keys.
 */
#include "registry/sqlite_registry_backend.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

namespace pagerprog {
namespace {

// A statement waits up to five seconds for another connection's lock before failing as busy.
constexpr int kBusyTimeoutMs = 5000;
// The number kept in user_version. A database reading 0 gets the layout created; any value other
// than 0 or 1 is refused.
constexpr int kStoreFormat = 1;  // PRAGMA user_version of the layout below

// Names are stored as blobs and compared byte by byte; UNIQUE(parent, fold) and the value primary
// key make names unique regardless of A-Z letter case.
constexpr const char* kSchema =
    "CREATE TABLE reg_key("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"  // 0 for the root keys
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"  // name with A-Z lower-cased: the compare and sort key
    "  UNIQUE(parent, fold));"
    "CREATE TABLE reg_value("
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY(key, fold)) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// Root keys: their row id is 1 + (handle - 0x80000000).
struct RootRow {
    RegHandle handle;
    std::string_view name;
};
constexpr std::array<RootRow, 7> kRootRows{{
    {regroot::kClassesRoot, "HKEY_CLASSES_ROOT"},
    {regroot::kCurrentUser, "HKEY_CURRENT_USER"},
    {regroot::kLocalMachine, "HKEY_LOCAL_MACHINE"},
    {regroot::kUsers, "HKEY_USERS"},
    {regroot::kPerformanceData, "HKEY_PERFORMANCE_DATA"},
    {regroot::kCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {regroot::kDynData, "HKEY_DYN_DATA"},
}};
// For example, HKEY_LOCAL_MACHINE 0x80000002 -> id 3; the roots take ids 1 to 7, and DeleteKey
// treats every id up to kLastRootId as a root.
constexpr std::int64_t root_id(RegHandle h) {
    return std::int64_t{h - regroot::kClassesRoot} + 1;
}
constexpr std::int64_t kLastRootId = static_cast<std::int64_t>(kRootRows.size());

constexpr std::array<std::string_view, 3> kSerialCommPath{"HARDWARE", "DEVICEMAP", "SERIALCOMM"};

// Handles start at 0x100 and step by 4, staying below 0x80000000, so they never equal 0 or a
// predefined root.
constexpr RegHandle kFirstHandle = 0x100;
constexpr RegHandle kHandleStep = 4;

// Gives C-string semantics: "A\0B" is read as "A".
std::string_view up_to_nul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// Only A-Z are lowered; every other byte stays as it is, so letters outside ASCII differ by case.
std::string fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Splits a relative key path into its names; empty names (doubled or trailing "\") are
// skipped. A path starting with "\" is not relative.
long split_path(std::string_view path, std::vector<std::string_view>* names) {
    // A path is cut at its first zero, as a C string would be.
    path = up_to_nul(path);
    if (!path.empty() && path.front() == '\\') {
        return regcode::kBadPathname;
    }
    // For example "Software\\\\Foo\\" gives "Software" and "Foo"; an empty path gives no names,
    // which means the starting key itself.
    while (!path.empty()) {
        const auto cut = path.find('\\');
        const auto name = path.substr(0, cut);
        if (!name.empty()) {
            names->push_back(name);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        path.remove_prefix(cut + 1);
    }
    return regcode::kSuccess;
}

// Win32 buffer rules for a name: the size goes in with room for the terminating zero and
// comes out without it.
long put_name(std::string_view name, char* buf, std::uint32_t* size) {
    if (buf == nullptr || size == nullptr) {
        return regcode::kInvalidParameter;
    }
    // The buffer needs room for the terminating zero: a 5-character name needs a size of at least
    // 6.
    if (name.size() >= *size) {
        return regcode::kMoreData;
    }
    std::memcpy(buf, name.data(), name.size());
    buf[name.size()] = '\0';
    *size = static_cast<std::uint32_t>(name.size());
    return regcode::kSuccess;
}

// Win32 buffer rules for value data: the size always comes out as the data's size.
long put_data(std::uint32_t value_type, std::string_view bytes, std::uint32_t* type,
              std::uint8_t* data, std::uint32_t* size) {
    if (data != nullptr && size == nullptr) {
        return regcode::kInvalidParameter;
    }
    if (type != nullptr) {
        *type = value_type;
    }
    long rc = regcode::kSuccess;
    if (data != nullptr) {
        // A buffer that is too small gets nothing copied, but the size below still reports the
        // full length; for example, 10 bytes of data into a size of 4 gives kMoreData and a size
        // of 10.
        if (bytes.size() > *size) {
            rc = regcode::kMoreData;
        } else if (!bytes.empty()) {
            std::memcpy(data, bytes.data(), bytes.size());
        }
    }
    if (size != nullptr) {
        *size = static_cast<std::uint32_t>(bytes.size());
    }
    return rc;
}

// One use of a prepared statement; resets it when done so it holds no lock.
class Query {
  public:
    // Borrows a statement cached in Impl::statements; the statement is finalized by Impl::close,
    // not here.
    explicit Query(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Query() {
        if (stmt_ != nullptr) {
            // Resetting ends a statement left mid-result, so its read lock does not outlast this
            // use, and clearing drops the bindings before the next use.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Query& bind(int i, std::int64_t v) {
        if (stmt_ != nullptr) {
            sqlite3_bind_int64(stmt_, i, v);
        }
        return *this;
    }
    Query& bind(int i, std::string_view blob) {
        // A zero-length blob needs a non-null pointer, or it binds NULL.
        if (stmt_ != nullptr) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as the result of
            // fold() may end before step().
            sqlite3_bind_blob(stmt_, i, blob.empty() ? "" : blob.data(),
                              static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // A Query without a statement steps as SQLITE_ERROR, which callers turn into
    // kRegistryIoFailed.
    int step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::int64_t integer(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string blob(int col) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        const int n = sqlite3_column_bytes(stmt_, col);
        // A NULL column and a zero-length blob both come back as an empty string.
        return p != nullptr ? std::string(p, static_cast<std::size_t>(n)) : std::string();
    }

  private:
    sqlite3_stmt* stmt_;
};

// The key a handle stands for and the rights it was opened with, checked by key_of.
struct OpenKeyRecord {
    std::int64_t id = 0;
    std::uint32_t access = 0;
};

// One SERIALCOMM value built from the port list; fold serves for sorting and lookup by name.
struct PortValue {
    std::string name;
    std::string fold;
    std::string data;  // "COMn" and its terminating zero
};

}  // namespace

struct SqliteRegistryBackend::Impl {
    sqlite3* db = nullptr;
    // True only when the store file opened; false while the in-memory fallback is in use.
    bool persistent = false;
    std::string open_error;
    // When empty, the machine's map from system_serial_ports() is used.
    PortLister ports;
    // Set by prepare_layout to the SERIALCOMM key's id; -1 before that.
    std::int64_t serialcomm_id = -1;
    std::map<RegHandle, OpenKeyRecord> handles;
    RegHandle next_handle = kFirstHandle;
    // Prepared statements keyed by their SQL text, each prepared once and reused.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    // The port snapshot from the last refresh; EnumValue reuses it for every index after 0.
    std::vector<PortValue> port_values;

    ~Impl() { close(); }

    // Statements are finalized before the connection closes, because sqlite3_close refuses to
    // close while unfinalized statements remain.
    void close() {
        for (auto& [sql, stmt] : statements) {
            sqlite3_finalize(stmt);
        }
        statements.clear();
        if (db != nullptr) {
            sqlite3_close(db);
            db = nullptr;
        }
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    Query query(const char* sql) {
        auto it = statements.find(sql);
        if (it == statements.end()) {
            sqlite3_stmt* stmt = nullptr;
            // A failed prepare is not cached, so the next call tries to prepare the statement
            // again.
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                return Query(nullptr);
            }
            it = statements.emplace(sql, stmt).first;
        }
        return Query(it->second);
    }

    // Opens the database and makes sure the roots and the SERIALCOMM key are there.
    bool open(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // An empty path opens a private in-memory database, used by the constructor as the
        // fallback.
        if (sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db, flags, nullptr) !=
            SQLITE_OK) {
            open_error = db != nullptr ? sqlite3_errmsg(db) : "cannot open the store";
            close();
            return false;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // WAL lets readers run alongside one writer; BEGIN IMMEDIATE takes the write lock, so two
        // processes opening a new file cannot both create the layout.
        if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL") ||
            !exec("BEGIN IMMEDIATE")) {
            open_error = sqlite3_errmsg(db);
            close();
            return false;
        }
        if (!prepare_layout()) {
            if (open_error.empty()) {
                open_error = sqlite3_errmsg(db);
            }
            // Undoes any part of the layout made before the failure.
            exec("ROLLBACK");
            close();
            return false;
        }
        if (!exec("COMMIT")) {
            open_error = sqlite3_errmsg(db);
            close();
            return false;
        }
        return true;
    }

    bool prepare_layout() {
        std::int64_t format = -1;
        {
            Query q = query("PRAGMA user_version");
            if (q.step() != SQLITE_ROW) {
                return false;
            }
            format = q.integer(0);
        }
        // A fresh database has user_version 0; kSchema creates the tables and sets the version to
        // 1 in the same transaction.
        if (format == 0) {
            if (!exec(kSchema)) {
                return false;
            }
        } else if (format != kStoreFormat) {
            open_error = "the file is a store of another format";
            return false;
        }
        // INSERT OR IGNORE keeps root rows that exist and adds any that are missing, on every
        // open.
        for (const auto& root : kRootRows) {
            Query q = query(
                "INSERT OR IGNORE INTO reg_key(id, parent, name, fold) VALUES(?1, 0, ?2, ?3)");
            q.bind(1, root_id(root.handle)).bind(2, root.name).bind(3, fold(root.name));
            if (q.step() != SQLITE_DONE) {
                return false;
            }
        }
        // Walks HKLM\HARDWARE\DEVICEMAP\SERIALCOMM and creates each missing level; id ends as the
        // SERIALCOMM key's id.
        std::int64_t id = root_id(regroot::kLocalMachine);
        for (const auto name : kSerialCommPath) {
            if (find_child(id, name, &id) != regcode::kSuccess &&
                insert_child(id, name, &id) != regcode::kSuccess) {
                return false;
            }
        }
        serialcomm_id = id;
        return true;
    }

    long find_child(std::int64_t parent, std::string_view name, std::int64_t* id) {
        // CreateKey refuses names longer than 255 characters, so no such key can exist, and the
        // query is skipped.
        if (name.size() > kMaxKeyNameLength) {
            return regcode::kFileNotFound;
        }
        Query q = query("SELECT id FROM reg_key WHERE parent = ?1 AND fold = ?2");
        q.bind(1, parent).bind(2, fold(name));
        switch (q.step()) {
            case SQLITE_ROW:
                *id = q.integer(0);
                return regcode::kSuccess;
            case SQLITE_DONE:
                return regcode::kFileNotFound;
            default:
                return regcode::kRegistryIoFailed;
        }
    }

    long insert_child(std::int64_t parent, std::string_view name, std::int64_t* id) {
        // A name whose fold matches a sibling's breaks UNIQUE(parent, fold), so step fails;
        // callers look the name up first.
        Query q = query("INSERT INTO reg_key(parent, name, fold) VALUES(?1, ?2, ?3)");
        q.bind(1, parent).bind(2, name).bind(3, fold(name));
        if (q.step() != SQLITE_DONE) {
            return regcode::kRegistryIoFailed;
        }
        *id = sqlite3_last_insert_rowid(db);
        return regcode::kSuccess;
    }

    // kKeyDeleted means the handle's key was removed after the handle was opened, by this or
    // another connection.
    long key_exists(std::int64_t id) {
        Query q = query("SELECT 1 FROM reg_key WHERE id = ?1");
        q.bind(1, id);
        switch (q.step()) {
            case SQLITE_ROW:
                return regcode::kSuccess;
            case SQLITE_DONE:
                return regcode::kKeyDeleted;
            default:
                return regcode::kRegistryIoFailed;
        }
    }

    // The key behind a handle, when the handle carries the rights in `need` and its key
    // still exists.
    long key_of(RegHandle h, std::uint32_t need, std::int64_t* id) {
        // Root handles need no rights and are not checked for existence.
        if (is_predefined_key(h)) {
            *id = root_id(h);
            return regcode::kSuccess;
        }
        const auto it = handles.find(h);
        if (it == handles.end()) {
            return regcode::kInvalidHandle;
        }
        // For example, a handle opened with kRead 0x20019 lacks kSetValue 0x2, so SetValue and
        // DeleteValue on it answer kAccessDenied.
        if ((it->second.access & need) != need) {
            return regcode::kAccessDenied;
        }
        *id = it->second.id;
        return key_exists(*id);
    }

    long resolve(std::int64_t from, std::string_view path, std::int64_t* id) {
        std::vector<std::string_view> names;
        if (const long rc = split_path(path, &names); rc != regcode::kSuccess) {
            return rc;
        }
        if (names.size() > kMaxKeyDepth) {
            return regcode::kFileNotFound;  // deeper than any key can be
        }
        *id = from;
        // A missing level ends the walk with kFileNotFound from find_child.
        for (const auto name : names) {
            if (const long rc = find_child(*id, name, id); rc != regcode::kSuccess) {
                return rc;
            }
        }
        return regcode::kSuccess;
    }

    RegHandle new_handle(std::int64_t id, std::uint32_t access) {
        // Skips handles still in use and starts over at 0x100 when the next step would reach the
        // root range.
        while (handles.count(next_handle) != 0 || next_handle == 0 ||
               next_handle >= regroot::kClassesRoot) {
            next_handle = next_handle >= regroot::kClassesRoot - kHandleStep
                              ? kFirstHandle
                              : next_handle + kHandleStep;
        }
        const RegHandle h = next_handle;
        handles[h] = {id, access};
        next_handle += kHandleStep;
        return h;
    }

    // Runs `work` in one transaction: a write one takes the write lock at once and is
    // rolled back unless `work` succeeds.
    template <typename Work>
    long transaction(bool write, Work&& work) {
        // Read transactions commit even when work fails, since they changed nothing; a write is
        // rolled back on any failure, and a failed COMMIT is rolled back and reported as an I/O
        // failure.
        if (db == nullptr) {
            return regcode::kRegistryIoFailed;
        }
        // Plain BEGIN defers locking until the first read; IMMEDIATE takes the write lock at once
        // and waits up to the busy timeout for it.
        if (!exec(write ? "BEGIN IMMEDIATE" : "BEGIN")) {
            return regcode::kRegistryIoFailed;
        }
        const long rc = work();
        if (write && rc != regcode::kSuccess) {
            exec("ROLLBACK");
            return rc;
        }
        if (!exec("COMMIT")) {
            exec("ROLLBACK");
            return regcode::kRegistryIoFailed;
        }
        return rc;
    }

    void refresh_ports() {
        port_values.clear();
        // Listing through the system map can assign new COM numbers to ports that appeared.
        const auto listed = ports ? ports() : system_serial_ports().list();
        for (const auto& port : listed) {
            std::string data = port.port_name();
            // The zero is kept in the stored data, so the value's size counts the terminator; for
            // example, COM5 gives 5 bytes.
            data.push_back('\0');
            port_values.push_back({port.device_path, fold(port.device_path), std::move(data)});
        }
        // Sorted by fold, the same order EnumValue uses for stored values.
        std::sort(port_values.begin(), port_values.end(),
                  [](const PortValue& a, const PortValue& b) { return a.fold < b.fold; });
    }
};

SqliteRegistryBackend::SqliteRegistryBackend(const std::string& path, PortLister ports)
    : impl_(std::make_unique<Impl>()) {
    impl_->ports = std::move(ports);
    if (!path.empty()) {
        std::error_code ec;
        // A failure to create the folder is ignored here; open() then fails and its message is
        // kept.
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, ec);
        }
        if (impl_->open(path)) {
            impl_->persistent = true;
            return;
        }
    }
    // No usable file: keep working, without persistence.
    const std::string why = impl_->open_error;
    // Falls back to an in-memory store, so the registry keeps working for this run while
    // persistent stays false.
    impl_->open("");
    // The message kept is the reason the file failed, not anything from the in-memory open.
    impl_->open_error = why;
}

SqliteRegistryBackend::~SqliteRegistryBackend() = default;

bool SqliteRegistryBackend::persistent() const {
    return impl_->persistent;
}

const std::string& SqliteRegistryBackend::open_error() const {
    return impl_->open_error;
}

// Asks for all rights.
long SqliteRegistryBackend::OpenKey(RegHandle parent, std::string_view sub_key, RegHandle* result) {
    return OpenKeyEx(parent, sub_key, regaccess::kAllAccess, result);
}

long SqliteRegistryBackend::OpenKeyEx(RegHandle parent, std::string_view sub_key,
                                      std::uint32_t access, RegHandle* result) {
    if (result == nullptr) {
        return regcode::kInvalidParameter;
    }
    std::vector<std::string_view> names;
    // The split happens before the transaction only to learn whether the sub-key is empty; resolve
    // splits it again.
    if (const long rc = split_path(sub_key, &names); rc != regcode::kSuccess) {
        return rc;
    }
    std::int64_t id = 0;
    const long rc = impl_->transaction(false, [&] {
        // Opening a sub-key needs no right on the parent handle.
        if (const long k = impl_->key_of(parent, 0, &id); k != regcode::kSuccess) {
            return k;
        }
        return impl_->resolve(id, sub_key, &id);
    });
    if (rc != regcode::kSuccess) {
        return rc;
    }
    // A root opened by itself is answered with the root's own handle.
    *result = is_predefined_key(parent) && names.empty() ? parent : impl_->new_handle(id, access);
    return regcode::kSuccess;
}

long SqliteRegistryBackend::CreateKey(RegHandle parent, std::string_view sub_key,
                                      RegHandle* result) {
    if (result == nullptr) {
        return regcode::kInvalidParameter;
    }
    std::vector<std::string_view> names;
    if (const long rc = split_path(sub_key, &names); rc != regcode::kSuccess) {
        return rc;
    }
    // Depth and name length are checked before any lock is taken, so a bad path changes nothing.
    if (names.size() > kMaxKeyDepth) {
        return regcode::kInvalidParameter;
    }
    for (const auto name : names) {
        if (name.size() > kMaxKeyNameLength) {
            return regcode::kInvalidParameter;
        }
    }
    std::int64_t id = 0;
    const long rc = impl_->transaction(true, [&] {
        // An empty sub-key creates nothing, so no right is needed; the call then answers a new
        // handle to the parent's key, even for a root.
        const std::uint32_t need = names.empty() ? 0 : regaccess::kCreateSubKey;
        if (const long k = impl_->key_of(parent, need, &id); k != regcode::kSuccess) {
            return k;
        }
        for (const auto name : names) {
            // find_child writes id only when it finds the child, so after kFileNotFound id is
            // still the parent for insert_child.
            const long found = impl_->find_child(id, name, &id);
            if (found == regcode::kSuccess) {
                continue;
            }
            if (found != regcode::kFileNotFound) {
                return found;
            }
            // Nothing can be created under SERIALCOMM; levels that already exist are still walked
            // through.
            if (id == impl_->serialcomm_id) {
                return regcode::kChildMustBeVolatile;
            }
            if (const long made = impl_->insert_child(id, name, &id); made != regcode::kSuccess) {
                return made;
            }
        }
        return regcode::kSuccess;
    });
    if (rc == regcode::kSuccess) {
        *result = impl_->new_handle(id, regaccess::kAllAccess);
    }
    return rc;
}

long SqliteRegistryBackend::EnumKey(RegHandle key, std::uint32_t index, char* name,
                                    std::uint32_t* name_size) {
    return impl_->transaction(false, [&] {
        std::int64_t id = 0;
        if (const long k = impl_->key_of(key, regaccess::kEnumerateSubKeys, &id);
            k != regcode::kSuccess) {
            return k;
        }
        // Each call runs its own query with the index as OFFSET, so keys added or removed between
        // calls shift later indexes.
        Query q = impl_->query(
            "SELECT name FROM reg_key WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2");
        q.bind(1, id).bind(2, std::int64_t{index});
        switch (q.step()) {
            case SQLITE_ROW:
                return put_name(q.blob(0), name, name_size);
            case SQLITE_DONE:
                return regcode::kNoMoreItems;
            default:
                return regcode::kRegistryIoFailed;
        }
    });
}

long SqliteRegistryBackend::EnumValue(RegHandle key, std::uint32_t index, char* name,
                                      std::uint32_t* name_size, std::uint32_t* type,
                                      std::uint8_t* data, std::uint32_t* data_size) {
    return impl_->transaction(false, [&] {
        std::int64_t id = 0;
        if (const long k = impl_->key_of(key, regaccess::kQueryValue, &id);
            k != regcode::kSuccess) {
            return k;
        }
        std::string value_name;
        std::string bytes;
        std::uint32_t value_type = 0;
        if (id == impl_->serialcomm_id) {
            // The refresh happens only at index 0, so an enumeration counting up from 0 sees one
            // consistent snapshot; a caller starting higher reads the previous snapshot, which is
            // empty before any refresh.
            if (index == 0) {
                impl_->refresh_ports();
            }
            if (index >= impl_->port_values.size()) {
                return regcode::kNoMoreItems;
            }
            const auto& port = impl_->port_values[index];
            value_name = port.name;
            bytes = port.data;
            value_type = regtype::kString;
        } else {
            Query q = impl_->query(
                "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY fold "
                "LIMIT 1 OFFSET ?2");
            q.bind(1, id).bind(2, std::int64_t{index});
            const int step = q.step();
            if (step == SQLITE_DONE) {
                return regcode::kNoMoreItems;
            }
            if (step != SQLITE_ROW) {
                return regcode::kRegistryIoFailed;
            }
            value_name = q.blob(0);
            value_type = static_cast<std::uint32_t>(q.integer(1));
            bytes = q.blob(2);
        }
        // Data is written first, so its kInvalidParameter takes priority; after that a name error
        // is answered ahead of the data's kMoreData, while type and size have already been filled
        // in.
        const long data_rc = put_data(value_type, bytes, type, data, data_size);
        if (data_rc == regcode::kInvalidParameter) {
            return data_rc;
        }
        const long name_rc = put_name(value_name, name, name_size);
        return name_rc != regcode::kSuccess ? name_rc : data_rc;
    });
}

long SqliteRegistryBackend::QueryValue(RegHandle key, std::string_view name, std::uint32_t* type,
                                       std::uint8_t* data, std::uint32_t* data_size) {
    name = up_to_nul(name);
    return impl_->transaction(false, [&] {
        std::int64_t id = 0;
        if (const long k = impl_->key_of(key, regaccess::kQueryValue, &id);
            k != regcode::kSuccess) {
            return k;
        }
        if (id == impl_->serialcomm_id) {
            // Every lookup rebuilds the port list, so the answer reflects ports as they are now.
            impl_->refresh_ports();
            const auto wanted = fold(name);
            for (const auto& port : impl_->port_values) {
                if (port.fold == wanted) {
                    return put_data(regtype::kString, port.data, type, data, data_size);
                }
            }
            return regcode::kFileNotFound;
        }
        Query q = impl_->query("SELECT type, data FROM reg_value WHERE key = ?1 AND fold = ?2");
        q.bind(1, id).bind(2, fold(name));
        switch (q.step()) {
            case SQLITE_ROW:
                return put_data(static_cast<std::uint32_t>(q.integer(0)), q.blob(1), type, data,
                                data_size);
            case SQLITE_DONE:
                return regcode::kFileNotFound;
            default:
                return regcode::kRegistryIoFailed;
        }
    });
}

long SqliteRegistryBackend::SetValue(RegHandle key, std::string_view name, std::uint32_t type,
                                     const std::uint8_t* data, std::uint32_t data_size) {
    name = up_to_nul(name);
    // Null data with a non-zero size is refused; null data with size 0 stores an empty value.
    if (name.size() > kMaxValueNameLength || (data == nullptr && data_size != 0)) {
        return regcode::kInvalidParameter;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data),
                                 data == nullptr ? 0 : data_size);
    return impl_->transaction(true, [&] {
        std::int64_t id = 0;
        if (const long k = impl_->key_of(key, regaccess::kSetValue, &id); k != regcode::kSuccess) {
            return k;
        }
        // SERIALCOMM values come from the port list, so writing them is refused.
        if (id == impl_->serialcomm_id) {
            return regcode::kAccessDenied;
        }
        // A value set again keeps the letter case it was first given.
        Query q = impl_->query(
            "INSERT INTO reg_value(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        q.bind(1, id).bind(2, name).bind(3, fold(name)).bind(4, std::int64_t{type}).bind(5, bytes);
        return q.step() == SQLITE_DONE ? regcode::kSuccess : regcode::kRegistryIoFailed;
    });
}

long SqliteRegistryBackend::DeleteKey(RegHandle key, std::string_view sub_key) {
    return impl_->transaction(true, [&] {
        std::vector<std::string_view> names;
        if (const long rc = split_path(sub_key, &names); rc != regcode::kSuccess) {
            return rc;
        }
        // As with Win32, the rights the handle was opened with do not matter here.
        std::int64_t id = 0;
        // The handle's rights are not checked.
        if (const long k = impl_->key_of(key, 0, &id); k != regcode::kSuccess) {
            return k;
        }
        if (const long r = impl_->resolve(id, sub_key, &id); r != regcode::kSuccess) {
            return r;
        }
        // Roots and the SERIALCOMM key cannot be deleted; its ancestors are kept by the sub-key
        // check below.
        if (id <= kLastRootId || id == impl_->serialcomm_id) {
            return regcode::kAccessDenied;
        }
        {
            // A key with any sub-key is refused with kAccessDenied.
            Query q = impl_->query("SELECT 1 FROM reg_key WHERE parent = ?1 LIMIT 1");
            q.bind(1, id);
            const int step = q.step();
            if (step == SQLITE_ROW) {
                return regcode::kAccessDenied;  // only a key without sub-keys goes
            }
            if (step != SQLITE_DONE) {
                return regcode::kRegistryIoFailed;
            }
        }
        {
            // Values go first and the key row after, in one transaction, so a failure partway
            // leaves both in place.
            Query q = impl_->query("DELETE FROM reg_value WHERE key = ?1");
            if (q.bind(1, id).step() != SQLITE_DONE) {
                return regcode::kRegistryIoFailed;
            }
        }
        // Handles still open on the deleted key get kKeyDeleted from key_of afterwards.
        Query q = impl_->query("DELETE FROM reg_key WHERE id = ?1");
        return q.bind(1, id).step() == SQLITE_DONE ? regcode::kSuccess : regcode::kRegistryIoFailed;
    });
}

long SqliteRegistryBackend::DeleteValue(RegHandle key, std::string_view name) {
    name = up_to_nul(name);
    return impl_->transaction(true, [&] {
        std::int64_t id = 0;
        if (const long k = impl_->key_of(key, regaccess::kSetValue, &id); k != regcode::kSuccess) {
            return k;
        }
        if (id == impl_->serialcomm_id) {
            return regcode::kAccessDenied;
        }
        Query q = impl_->query("DELETE FROM reg_value WHERE key = ?1 AND fold = ?2");
        if (q.bind(1, id).bind(2, fold(name)).step() != SQLITE_DONE) {
            return regcode::kRegistryIoFailed;
        }
        // sqlite3_changes counts the rows removed by the last statement on this connection; 0
        // means there was no such value.
        return sqlite3_changes(impl_->db) > 0 ? regcode::kSuccess : regcode::kFileNotFound;
    });
}

long SqliteRegistryBackend::CloseKey(RegHandle key) {
    // Root handles are never in the map, so closing one always succeeds.
    if (is_predefined_key(key)) {
        return regcode::kSuccess;
    }
    // Only the handle map changes, so no transaction is needed; closing the same handle twice
    // gives kInvalidHandle.
    return impl_->handles.erase(key) != 0 ? regcode::kSuccess : regcode::kInvalidHandle;
}

}  // namespace pagerprog
