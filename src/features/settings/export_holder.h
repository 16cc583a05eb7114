#pragma once
// The state holder of the two export dialogs: it runs the phone book (vCard) or a spreadsheet
// export (files or phones) over the store, one at a time, and publishes its progress and the
// written file. A failure is told through the toast and the dialog starts over.
//
//   ExportHolder holder(services);
//   holder.add(ExportStarted{ExportWork::files});

#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

#include "common/state_holder.h"

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::settings {

inline const QString kExportFailedText = QStringLiteral("ذخیره فایل خروجی ممکن نشد.");
inline const QString kNoDocumentsText = QStringLiteral("پوشه اسناد در دسترس نیست؛ فایل خروجی ذخیره نشد.");

struct ExportDialogServices {
    sync::LocalStore *local = nullptr;
    // The documents folder; the user's by default.
    std::function<QString()> documentsFolder;
    std::function<QDateTime()> clock;
    // Folder and file openers (the platform's by default); tests record the path.
    std::function<bool(const QString &)> openFolder;
    std::function<bool(const QString &)> openFile;
    std::function<void(const QString &text, bool error)> toast;
    // The phones button: the account may use the phone book.
    bool canUsePhoneBook = false;
    QString assetsFolder;
    std::chrono::milliseconds pauseInterval = std::chrono::milliseconds(16);
};

enum class ExportWork { vcard, files, phones };
// ready: the start buttons; failed: the same after a failure.
enum class ExportStatus { ready, running, written, failed };

struct ExportState {
    ExportStatus status = ExportStatus::ready;
    std::int64_t done = 0;
    std::int64_t total = 0;
    // The written file once written.
    QString path;
};

struct ExportStarted {
    ExportWork work = ExportWork::vcard;
};

class ExportHolder : public StateHolder<ExportHolder, ExportState, ExportStarted> {
    Q_OBJECT
public:
    explicit ExportHolder(ExportDialogServices services, QObject *parent = nullptr);

    // Nothing while an export runs or without a store.
    QCoro::Task<> handle(const ExportStarted &e);

private:
    ExportDialogServices services_;
};

}  // namespace kelvaro::settings
