#pragma once
// FileView: the read-only body of one property file, shown in the details pager and on the
// notes page. The pieces that decide what it shows (its row plan, the two-column field grid,
// the chip lines of a form card, the rent conversion arithmetic) are plain functions, so the
// widget only lays them out.
//
//   FileView view({scope, item, &forms, media, lock});
//   view.setFile(nextItem);        // another file: rows reloaded, form cards kept

#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/media/viewer_media.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "features/shared/file_view_rows.h"

class QVBoxLayout;

namespace kelvaro::file_views {

enum class FileViewRowKind {
    binBanner,
    draftBanner,
    header,
    type,
    fields,
    location,
    card,
    hashtags,
    description,
    map,
    documents,
    endGap
};

struct FileViewRow {
    FileViewRowKind kind = FileViewRowKind::endGap;
    // The field row (from 0) or the form card (from 1).
    int index = 0;
    friend bool operator==(const FileViewRow &, const FileViewRow &) = default;
};

// The rows in their order; empty while the rows have no form cards.
std::vector<FileViewRow> fileViewRowPlan(const FileViewRows &rows, const db::File &file);

// One row of the field grid: positions in the shown fields, -1 for an empty half.
struct FieldPair {
    int first = -1;
    int second = -1;
    friend bool operator==(const FieldPair &, const FieldPair &) = default;
};
// Two to a row; an odd count above 1 puts the single field on the second-to-last row.
std::vector<FieldPair> fieldGridRows(int count);

// The chip texts of a form card for the file.
QStringList cardChipLines(const db::FormCard &card, const db::FileItem &item);
// The file's hashtag names; none when it has no hashtags.
QStringList hashtagChipLines(const db::File &file);

// The mortgage/rent slider's arithmetic. The thumb is 120 by 40; positions run from the left end.
struct RentConversion {
    static constexpr double kThumbWidth = 120;
    static constexpr double kThumbHeight = 40;

    qint64 price1 = 0, price2 = 0, price3 = 0, price4 = 0;
    qint64 mortgage = 0;
    qint64 rent = 0;
    double trackWidth = 0;
    double largest = 0;
    double position = 0;
    bool dragging = false;
    double startPointer = 0;
    double startThumb = 0;

    static RentConversion forFile(const db::File &file);
    // The available width of the row.
    void layout(double width);
    // True when the layout leaves room to move the thumb.
    bool hasRange() const { return largest > 0; }
    // A press at (x, y) relative to the thumb's track top-left; starts a drag only on the thumb.
    bool press(double x, double y);
    // Moves a drag in progress; false when none is.
    bool move(double x);
    // Ends a drag; true when one was in progress.
    bool release();
    // The amounts for a thumb position.
    void convertAt(double pos);
};

struct FileViewInputs {
    sync::AccountScope scope;
    db::FileItem item;
    const sync::FormRepository *forms = nullptr;
    media::ViewerMedia media;
    // The pager's scroll lock: true while the slider is dragged.
    std::function<void(bool)> lock;
    std::function<void(const db::FileItem &)> personTapped;
};

class RentConversionRow;

class FileView : public QScrollArea {
    Q_OBJECT
public:
    explicit FileView(FileViewInputs inputs, QWidget *parent = nullptr);

    void setFile(const db::FileItem &item);
    const FileViewRows &rows() const { return rows_; }
    const std::vector<FileViewRow> &plan() const { return plan_; }
    bool listLocked() const { return locked_; }
    RentConversionRow *conversionRow() const { return conversion_; }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void setLocked(bool locked);
    QWidget *makeRow(const FileViewRow &row);

    FileViewInputs inputs_;
    FileViewRows rows_;
    std::vector<FileViewRow> plan_;
    std::vector<QStringList> chipCache_;
    bool locked_ = false;
    QWidget *body_ = nullptr;
    QVBoxLayout *column_ = nullptr;
    QPointer<RentConversionRow> conversion_;
};

// The mortgage and rent pair over the slider block (and the location text when there is one).
class RentConversionRow : public QWidget {
    Q_OBJECT
public:
    RentConversionRow(const db::File &file, QColor cardColour, QColor accentColour, const QString &locationText,
                      std::function<void(bool)> lock, QWidget *parent = nullptr);
    const RentConversion &model() const { return model_; }
    QWidget *track() const { return track_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAmounts();
    RentConversion model_;
    std::function<void(bool)> lock_;
    QColor card_;
    QColor accent_;
    QWidget *track_ = nullptr;
    QWidget *pair_ = nullptr;
};

// The thumb colour: dragging or idle, by day from the card template's shade 200.
QColor conversionThumbColour(bool dragging);

}  // namespace kelvaro::file_views
