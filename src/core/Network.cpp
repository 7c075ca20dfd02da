/*
 * Creates the shared manager on first call and never deletes it.
 */
#include "core/Network.h"

#include <QNetworkAccessManager>

QNetworkAccessManager& sharedNetwork() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager();
    return *manager;
}
