#include "common/name_order.h"

#include <QCollator>
#include <QLocale>

namespace kelvaro {

namespace {

// A collator is not safe to share between threads: one per thread.
const QCollator &persianCollator() {
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Persian, QLocale::Iran)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

}  // namespace

int compareNames(const QString &a, const QString &b) {
    const int c = persianCollator().compare(a, b);
    // Names the collator holds equal (a case apart) keep one fixed order.
    return c != 0 ? c : QString::compare(a, b);
}

int compareUtf8Names(std::string_view a, std::string_view b) {
    return compareNames(QString::fromUtf8(a.data(), qsizetype(a.size())),
                        QString::fromUtf8(b.data(), qsizetype(b.size())));
}

}  // namespace kelvaro
