#pragma once
// What every test may need of its surroundings: a private home for the application's
// folders, and the stand-in service's address.

#include <QString>

#include <nlohmann/json.hpp>

namespace kelvaro::test {

using Json = nlohmann::ordered_json;

// The folder that stands for $HOME during this test run (XDG_* and TMPDIR point inside it).
QString sandboxRoot();

// A scope name no other test uses; the service keeps each scope's state apart.
QString uniqueScope();

// "http://127.0.0.1:PORT/t/<scope>/": the base address a client under test points at.
QString serviceBaseUrl(const QString &scope);

// The bare origin "http://127.0.0.1:PORT".
QString serviceOrigin();

// Calls one of the service's control paths (/__control, /__state, /__requests, /__reset)
// in a scope and gives its JSON answer. Blocks on a local event loop.
Json serviceControl(const QString &scope, const QString &method, const QString &path,
                    const Json &body = Json::object());

// Makes the next `times` answers to `path` in the scope be `status` with `body`.
void serviceOverride(const QString &scope, const QString &path, int status, const Json &body,
                     int times = 1);

// The requests the scope received so far, oldest first.
Json serviceRequests(const QString &scope);

}  // namespace kelvaro::test
