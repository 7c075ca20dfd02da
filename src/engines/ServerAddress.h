#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where a server of the user's own lives, and whether what goes there stays on their own network.
namespace ServerAddress {

// The base URL typed in settings: trimmed, without trailing slashes; nothing unless it is an
// http or https URL with a host.
std::optional<QUrl> parseBase(const QString& text);
// "192.168.1.20:8080", the way a person names the server.
QString hostLabel(const QUrl& url);
// The host is this computer, or an address of a private network: 10/8, 172.16/12,
// 192.168/16, fc00::/7 or link-local. A name other than "localhost" is not taken on trust:
// where it leads is only known once it is looked up.
bool isPrivate(const QUrl& url);
// Plain http to a host that may be anywhere: recordings and keys would cross the Internet
// unencrypted.
bool travelsInClear(const QUrl& url);
// What a consent or a key is tied to: scheme, host and port ("http://example.org:8080").
QString origin(const QUrl& url);

}  // namespace ServerAddress
