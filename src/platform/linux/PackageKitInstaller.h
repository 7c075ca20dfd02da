#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QString>
#include <functional>

// Installs a distribution package through PackageKit on the system bus, which asks the user
// for permission itself. Without PackageKit it fails with a sentence naming the package.
namespace PackageKitInstaller {
QCoro::Task<Result<void>> install(QString package, std::function<void(double)> progress);
}

// One PackageKit transaction's signals, gathered until it finishes.
class PackageKitTransaction : public QObject {
    Q_OBJECT
public:
    explicit PackageKitTransaction(const QString& path);
    QString path;
    QStringList packageIds;
    QString errorDetails;
    uint exitCode = 0;
    bool finished = false;
    std::function<void(double)> onPercentage;

public slots:
    void package(uint info, const QString& packageId, const QString& summary);
    void errorCode(uint code, const QString& details);
    void finish(uint exit, uint runtime);
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
signals:
    void done();
};
