// The kit's layout helpers: a centred content row, and emptying a layout (every item goes,
// nested layouts too, and the widgets follow the chosen treatment).

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "common/widgets/layout_clearing.h"
#include "common/widgets/titled_page.h"
#include "kit_fixture.h"

using namespace kelvaro;

namespace {

// One treatment and what must be true of the widgets at two moments: straight after clearLayout(),
// and after the deferred deletions have run.
struct ClearCase {
    const char *label;
    LayoutWidgets widgets;
    // Looked at only while the widget is alive, so for deleteNow its value has no effect.
    bool visibleRightAfter;
    bool aliveRightAfter;
    bool aliveAfterTheLoop;
};

class LayoutClearing : public test::KitTest, public ::testing::WithParamInterface<ClearCase> {};

}  // namespace

// The layout holds a widget, a fixed space, a nested layout with a widget of its own, and a
// stretch. One clearing thus meets the different kinds of layout item, and the nested widget must
// fare like the direct one.
TEST_P(LayoutClearing, EmptiesNestedLayoutsAndTreatsTheWidgetsAsAsked) {
    const ClearCase &c = GetParam();
    auto *box = new QWidget(host.get());
    auto *column = new QVBoxLayout(box);
    auto *top = new QWidget;
    column->addWidget(top);
    column->addSpacing(10);
    auto *row = new QHBoxLayout;
    auto *inner = new QWidget;
    row->addWidget(inner);
    column->addLayout(row);
    column->addStretch();
    box->show();
    // The visibility checks below mean nothing unless the widgets were really visible before the
    // clearing.
    ASSERT_TRUE(inner->isVisible());

    // A QPointer turns null when its object is destroyed, so life and death can be checked without
    // touching a deleted widget.
    QPointer<QWidget> topGuard(top), innerGuard(inner);
    QPointer<QLayout> rowGuard(row);
    clearLayout(column, c.widgets);
    EXPECT_EQ(column->count(), 0);
    EXPECT_TRUE(rowGuard.isNull()) << "the nested layout is deleted with its item";
    for (const QPointer<QWidget> &w : {topGuard, innerGuard}) {
        EXPECT_EQ(!w.isNull(), c.aliveRightAfter);
        if (w) {
            EXPECT_EQ(w->isVisible(), c.visibleRightAfter);
        }
    }
    // Carries out what deleteLater() has only posted, which separates the deferred treatments from
    // keep.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(!topGuard.isNull(), c.aliveAfterTheLoop);
    EXPECT_EQ(!innerGuard.isNull(), c.aliveAfterTheLoop);
    // The emptied layout takes new items as before.
    column->addWidget(new QWidget);
    EXPECT_EQ(column->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Treatments, LayoutClearing,
    ::testing::Values(ClearCase{"hideAndDeleteLater", LayoutWidgets::hideAndDeleteLater, false, true, false},
                      ClearCase{"deleteLater", LayoutWidgets::deleteLater, true, true, false},
                      ClearCase{"deleteNow", LayoutWidgets::deleteNow, false, false, false},
                      ClearCase{"keep", LayoutWidgets::keep, true, true, true}),
    [](const auto &info) { return std::string(info.param.label); });

namespace {

// A row's input and expected geometry. With a maximum of 700 in a row of 1000, the left edge is
// (1000 - 700) / 2 = 150. With a narrow side of 10 in a row of 500, the content gets 500 - 20 =
// 480. A maximum of 0 means no limit.
struct RowCase {
    int maxWidth;
    int narrowSide;
    int rowWidth;
    int contentLeft;
    int contentWidth;
};

class ContentRow : public test::KitTest, public ::testing::WithParamInterface<RowCase> {};

}  // namespace

TEST_P(ContentRow, CentresTheContentAtItsWidthAtTheMost) {
    const RowCase &c = GetParam();
    auto *content = new QWidget;
    QWidget *row = contentRow(content, c.maxWidth, c.narrowSide);
    row->setParent(host.get());
    row->setGeometry(0, 0, c.rowWidth, 100);
    row->show();
    // Lets pending layout work finish before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(content->geometry().left(), c.contentLeft);
    EXPECT_EQ(content->width(), c.contentWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, ContentRow,
                         ::testing::Values(RowCase{700, 0, 1000, 150, 700}, RowCase{700, 0, 700, 0, 700},
                                           RowCase{700, 10, 1000, 150, 700}, RowCase{700, 10, 700, 10, 680},
                                           RowCase{700, 10, 500, 10, 480}, RowCase{0, 0, 500, 0, 500}),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique; the three inputs give for example
                             // max700_narrow10_row500.
                             return "max" + std::to_string(info.param.maxWidth) + "_narrow" +
                                    std::to_string(info.param.narrowSide) + "_row" +
                                    std::to_string(info.param.rowWidth);
                         });
