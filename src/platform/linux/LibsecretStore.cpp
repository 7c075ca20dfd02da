// glib names a struct member "signals", which Qt defines as a keyword: glib comes first.
#include <libsecret/secret.h>

#include "platform/linux/LibsecretStore.h"

namespace {

// The two attributes together identify a key. Each call below must pass exactly these names with
// string values and end its list with nullptr, as libsecret checks them against this schema. It is
// static because libsecret gets a pointer to it.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "com.orvane.susso.Key",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Takes over the error and frees it, so callers must not touch it afterwards; the message is
// copied first. Null is accepted and becomes code -1.
std::unexpected<Error> fromGError(GError* error) {
    const QString message = QString::fromUtf8(error && error->message ? error->message : "unknown error");
    const int code = error ? error->code : -1;
    if (error) g_error_free(error);
    return failure(QStringLiteral("Susso"), code, message);
}

}  // namespace

Result<std::optional<QString>> LibsecretStore::get(const QString& service, const QString& account) {
    GError* error = nullptr;
    // Named variables keep the bytes alive while libsecret reads them through constData().
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "service", s.constData(),
                                               "account", a.constData(), nullptr);
    if (error) return fromGError(error);
    // No value and no error means that nothing is stored, which is a success with an empty
    // optional.
    if (!value) return std::optional<QString>();
    const QByteArray bytes(value);
    secret_password_free(value);
    // Bytes that are not UTF-8 count as no key.
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts a replacement character in place of invalid bytes, so such a value no longer
    // encodes back to the same bytes.
    if (text.toUtf8() != bytes) return std::optional<QString>();
    return std::optional<QString>(text);
}

Result<void> LibsecretStore::set(const QString& service, const QString& account, const QString& value) {
    GError* error = nullptr;
    const QByteArray s = service.toUtf8(), a = account.toUtf8(), v = value.toUtf8();
    const QByteArray label = "Susso: " + a;
    // libsecret replaces an item that has the same attributes, so setting a key again does not add
    // a second one.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   v.constData(), nullptr, &error, "service", s.constData(),
                                                   "account", a.constData(), nullptr);
    if (error || !ok) return fromGError(error);
    return {};
}

Result<void> LibsecretStore::remove(const QString& service, const QString& account) {
    GError* error = nullptr;
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.constData(), "account", a.constData(),
                               nullptr);
    // Only an error counts as failure: removing a key that is not there succeeds.
    if (error) return fromGError(error);
    return {};
}
