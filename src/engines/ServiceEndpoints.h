#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

// Where the web services live. Each base URL is a setting with the public host as its default,
// so a mirror or a test server on loopback can stand in.
namespace ServiceEndpoints {

inline constexpr auto openAIKey = "openaiBaseURL";
inline constexpr auto elevenLabsKey = "elevenLabsBaseURL";
inline constexpr auto modelHubKey = "modelHubBaseURL";

QString openAIBase();
QString elevenLabsBase();
QString modelHubBase();
// A base URL joined with a path that starts with "/".
QUrl join(const QString& base, const QString& path);

// The process's one network access manager, on the main thread.
QNetworkAccessManager& network();

}  // namespace ServiceEndpoints
