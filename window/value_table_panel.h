// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDockWidget>
#include <functional>
#include <optional>
#include <vector>

#include "plotting/axis_labels.h"
#include "plotting/curve.h"
#include "plotting/frame.h"
#include "plotting/special_points.h"
#include "plotting/value_table.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace window {

// The panel "جدول القيم": the table of values of one of the curves, from, to and step, and
// the special points of that curve where the area shows it. It docks beside the drawing
// area or floats, right to left. It only shows: the window tells it the curves, the frame
// and the digits, and hears which curve and which x the user chose.
class ValueTablePanel : public QDockWidget {
    Q_OBJECT

public:
    explicit ValueTablePanel(QWidget* parent = nullptr);

    // The curves as the legend lists them, the one the trace point follows, the frame and the
    // digits; the table and the special points follow at once.
    void showCurves(const std::vector<plotting::Curve>& curves, std::optional<std::size_t> chosen,
                    const plotting::GraphFrame& frame, plotting::Digits digits);
    // From, to and step back to the visible x range in unit steps, which they follow until
    // the user edits them.
    void resetRange();

    const std::vector<plotting::TableRow>& rows() const { return rows_; }
    plotting::TableRange range() const;

    // The user chose another curve, or a row of the table (its x).
    std::function<void(std::size_t)> curveChosen;
    std::function<void(double)> rowChosen;
    // "نسخ" and "حفظ…": the window puts the text on the clipboard and asks for the file.
    std::function<void(const QString&)> copyRequested;
    std::function<void()> saveRequested;

private:
    void refill();
    void rangeEdited();
    void applyVisibleRange();

    QComboBox* curveBox_ = nullptr;
    QDoubleSpinBox* fromBox_ = nullptr;
    QDoubleSpinBox* toBox_ = nullptr;
    QDoubleSpinBox* stepBox_ = nullptr;
    QLabel* problem_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QListWidget* points_ = nullptr;

    std::vector<plotting::Curve> curves_;
    std::optional<std::size_t> chosen_;
    plotting::GraphFrame frame_;
    plotting::Digits digits_ = plotting::Digits::European;
    std::vector<plotting::TableRow> rows_;
    bool filling_ = false;
    bool userRange_ = false;  // from, to or step edited since the last resetRange()
};

// One special point as the list says it: what it is and its coordinates.
QString specialPointText(const plotting::SpecialPoint& point, plotting::Digits digits);

}  // namespace window
