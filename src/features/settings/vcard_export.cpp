#include "features/settings/vcard_export.h"

#include <QSaveFile>
#include <algorithm>
#include <span>

#include "data/db/query_properties.h"
#include "data/sync/contact_service.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"

namespace kelvaro::settings {

namespace {

constexpr std::uint64_t kVcardPageSize = 100;
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

QString contactRoleLabel(const db::Contact &contact) {
    if (!contact.typeList || contact.typeList->isEmpty()) return {};
    bool ok = false;
    const int code = contact.typeList->first().trimmed().toInt(&ok);
    if (!ok) return {};
    switch (code) {
        case 1:
            return QStringLiteral("فروشنده");
        case 5:
            return QStringLiteral("خریدار");
        case 2:
            return QStringLiteral("موجر");
        case 6:
            return QStringLiteral("مستاجر");
        case 17:
            return QStringLiteral("نگهبان");
        default:
            return {};
    }
}

VCard contactCard(const db::Contact &contact, const QString &propertyKindTitle) {
    VCard card;
    const QString fullName = contact.fullName.value_or(QString());
    card.formattedName = fullName;
    const QStringList pieces = fullName.split(QLatin1Char(' '));
    card.firstName = pieces.value(0);
    card.familyName = pieces.value(1) + QStringLiteral(" - ") + contactRoleLabel(contact) + QLatin1Char(' ') +
                      propertyKindTitle + QStringLiteral(" - کلوارو");
    if (contact.mobile) card.cellPhones << *contact.mobile;
    if (contact.mobile2) card.cellPhones << *contact.mobile2;
    if (contact.phone) card.homePhones << *contact.phone;
    if (contact.phone2) card.homePhones << *contact.phone2;
    return card;
}

QString vcardEscape(const std::optional<QString> &value) {
    if (!value || value->isEmpty()) return {};
    QString text = *value;
    // Backslashes first, so the escapes added below are not doubled; a bare CR would end the
    // property early in importers.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char(','), QStringLiteral("\\,"));
    text.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return text;
}

QString vcardText(const VCard &card, const QDateTime &revision) {
    QString formatted = card.formattedName;
    if (formatted.isEmpty()) {
        if (!card.firstName.isEmpty() && !card.familyName.isEmpty())
            formatted = card.firstName + QLatin1Char(' ') + card.familyName;
        else
            formatted = card.firstName + card.familyName;
    }
    QString text;
    text += QStringLiteral("BEGIN:VCARD") + kLineEnd;
    text += QStringLiteral("VERSION:") + card.version + kLineEnd;
    text += QStringLiteral("FN;CHARSET=UTF-8:") + vcardEscape(formatted) + kLineEnd;
    text += QStringLiteral("N;CHARSET=UTF-8:") + vcardEscape(card.familyName) + QLatin1Char(';') +
            vcardEscape(card.firstName) + QStringLiteral(";;;") + kLineEnd;
    for (const QString &phone : card.cellPhones) text += QStringLiteral("TEL;TYPE=CELL:") + vcardEscape(phone) + kLineEnd;
    for (const QString &phone : card.homePhones)
        text += QStringLiteral("TEL;TYPE=HOME,VOICE:") + vcardEscape(phone) + kLineEnd;
    text += QStringLiteral("REV:") + revision.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + kLineEnd;
    text += QStringLiteral("END:VCARD") + kLineEnd;
    return text;
}

QCoro::Task<VcardExportResult> exportContactsVcard(sync::LocalStore &local, QString documents,
                                                   std::function<QDateTime()> clock, ExportPacer::Report report,
                                                   std::chrono::milliseconds pauseInterval) {
    VcardExportResult result;
    const sync::ContactLocalSource contacts(local);
    ExportPacer pacer(std::int64_t(contacts.countContactsOfAccount()), std::move(report), pauseInterval);
    const QDateTime now = clock();
    const std::optional<QString> folder = exportFolderIn(documents, QStringLiteral("kelvaro"));
    if (!folder) co_return result;
    const QString path = *folder + exportFileStem(QStringLiteral("contacts_"), now) + QStringLiteral(".vcf");

    std::map<std::int64_t, QString> kindTitles;
    for (const db::FormToggle &kind :
         sync::loadOptionsByParentKey(local.entityBox<sync::FormRepository>(), QStringLiteral("property")))
        if (kind.key) kindTitles[*kind.key] = kind.title.value_or(QString());
    // The property kind of each contact's first file, from one pass over the files in store
    // order (a query per contact would read every file again).
    std::map<db::Id, std::int64_t> firstKind;
    {
        const auto files = local.entityBox<sync::FileRepository>().box<db::File>();
        const auto &fp = db::fileProps();
        constexpr std::uint64_t kBatch = 1000;
        for (std::uint64_t offset = 0;; offset += kBatch) {
            store::Query query = files.query(fp.customerId.greaterThan(0));
            query.orderBy(fp.id).offset(offset).limit(kBatch);
            const std::vector<db::File> batch = files.find(query);
            for (const db::File &file : batch) firstKind.try_emplace(file.customerId.targetId(), file.propertyType);
            if (batch.size() < kBatch) break;
        }
    }

    QString text;
    // The book in name order, read once and walked in pages of 100: reading each page by offset
    // would sort the whole book again per page.
    const std::vector<db::Contact> book = contacts.findContacts(std::nullopt, 0);
    for (std::uint64_t page = 0;; ++page) {
        const std::size_t from = std::min<std::size_t>(std::size_t(page * kVcardPageSize), book.size());
        const std::size_t to = std::min<std::size_t>(from + kVcardPageSize, book.size());
        const std::span<const db::Contact> batch(book.data() + from, to - from);
        for (const db::Contact &contact : batch) {
            QString kindTitle;
            if (const auto kind = firstKind.find(contact.id); kind != firstKind.end()) {
                const auto found = kindTitles.find(kind->second);
                if (found != kindTitles.end()) kindTitle = found->second;
            }
            text += vcardText(contactCard(contact, kindTitle), now);
            ++result.contacts;
            co_await pacer.rowDone();
        }
        if (batch.size() < kVcardPageSize) break;
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) co_return result;
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) co_return result;
    result.path = path;
    co_return result;
}

}  // namespace kelvaro::settings
