#pragma once

#include <QString>
#include <expected>

// A failure as the user reads it: the domain and code are for the program,
// the message is a whole sentence shown unchanged.
struct Error {
    QString domain;
    int code = 0;
    QString message;

    static Error make(QString domain, int code, QString message) {
        return Error{std::move(domain), code, std::move(message)};
    }
    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> failure(QString domain, int code, QString message) {
    return std::unexpected(Error{std::move(domain), code, std::move(message)});
}
