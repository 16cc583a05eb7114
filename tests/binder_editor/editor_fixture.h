/*
 * Gives the binder editor tests a store filled with form cards and a holder whose outside effects
 * are recorded. SetUp runs the base set-up and then imports the cards; a test then stores the rows
 * it needs, makes a holder with editor() and sends it events. The holder's callbacks write to
 * toasts and delivered, and its state signal raises emitted, so a holder must not outlive the
 * fixture.
 */
#pragma once
// The binder fixture with the form structure of tests/fixtures/form, a few districts, hashtags
// and agency members, and the create-binder holder over the stand-in service.

#include <QFile>
#include <QTest>
#include <memory>

#include "binder_fixture.h"
#include "data/sync/startup/form_structure.h"
#include "features/kelvaro_create/binder_editor_holder.h"

namespace kelvaro::test {

using namespace kelvaro::kelvaro_create;

class EditorTest : public BinderTest {
protected:
    void SetUp() override {
        BinderTest::SetUp();
        QFile f(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/form/database.json"));
        // If the file cannot be opened, SetUp ends before the import and GoogleTest skips the test
        // body.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        importFormCards(local.entityBox<FormRepository>(), Json::parse(f.readAll().toStdString()));
    }

    BinderEditorServices services() {
        BinderEditorServices s;
        s.local = &local;
        s.hub = &hub;
        // An error is recorded with a leading "!", so one list keeps both the text and its kind.
        s.showMessage = [this](const QString &text, bool error) { toasts << (error ? "!" : "") + text; };
        s.deliverResult = [this](const KelvaroListItem &item) {
            delivered.push_back(item);
            // The item is recorded whatever the answer; waiting only sets what the holder is told.
            return waiting;
        };
        return s;
    }

    std::unique_ptr<BinderEditorHolder> editor() {
        auto h = std::make_unique<BinderEditorHolder>(services());
        // Connected once the holder exists, so signals sent by its constructor are not counted.
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return h;
    }

    District district(const QString &serverId, const QString &title) {
        District d;
        d.serverId = serverId;
        d.title = title;
        d.userId.setTargetId(me.id);
        box<District>().put(d);
        return d;
    }
    Hashtag hashtag(const QString &serverId, const QString &title) {
        Hashtag h;
        h.serverId = serverId;
        h.title = title;
        h.userId.setTargetId(me.id);
        box<Hashtag>().put(h);
        return h;
    }
    User member(const QString &serverId, const QString &name) {
        User m;
        m.serverId = serverId;
        m.fullName = name;
        m.accountKind = AccountKind::agent;
        m.agencyUserType = AgencyUserType::agent;
        m.parentId.setTargetId(me.id);
        box<User>().put(m);
        return m;
    }

    // An enabled filter entry of the binder.
    static FilterItem entry(const QString &key, std::optional<QString> v1, std::optional<QString> v2 = {},
                            const QString &title = {}) {
        FilterItem f;
        f.key = key;
        f.value.value1 = std::move(v1);
        f.value.value2 = std::move(v2);
        if (!title.isEmpty()) f.title = title;
        return f;
    }

    QStringList toasts;
    std::vector<KelvaroListItem> delivered;
    bool waiting = true;
    int emitted = 0;
};

}  // namespace kelvaro::test
