#pragma once
// A signed-in owner joined to the stand-in, a stored property file, and helpers for the note
// requests the stand-in logged.

#include <QWidget>
#include <memory>

#include "common/widgets/toast.h"
#include "features/file_note/file_notes_holder.h"
#include "live_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

class NotesTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        addOwner();
        start();
        hub.showMessage = [this](const QString &text) { messages << text; };
        // Notes made on the stand-in belong to the signed-in owner.
        serviceControl(scope, "POST", "/__state", {{"data", {{"note_owner", "owner-1"}, {"note_user", "owner-1"}}}});
        db::File f;
        f.serverId = QStringLiteral("file-1");
        f.propertyType = 50;
        fileId = box<db::File>().put(f);
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        host->show();
        kelvaro::test::useToastHost(host.get());
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        LiveTest::TearDown();
    }

    std::unique_ptr<file_note::FileNotesStateHolder> openHolder(file_note::FileNotesServices extra = {}) {
        extra.local = &local;
        extra.hub = &hub;
        extra.emitter = &holder.emitter();
        auto h = std::make_unique<file_note::FileNotesStateHolder>(std::move(extra));
        h->add(file_note::FileNotesStarted{QStringLiteral("{\"file_id\":%1}").arg(fileId)});
        return h;
    }

    // The note requests the stand-in received, oldest first.
    Json noteRequests() {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            const std::string path = r.value("path", "");
            if (path.rfind("/v1/propertyNote", 0) == 0) out.push_back(r);
        }
        return out;
    }

    QStringList toasts() const {
        QStringList out;
        for (ToastOverlay *t : host->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }

    const QStringList &shown() const { return messages; }

    QStringList messages;
    db::Id fileId = 0;
    std::unique_ptr<QWidget> host;
};

}  // namespace kelvaro::test
