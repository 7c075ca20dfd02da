#pragma once

class QNetworkAccessManager;

// The process's one network access manager, made on first use on the main thread.
QNetworkAccessManager& sharedNetwork();
