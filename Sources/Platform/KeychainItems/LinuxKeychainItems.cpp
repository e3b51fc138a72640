/*
 * Implements the keychain calls with libsecret's synchronous Secret Service API. Each call first
 * gets the process's shared service; if there is none, it returns the mapped error before building
 * anything else. Otherwise it builds a temporary attribute table of service and account under one
 * fixed schema. It then makes a single store, lookup or clear call and drops its service
 * reference. Any GError left behind is turned into a keychain status by statusOf.
 */
#include "Platform/KeychainItems/LinuxKeychainItems.hpp"

#include <libsecret/secret.h>

namespace vexo::platform {

namespace {

const SecretSchema* schema() {
    // Built once, on the first call, and returned by address, so every call matches items under
    // the same schema. The entry with a null name ends the attribute list.
    static const SecretSchema value = {
        "com.morvane.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &value;
}

// Owns the GError a libsecret call may fill in and frees it when the call's scope ends, on every
// return path.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error != nullptr) g_error_free(error);
    }
};

// The table is created without destroy functions, so it owns neither its keys nor its values. Its
// values point into `service` and `account`, which must outlive the object.
struct Attributes {
    GHashTable* table;
    Attributes(const std::string& service, const std::string& account)
        : table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
        g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

// A locked keychain maps to interaction-not-allowed and a missing object to not-found. Any D-Bus
// or GIO error maps to not-available, and every other error to the internal-component status.
int statusOf(const GError* error) {
    if (error == nullptr) return KeychainItems::statusSuccess;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        return KeychainItems::statusInteractionNotAllowed;
    }
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT) {
        return KeychainItems::statusItemNotFound;
    }
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) {
        // No session bus, or nobody on it who serves or can be started for the Secret Service.
        return KeychainItems::statusNotAvailable;
    }
    return KeychainItems::statusInternalComponent;
}

/// The session's Secret Service with an encrypted session open; null with `error` set when there
/// is none. libsecret shares one per process.
SecretService* openService(ErrorHolder& error) {
    return secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error.error);
}

}  // namespace

// One instance per process, created on the first call. The class has no fields, so every caller
// shares the same stateless object.
std::shared_ptr<LinuxKeychainItems> LinuxKeychainItems::shared() {
    static const auto instance = std::make_shared<LinuxKeychainItems>();
    return instance;
}

int LinuxKeychainItems::addOrReplace(const std::string& service, const std::string& account,
                                     const std::vector<std::uint8_t>& secret) {
    ErrorHolder error;
    SecretService* secretService = openService(error);
    if (secretService == nullptr) return statusOf(error.error);
    // The bytes are passed together with their length, so a secret may contain NUL bytes.
    SecretValue* value = secret_value_new(reinterpret_cast<const char*>(secret.data()),
                                          static_cast<gssize>(secret.size()), "application/octet-stream");
    const Attributes attributes(service, account);
    // Creating with "replace" updates the item that carries the same attributes in place.
    secret_service_store_sync(secretService, schema(), attributes.table, SECRET_COLLECTION_DEFAULT, service.c_str(),
                              value, nullptr, &error.error);
    secret_value_unref(value);
    // Drops the reference openService returned; this runs whether or not the store failed, and
    // statusOf then reports the store's error.
    g_object_unref(secretService);
    return statusOf(error.error);
}

int LinuxKeychainItems::copySecret(const std::string& service, const std::string& account,
                                   std::vector<std::uint8_t>& secret) {
    ErrorHolder error;
    SecretService* secretService = openService(error);
    if (secretService == nullptr) return statusOf(error.error);
    const Attributes attributes(service, account);
    SecretValue* value = secret_service_lookup_sync(secretService, schema(), attributes.table, nullptr, &error.error);
    g_object_unref(secretService);
    // A lookup that matches no item returns null without setting an error, so that case is
    // reported as not found.
    if (value == nullptr) return error.error != nullptr ? statusOf(error.error) : statusItemNotFound;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // The bytes are copied out before the value is released, because `bytes` points into the
    // value.
    secret.assign(reinterpret_cast<const std::uint8_t*>(bytes), reinterpret_cast<const std::uint8_t*>(bytes) + length);
    secret_value_unref(value);
    return statusSuccess;
}

int LinuxKeychainItems::remove(const std::string& service, const std::string& account) {
    ErrorHolder error;
    SecretService* secretService = openService(error);
    if (secretService == nullptr) return statusOf(error.error);
    const Attributes attributes(service, account);
    const gboolean removed =
        secret_service_clear_sync(secretService, schema(), attributes.table, nullptr, &error.error);
    g_object_unref(secretService);
    if (error.error != nullptr) return statusOf(error.error);
    // With no error set, clear returns false only when no item matched the attributes.
    return removed ? statusSuccess : statusItemNotFound;
}

}  // namespace vexo::platform
