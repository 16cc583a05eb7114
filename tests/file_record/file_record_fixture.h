/*
 * Signs an owner account in to a test store and puts linked rows into it for that account. The
 * makers return copies that carry their new local ids, ready for setTargetId. SetUp has to run
 * first, because the makers link rows to the owner's id. A test that needs the form structure
 * calls loadForms itself.
 */
#pragma once
// A real store with a signed-in owner account, the form structure of tests/fixtures/form, and
// small makers of the rows a property file links.

#include <QFile>

#include "console_capture.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/server_json.h"
#include "data/sync/startup/form_structure.h"
#include "sync_fixture.h"

namespace kelvaro::test {

// Throws when the file cannot be opened, so a wrong source directory stops the test instead of
// giving it an empty structure.
inline Json formStructureFixture() {
    QFile f(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/form/database.json"));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing form fixture");
    return Json::parse(f.readAll().toStdString());
}

class FileRecordTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    void loadForms() { importFormCards(repo<FormRepository>(), formStructureFixture()); }

    // With ofOwner false the contact has no account, so a search of the owner's contacts does not
    // find it.
    Contact storedContact(const QString &serverId, const QString &mobile, const QString &name = {},
                          bool ofOwner = true) {
        Contact c;
        c.serverId = serverId;
        c.mobile = mobile;
        if (!name.isEmpty()) c.fullName = name;
        if (ofOwner) c.userId.setTargetId(owner.id);
        box<Contact>().put(c);
        return c;
    }
    District storedDistrict(const QString &serverId, const QString &title) {
        District d;
        d.serverId = serverId;
        d.title = title;
        d.userId.setTargetId(owner.id);
        box<District>().put(d);
        return d;
    }
    std::string recordOf(const File &f) { return fileToServerJson(files(), f).dump(); }
};

}  // namespace kelvaro::test
