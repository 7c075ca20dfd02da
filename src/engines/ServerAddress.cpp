/*
 * Parses the server address a user typed and classifies it by its text alone, without looking up
 * names. parseBase decides what counts as an address; the other functions take its URL and derive
 * a label, a privacy verdict or a comparable origin.
 */
#include "engines/ServerAddress.h"

#include <QHostAddress>

namespace ServerAddress {

std::optional<QUrl> parseBase(const QString& text) {
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(u'/')) trimmed.chop(1);
    // An address typed without a scheme fails the checks below: "localhost:8080" parses with
    // "localhost" as its scheme and no host.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() != u"http" && url.scheme() != u"https") return std::nullopt;
    return url;
}

QString hostLabel(const QUrl& url) {
    // QUrl gives an IPv6 host without brackets, so they are put back to keep the port readable:
    // "::1" with port 8080 becomes "[::1]:8080".
    const QString host = url.host().contains(u':') ? QStringLiteral("[%1]").arg(url.host()) : url.host();
    return url.port() >= 0 ? host + u':' + QString::number(url.port()) : host;
}

bool isPrivate(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    // setAddress accepts literal addresses only, so a host name ends here as not private.
    if (!address.setAddress(host)) return false;
    if (address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast()) return true;
    static const QPair<QHostAddress, int> privateV4[] = {QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
                                                         QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
                                                         QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16"))};
    for (const auto& subnet : privateV4)
        if (address.isInSubnet(subnet)) return true;
    return false;
}

bool travelsInClear(const QUrl& url) { return url.scheme() == u"http" && !isPrivate(url); }

QString origin(const QUrl& url) {
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    return url.scheme() + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(port);
}

}  // namespace ServerAddress
