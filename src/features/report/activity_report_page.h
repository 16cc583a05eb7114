#pragma once
// The page of the route `report`: the period card with its quick-range box and two date
// fields, the totals card whose tiles open the counted files in `file_list`, and the per-type
// table. Column at most 700 wide, centred on wider windows.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "features/report/activity_report_holder.h"

class QVBoxLayout;

namespace kelvaro {
class AppText;
class PageScaffold;
}  // namespace kelvaro

namespace kelvaro::report {

inline const QString kReportTitle = QStringLiteral("گزارش فعالیت");

// The title: "گزارش فعالیت", a space and the account's name (business name for an independent
// account, full name otherwise; nothing when unknown).
QString reportPageTitle(const std::optional<db::User> &account);

class ActivityReportPage : public QWidget {
    Q_OBJECT
public:
    // Sends ReportOpened with the query text at once. The clock is the controller's.
    ActivityReportPage(sync::LocalStore &local, const QString &query,
                       ActivityReportHolder::Clock clock = {}, QWidget *parent = nullptr);
    ~ActivityReportPage() override;

    ActivityReportHolder &holder() { return *holder_; }
    Tappable *quickButton() const { return quick_; }
    Tappable *startField() const { return startField_; }
    Tappable *endField() const { return endField_; }
    Tappable *registeredTile() const { return registered_; }
    Tappable *archivedTile() const { return archived_; }
    QWidget *column() const { return column_; }
    PageScaffold *scaffold() const { return scaffold_; }
    // The chooser the last quick, start or end state opened; none once closed.
    SearchDialog *chooser() const { return chooser_; }
    // The texts shown, for tests and the accessibility tree.
    QString quickText() const;
    QString startText() const;
    QString endText() const;
    QString registeredText() const;
    QString archivedText() const;
    QString rowsHeading() const;
    // One list per table row below the header: type, offers, requests.
    QList<QStringList> tableRows() const;

private:
    void onState();
    void render();
    void openChooser(ActivityReportStatus status);
    void openFileList(bool archived);

    std::unique_ptr<ActivityReportHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *column_ = nullptr;
    Tappable *quick_ = nullptr;
    AppText *quickLabel_ = nullptr;
    Tappable *startField_ = nullptr;
    Tappable *endField_ = nullptr;
    AppText *startLabel_ = nullptr;
    AppText *endLabel_ = nullptr;
    Tappable *registered_ = nullptr;
    Tappable *archived_ = nullptr;
    AppText *registeredNumber_ = nullptr;
    AppText *archivedNumber_ = nullptr;
    AppText *rowsHeading_ = nullptr;
    QWidget *table_ = nullptr;
    QVBoxLayout *tableRows_ = nullptr;
    QPointer<SearchDialog> chooser_;
};

}  // namespace kelvaro::report
