#pragma once
// Rows of a form that carry one on/off value: a titled check box, a labelled switch and a
// labelled check box that the whole row toggles. Each keeps its value and reports every change.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/widgets/app_text.h"

namespace kelvaro {

class AppCheckBox;
class AppSwitch;

// A check box at the leading side and the title, no inner margin.
class CheckTile : public QWidget {
    Q_OBJECT
public:
    CheckTile(const QString &title, std::optional<QColor> titleColour, bool initial,
              std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool value() const;
    AppCheckBox *checkBox() const { return box_; }
    AppText *titleView() const { return title_; }

private:
    AppCheckBox *box_;
    AppText *title_;
};

// The label (five parts of the width) and a switch (three parts), the switch left to right.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString &label, bool initial, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool value() const;
    AppSwitch *switchControl() const { return switch_; }

private:
    AppSwitch *switch_;
};

// A check box and the label; a tap anywhere on the row turns the check box over.
class TapCheckRow : public QWidget {
    Q_OBJECT
public:
    TapCheckRow(const QString &label, TextOptions labelStyle, int height, bool initial,
                std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool value() const;
    AppCheckBox *checkBox() const { return box_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppCheckBox *box_;
};

}  // namespace kelvaro
