#pragma once
// Applies the records the live-update service pushes to the local store and fires the
// notification key of their kind, so the pages showing them reload. One applier per event
// kind; each gives true when the message was applied (its time stamp then becomes the
// synchronisation point). A record with a field of the wrong type ends its applier with one
// log line and leaves the store as it was; the applier of property files and that of binders
// let the failure end the message instead of catching it.

#include <QCoro/QCoroTask>

#include "common/event_emitter.h"
#include "data/sync/local_store.h"
#include "network/socketio/live_connection.h"

namespace kelvaro::sync {

class RealtimeSocketService;

class SocketMessageApplier final : public LiveMessageSink {
public:
    SocketMessageApplier(LocalStore &local, EventEmitter &emitter, RealtimeSocketService &service);

    QCoro::Task<bool> applyMessage(SocketEventKind kind, Json content) override;
    void saveSyncTimestamp(qint64 timestamp) override;

    // The appliers, by event kind.
    bool applyTaskEvent(const Json &content, const Json &data);
    bool applyNoteEvent(const Json &content, const Json &data);
    bool applyFileNoteEvent(const Json &content, const Json &data);
    bool applyFileEvent(const Json &content, const Json &data);
    bool applyMediaEvent(const Json &content, const Json &data);
    bool applyShelfEvent(const Json &content, const Json &data);
    bool applyKelvaroEvent(const Json &content, const Json &data);
    bool applyContactEvent(const Json &content, const Json &data);
    bool applyHashtagEvent(const Json &content, const Json &data);
    bool applyDistrictEvent(const Json &content, const Json &data);
    bool applyAccountEvent(const Json &content, const Json &data);
    bool applyPaymentEvent(const Json &content, const Json &data);

    // Gives the applier's result for the kind (true for the kinds nothing applies).
    bool apply(SocketEventKind kind, const Json &content, const Json &data);

private:
    void post(const char *key, Json value);
    // Runs a catching applier: a failure is printed and gives false.
    template <class Fn>
    bool guarded(const char *what, Fn &&fn);

    LocalStore &m_local;
    EventEmitter &m_emitter;
    RealtimeSocketService &m_service;
};

}  // namespace kelvaro::sync
