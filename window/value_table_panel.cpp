// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/value_table_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "toolkit/codepage.h"
#include "toolkit/formula_display.h"

namespace window {

namespace {

// A number in a left-to-right isolate inside the right-to-left text.
QString isolated(const QString& text) {
    // U+2066 opens the isolate and U+2069 closes it; both become part of the text, so text to be
    // parsed or exported should come from the numbers, not from a cell.
    return QChar(0x2066) + text + QChar(0x2069);
}

QDoubleSpinBox* rangeBox(QWidget* parent, const char* name, double minimum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(4);
    box->setRange(minimum, 1e6);
    box->setLocale(QLocale::c());
    // valueChanged comes with each keystroke, so typing 25 refills the table for 2 and then for
    // 25.
    box->setKeyboardTracking(true);
    return box;
}

}  // namespace

// Both coordinates go through tableYText(): tableXText() also wants a table range, and a special
// point belongs to none.
QString specialPointText(const plotting::SpecialPoint& point, plotting::Digits digits) {
    using Kind = plotting::SpecialPoint::Kind;
    QString what;
    switch (point.kind) {
        case Kind::Root: what = QStringLiteral("تقاطع مع محور س"); break;
        case Kind::YIntercept: what = QStringLiteral("تقاطع مع محور ع"); break;
        case Kind::Maximum: what = QStringLiteral("قيمة عظمى محلية"); break;
        case Kind::Minimum: what = QStringLiteral("قيمة صغرى محلية"); break;
    }
    return what + QStringLiteral(": س = ") + isolated(plotting::tableYText(point.x, digits)) +
           QStringLiteral("  ع = ") + isolated(plotting::tableYText(point.y, digits));
}

// The signals are connected last because their handlers reach refill(), which touches the message
// label, the table, the points list and both buttons.
ValueTablePanel::ValueTablePanel(QWidget* parent) : QDockWidget(QStringLiteral("جدول القيم"), parent) {
    setObjectName(QStringLiteral("ValueTablePanel"));
    setLayoutDirection(Qt::RightToLeft);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);

    auto* form = new QFormLayout;
    curveBox_ = new QComboBox(body);
    curveBox_->setObjectName(QStringLiteral("TableCurveBox"));
    form->addRow(QStringLiteral("المنحنى"), curveBox_);
    fromBox_ = rangeBox(body, "TableFromBox", -1e6);
    toBox_ = rangeBox(body, "TableToBox", -1e6);
    // Zero can be entered here; refill() asks tableRangeProblem() about the whole range before it
    // computes rows.
    stepBox_ = rangeBox(body, "TableStepBox", 0);
    form->addRow(QStringLiteral("من"), fromBox_);
    form->addRow(QStringLiteral("إلى"), toBox_);
    form->addRow(QStringLiteral("الخطوة"), stepBox_);
    column->addLayout(form);

    problem_ = new QLabel(body);
    problem_->setObjectName(QStringLiteral("TableProblemLabel"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->hide();
    column->addWidget(problem_);

    table_ = new QTableWidget(0, 2, body);
    table_->setObjectName(QStringLiteral("ValueTable"));
    table_->setHorizontalHeaderLabels({plotting::tableXHeader(), plotting::tableYHeader()});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    column->addWidget(table_, 3);

    auto* buttons = new QHBoxLayout;
    copyButton_ = new QPushButton(QStringLiteral("نسخ"), body);
    copyButton_->setObjectName(QStringLiteral("TableCopyBtn"));
    saveButton_ = new QPushButton(QStringLiteral("حفظ…"), body);
    saveButton_->setObjectName(QStringLiteral("TableSaveBtn"));
    buttons->addWidget(copyButton_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    column->addWidget(new QLabel(QStringLiteral("النقاط الخاصة"), body));
    points_ = new QListWidget(body);
    points_->setObjectName(QStringLiteral("SpecialPointsList"));
    column->addWidget(points_, 1);
    setWidget(body);

    for (QDoubleSpinBox* box : {fromBox_, toBox_, stepBox_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { rangeEdited(); });
    }
    // The index is -1 when the box is emptied. The panel has already switched to the new curve
    // when curveChosen is called.
    connect(curveBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        chosen_ = std::size_t(index);
        refill();
        if (curveChosen) curveChosen(std::size_t(index));
    });
    // Table row i shows rows_[i], so the callback gets the number itself and not the rounded text
    // of the cell. The row is -1 when no cell is current.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0 || row >= int(rows_.size())) return;
        if (rowChosen) rowChosen(rows_[row].x);
    });
    // The text is built from rows_, which hold no isolate marks, unlike the cells.
    connect(copyButton_, &QPushButton::clicked, this, [this] {
        if (copyRequested && !rows_.empty()) copyRequested(plotting::tableTabText(rows_, range()));
    });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (saveRequested && !rows_.empty()) saveRequested();
    });
}

plotting::TableRange ValueTablePanel::range() const {
    return {fromBox_->value(), toBox_->value(), stepBox_->value()};
}

// Clearing userRange_ also lets later showCurves() calls move the range with the view again. The
// boxes are set silently, hence the explicit refill.
void ValueTablePanel::resetRange() {
    userRange_ = false;
    applyVisibleRange();
    refill();
}

// Leaves filling_ false on return. The flag is a plain bool and does not nest, so call this only
// outside another guarded stretch.
void ValueTablePanel::applyVisibleRange() {
    const plotting::TableRange range = plotting::defaultTableRange(frame_);
    // Unguarded, the first setValue() that changes a box would run rangeEdited(), mark the range
    // as the user's and refill from a new start with the old end.
    filling_ = true;
    fromBox_->setValue(range.from);
    toBox_->setValue(range.to);
    stepBox_->setValue(range.step);
    filling_ = false;
}

void ValueTablePanel::showCurves(const std::vector<plotting::Curve>& curves,
                                 std::optional<std::size_t> chosen, const plotting::GraphFrame& frame,
                                 plotting::Digits digits) {
    curves_ = curves;
    chosen_ = chosen;
    frame_ = frame;
    digits_ = digits;
    // The first addItem() into an empty box makes index 0 current. With curve 2 chosen, an
    // unguarded handler would set chosen_ to 0 and report that through curveChosen.
    filling_ = true;
    curveBox_->clear();
    for (const plotting::Curve& curve : curves_)
        curveBox_->addItem(toolkit::displayFormula(toolkit::fromCodePage(curve.typed)));
    if (chosen_ && *chosen_ < curves_.size()) curveBox_->setCurrentIndex(int(*chosen_));
    filling_ = false;
    // Until the user sets a range of their own, the table follows what the area shows.
    if (!userRange_) applyVisibleRange();
    // Needed even when the user's range stays, since the curves, the frame or the digits may have
    // changed.
    refill();
}

// setValue() emits the same signal as typing; filling_ tells the two apart, so only an edit by the
// user pins the range.
void ValueTablePanel::rangeEdited() {
    if (filling_) return;
    userRange_ = true;
    refill();
}

// Rebuilds everything below the range boxes from the current curve, frame, digits and range. A bad
// range empties the table alone: the special points depend on the curve and the frame, so they are
// still listed. filling_ stays set throughout, so that changes of the current cell during the
// rebuild do not reach rowChosen.
void ValueTablePanel::refill() {
    filling_ = true;
    rows_.clear();
    points_->clear();
    table_->setRowCount(0);
    const bool hasCurve = chosen_ && *chosen_ < curves_.size();
    // Checked even without a curve, so the message about the range appears either way.
    const QString problem = plotting::tableRangeProblem(range());
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    if (hasCurve && problem.isEmpty()) {
        const plotting::Curve& curve = curves_[*chosen_];
        rows_ = plotting::tableRows(curve, frame_, range());
        table_->setRowCount(int(rows_.size()));
        const plotting::TableRange shown = range();
        for (int i = 0; i < int(rows_.size()); ++i) {
            // Each number isolated left to right, so that its minus sign stays before it in
            // the right-to-left table.
            auto* x = new QTableWidgetItem(isolated(plotting::tableXText(rows_[i].x, shown, digits_)));
            auto* y = new QTableWidgetItem(isolated(plotting::tableYText(rows_[i].y, digits_)));
            x->setTextAlignment(Qt::AlignCenter);
            y->setTextAlignment(Qt::AlignCenter);
            // The table owns its items from here on, and setRowCount(0) at the next refill deletes
            // them. The row must already exist, which is why the count is set before the loop.
            table_->setItem(i, 0, x);
            table_->setItem(i, 1, y);
        }
    }
    if (hasCurve) {
        const plotting::Curve& curve = curves_[*chosen_];
        // This note takes the list's first entry, so for such a curve entry i + 1 holds special
        // point i.
        if (curve.arithmetic == formula::Arithmetic::Legacy)
            points_->addItem(QStringLiteral("محسوبة بالحساب العادي لا بالحساب القديم"));
        for (const plotting::SpecialPoint& point : plotting::specialPoints(curve, frame_))
            points_->addItem(specialPointText(point, digits_));
    }
    copyButton_->setEnabled(!rows_.empty());
    saveButton_->setEnabled(!rows_.empty());
    filling_ = false;
}

}  // namespace window
