#pragma once
// A shown window for map views, the stand-in's tile colours and its log of tile paths.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "common/widgets/map/map_view.h"
#include "run_task.h"
#include "scoped_setting.h"
#include "test_env.h"

namespace kelvaro::test {

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A view of the size at the host's top-left corner, shown.
    template <class View = MapView, class Options>
    View *place(Options options, QSize size = QSize(400, 300)) {
        auto *view = new View(std::move(options), host.get());
        view->setGeometry(QRect(QPoint(0, 0), size));
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    std::unique_ptr<QWidget> host;
};

// The colour the stand-in draws tile (x, y, z) in, away from its rim.
inline QColor tileColour(qint64 x, qint64 y, int z, bool satellite = false) {
    int c[3] = {int(60 + (x * 47 + z * 13) % 160), int(60 + (y * 61 + z * 29) % 160),
                int(60 + ((x + y) * 23 + z * 71) % 160)};
    if (satellite) {
        for (int &v : c) v /= 2;
    }
    return QColor(c[0], c[1], c[2]);
}

// The tile paths the scope was asked for, oldest first, without the scope's prefix.
inline QStringList tilePaths(const QString &scope) {
    QStringList out;
    for (const auto &r : serviceRequests(scope)) {
        const QString path = QString::fromStdString(r.value("path", std::string()));
        if (path.startsWith(QStringLiteral("/vt/"))) out << path;
    }
    return out;
}

}  // namespace kelvaro::test
