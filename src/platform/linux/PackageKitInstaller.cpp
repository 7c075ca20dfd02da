/*
 * Installs a package by name with two PackageKit transactions, one after the other: Resolve turns
 * the name into package ids, and InstallPackages installs the first of them. startTransaction()
 * creates the transaction on the system bus and connects its signals to a PackageKitTransaction,
 * which stores what they bring. runTransaction() then calls the method and suspends until the
 * Finished signal, so an event loop has to be running. Failures are worded by installError(),
 * which tells the user to install the package by hand.
 */
#include "platform/linux/PackageKitInstaller.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <QCoreApplication>

namespace {

const QString service = QStringLiteral("org.freedesktop.PackageKit");
const QString transactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");
constexpr uint exitSuccess = 1;
// The flags are quint64 because PackageKit takes them as D-Bus type t; a plain int would be sent
// as i and not match the method's signature.
constexpr quint64 filterNone = 1;      // PK_FILTER_ENUM_NONE
constexpr quint64 onlyTrusted = 1 << 1;  // PK_TRANSACTION_FLAG_ENUM_ONLY_TRUSTED

Error installError(const QString& package, const QString& why) {
    return Error{QStringLiteral("Susso.AppleSpeech"), -310,
                 QCoreApplication::translate("PackageKitInstaller", "Couldn't install the language files: %1. Install the package “%2” with your package "
                                "manager, then try again.")
                     .arg(why, package)};
}

// Returns null when the service refuses to create a transaction. The signals are connected before
// a method is called on it, so an early Package or Finished is not missed.
std::unique_ptr<PackageKitTransaction> startTransaction(QDBusConnection& bus) {
    QDBusInterface packageKit(service, QStringLiteral("/org/freedesktop/PackageKit"), service, bus);
    const QDBusReply<QDBusObjectPath> created = packageKit.call(QStringLiteral("CreateTransaction"));
    if (!created.isValid()) return nullptr;
    auto transaction = std::make_unique<PackageKitTransaction>(created.value().path());
    const QString path = transaction->path;
    bus.connect(service, path, transactionInterface, QStringLiteral("Package"), transaction.get(), SLOT(package(uint,QString,QString)));
    bus.connect(service, path, transactionInterface, QStringLiteral("ErrorCode"), transaction.get(), SLOT(errorCode(uint,QString)));
    bus.connect(service, path, transactionInterface, QStringLiteral("Finished"), transaction.get(), SLOT(finish(uint,uint)));
    bus.connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                transaction.get(), SLOT(propertiesChanged(QString,QVariantMap,QStringList)));
    return transaction;
}

// `transaction` is a bare pointer: the caller keeps the object alive until this task has ended, as
// install() does by awaiting it.
QCoro::Task<bool> runTransaction(QDBusConnection bus, PackageKitTransaction* transaction, QString method, QVariantList args) {
    QDBusInterface proxy(service, transaction->path, transactionInterface, bus);
    const QDBusMessage reply = proxy.callWithArgumentList(QDBus::Block, method, args);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // The call itself failed, so there is no Finished to wait for; install() shows the bus
        // error as it would an ErrorCode signal.
        transaction->errorDetails = reply.errorMessage();
        co_return false;
    }
    // A done() emitted before the wait begins would not wake it, and the coroutine would hang;
    // `finished` remembers it.
    if (!transaction->finished) {
        auto finishing = qCoro(transaction, &PackageKitTransaction::done);
        co_await std::move(finishing);
    }
    co_return transaction->exitCode == exitSuccess;
}

}  // namespace

PackageKitTransaction::PackageKitTransaction(const QString& p) : path(p) {}
void PackageKitTransaction::package(uint, const QString& packageId, const QString&) { packageIds.append(packageId); }
void PackageKitTransaction::errorCode(uint, const QString& details) { errorDetails = details; }
void PackageKitTransaction::finish(uint exit, uint) {
    // Both fields are set before done(), because the coroutine waiting in runTransaction() reads
    // exitCode once it resumes.
    exitCode = exit;
    finished = true;
    emit done();
}
void PackageKitTransaction::propertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) {
    const auto it = changed.constFind(QStringLiteral("Percentage"));
    if (it != changed.constEnd() && onPercentage) {
        const uint percent = it->toUInt();
        // 45 is passed on as 0.45; PackageKit's 101, meaning unknown, is dropped. The resolve step
        // sets no onPercentage and reports nothing.
        if (percent <= 100) onPercentage(percent / 100.0);
    }
}

namespace PackageKitInstaller {

QCoro::Task<Result<void>> install(QString package, std::function<void(double)> progress) {
    QDBusConnection bus = QDBusConnection::systemBus();
    // The service need not be running yet: being activatable is enough, as the bus starts it on
    // the first call.
    const bool present = bus.isConnected() && bus.interface() &&
                         (bus.interface()->isServiceRegistered(service).value() ||
                          bus.interface()->activatableServiceNames().value().contains(service));
    if (!present) co_return std::unexpected(installError(package, QCoreApplication::translate("PackageKitInstaller", "the system's package service isn't running")));

    auto resolve = startTransaction(bus);
    if (!resolve) co_return std::unexpected(installError(package, QCoreApplication::translate("PackageKitInstaller", "the system's package service refused")));
    QVariantList resolveArgs;
    resolveArgs << QVariant::fromValue(filterNone) << QVariant(QStringList{package});
    auto resolving = runTransaction(bus, resolve.get(), QStringLiteral("Resolve"), resolveArgs);
    const bool resolved = co_await std::move(resolving);
    if (!resolved || resolve->packageIds.isEmpty())
        co_return std::unexpected(installError(package, QCoreApplication::translate("PackageKitInstaller", "the package wasn't found")));

    auto installing = startTransaction(bus);
    if (!installing) co_return std::unexpected(installError(package, QCoreApplication::translate("PackageKitInstaller", "the system's package service refused")));
    installing->onPercentage = progress;
    QVariantList installArgs;
    installArgs << QVariant::fromValue(onlyTrusted) << QVariant(QStringList{resolve->packageIds.first()});
    auto running = runTransaction(bus, installing.get(), QStringLiteral("InstallPackages"), installArgs);
    const bool installed = co_await std::move(running);
    if (!installed) {
        const QString why = installing->errorDetails.isEmpty() ? QCoreApplication::translate("PackageKitInstaller", "the installation failed")
                                                               : installing->errorDetails.trimmed();
        // The sentence has its own full stop after the reason, so “No network.” is cut to “No
        // network”.
        co_return std::unexpected(installError(package, why.endsWith(u'.') ? why.chopped(1) : why));
    }
    co_return {};
}

}  // namespace PackageKitInstaller
