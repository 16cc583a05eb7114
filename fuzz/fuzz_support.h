#pragma once
// What every fuzz driver shares: one Qt application for the process, Qt's log lines dropped
// (each malformed input prints one), and a store in a temporary folder for the drivers that
// write what they read.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace kelvaro::fuzz {

// Runs one import as its callers do: an error ends the import (the callers catch it), what was
// stored stays.
template <class Import>
void tryImport(Import import) {
    try {
        import();
    } catch (const std::exception &) {
    }
}

inline void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// The application the process keeps; made on the first call and never deleted, since the
// stores and folders of the drivers go at exit, after it would.
inline void startProcess(int *argc, char ***argv) {
    if (QCoreApplication::instance() != nullptr) return;
    qInstallMessageHandler(quietMessages);
    new QCoreApplication(*argc, *argv);
}

// One open store for the whole run, in a folder removed at exit, with an owner account signed
// in. Inputs accumulate in it, as they would in a real installation.
inline sync::LocalStore &fuzzStore() {
    static QTemporaryDir dir;
    static std::unique_ptr<sync::LocalStore> local = [] {
        auto store = std::make_unique<sync::LocalStore>(dir.path());
        store->open(store->storeFolder());
        db::User owner;
        owner.serverId = QStringLiteral("u-owner");
        owner.accountKind = db::AccountKind::user;
        owner.current = true;
        owner.loggedIn = true;
        store->store()->box<db::User>().put(owner);
        sync::loadCurrentUser(*store);
        return store;
    }();
    return *local;
}

inline std::string_view textOf(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

}  // namespace kelvaro::fuzz
