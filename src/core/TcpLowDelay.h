#pragma once

#include <QtGlobal>

// Qt's HTTP client leaves Nagle's algorithm on and gives no way to turn it off. A request's
// body goes out in pieces; the last piece then waits until the server acknowledges the one
// before, and a server's kernel delays that acknowledgement by up to 40 ms. This turns Nagle
// off on every TCP connection of this process to `port`, so what is written goes out at once
// (pieces already held back go at once too). Connections stay in the client's pool, and keep
// the setting for the next request. Answers how many connections it set.
int setLowDelayOnConnectionsTo(quint16 port);
