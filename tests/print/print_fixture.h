#pragma once
// A signed-in owner with the form structure of tests/fixtures/form, and makers of the files
// and states the print screen is given.

#include <QSignalSpy>

#include "features/print/file_print_holder.h"
#include "file_record_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::print;

class PrintTest : public FileRecordTest {
protected:
    void SetUp() override {
        FileRecordTest::SetUp();
        loadForms();
    }

    // A sale apartment with a chosen condition, facilities and a direction, and a customer.
    File storedFile(const QString &serverId, std::int64_t trade = 1, std::int64_t property = 50) {
        File f;
        f.serverId = serverId;
        f.tradeType = trade;
        f.propertyType = property;
        f.autoCode = 1201;
        f.manualCode = QStringLiteral("A-12");
        f.date = 1767000001000;
        f.description = QStringLiteral("نورگیر و دنج");
        f.address = QStringLiteral("خیابان ولیعصر");
        f.districtNames = QStringLiteral("ونک#,#,#,#تجریش");
        f.customerName = QStringLiteral("مریم احمدی");
        f.home = 120;
        f.room = 2;
        f.price1 = 150000000;
        f.price2 = 18000000000;
        f.toggles = QStringList{
            fileToggleText(QStringLiteral("condition"), 12), fileToggleText(QStringLiteral("condition"), 13),
            fileToggleText(QStringLiteral("facilities"), 1), fileToggleText(QStringLiteral("facilities"), 3),
            fileToggleText(QStringLiteral("direction"), 1)};
        Contact c = storedContact(QStringLiteral("k-1"), QStringLiteral("09120000001"));
        c.mobile2 = QStringLiteral("09130000002");
        c.phone = QStringLiteral("02188776655");
        box<Contact>().put(c);
        f.customerId.setTargetId(c.id);
        f.userId.setTargetId(owner.id);
        box<File>().put(f);
        return f;
    }

    // Loads the file into a new controller; gives it with the number of states it emitted.
    std::unique_ptr<FilePrintHolder> loaded(const QString &serverId, int *emitted = nullptr) {
        auto c = std::make_unique<FilePrintHolder>(*local);
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        c->add(LoadPrintFile{serverId});
        if (emitted) *emitted = int(spy.count());
        return c;
    }

    static QStringList keysOf(const std::vector<FormInput> &inputs) {
        QStringList keys;
        for (const auto &i : inputs) keys << i.key.value_or(QString());
        return keys;
    }
};

}  // namespace kelvaro::test
