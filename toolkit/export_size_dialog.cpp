// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/export_size_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// The width and height in the texts: whole pixels, centimetres to a tenth.
QString number(double value, ExportWidthUnit unit) {
    // Pixels round to the nearest whole number, halves away from zero, so 532.5 shows as 533;
    // 10.6667 centimetres shows as 10.7. The rounding is for display only.
    return unit == ExportWidthUnit::Pixels ? QString::number(std::lround(value))
                                           : QString::number(value, 'f', 1);
}

QString unitName(ExportWidthUnit unit) {
    return unit == ExportWidthUnit::Pixels ? QStringLiteral("نقطة") : QStringLiteral("سم");
}

}  // namespace

ExportSizeDialog::ExportSizeDialog(const ExportSizeRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("ExportSizeDialog"));
    setWindowTitle(QStringLiteral("تصدير"));

    areaChoice_ = new QRadioButton(QStringLiteral("بحجم منطقة الرسم (العرض %1 والارتفاع %2 نقطة)")
                                       .arg(request.areaSize.width())
                                       .arg(request.areaSize.height()),
                                   this);
    areaChoice_->setObjectName(QStringLiteral("AreaSizeChoice"));
    // Both radio buttons have the dialog as parent, which is what makes them exclude each other;
    // giving one another parent would let both be checked.
    widthChoice_ = new QRadioButton(request.unit == ExportWidthUnit::Pixels
                                        ? QStringLiteral("بعرض من اختيارك (نقطة):")
                                        : QStringLiteral("بعرض ورقة (سم، 300 نقطة في البوصة):"),
                                    this);
    widthChoice_->setObjectName(QStringLiteral("WidthChoice"));

    widthBox_ = new QDoubleSpinBox(this);
    widthBox_->setObjectName(QStringLiteral("WidthBox"));
    // The digits and the decimal point the window's own boxes show.
    widthBox_->setLocale(QLocale::c());
    // The decimals come before the range and the value because the box rounds both to the decimals
    // it has at that moment.
    widthBox_->setDecimals(request.unit == ExportWidthUnit::Pixels ? 0 : 1);
    widthBox_->setSingleStep(request.unit == ExportWidthUnit::Pixels ? 100.0 : 0.5);
    // A maximum below the minimum leaves the minimum as the only width: 100 and 50 give the range
    // 100 to 100.
    widthBox_->setRange(request.minimum, std::max(request.minimum, request.maximum));
    // Must follow setRange: a new box stops at 99.99, so a width of 1920 set earlier would be cut
    // to that.
    widthBox_->setValue(request.width);
    widthBox_->setSuffix(QLatin1Char(' ') + unitName(request.unit));

    heightLabel_ = new QLabel(this);
    heightLabel_->setObjectName(QStringLiteral("HeightLabel"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* widthRow = new QGridLayout;
    widthRow->addWidget(widthChoice_, 0, 0);
    widthRow->addWidget(widthBox_, 0, 1);
    widthRow->addWidget(heightLabel_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(areaChoice_);
    layout->addLayout(widthRow);
    layout->addWidget(buttons);

    (request.widthChosen ? widthChoice_ : areaChoice_)->setChecked(true);
    // Set by hand once, since the connection below reports only later changes of the choice.
    widthBox_->setEnabled(widthChoice_->isChecked());
    connect(widthChoice_, &QRadioButton::toggled, widthBox_, &QWidget::setEnabled);
    connect(widthBox_, &QDoubleSpinBox::valueChanged, this, &ExportSizeDialog::showHeight);
    // The value was set before the connection existed, so the first height has to be asked for
    // here.
    showHeight();
}

// Reads the widgets as they stand and does not tell OK from Cancel, so the caller needs the
// dialog's result as well. An empty width means the area's own size.
ExportSizeChoice ExportSizeDialog::choice() const {
    if (!widthChoice_->isChecked()) return {};
    return {widthBox_->value()};
}

// The height that follows the width, in proportion to the area.
void ExportSizeDialog::showHeight() {
    const QSize area = request_.areaSize;
    // The product is a double before the division, so no fraction is lost: an 800 by 600 area at
    // width 1000 gives 1000 * 600 / 800 = 750. An area without width gives 0 instead of a division
    // by zero.
    const double height = area.width() > 0 ? widthBox_->value() * area.height() / area.width() : 0;
    heightLabel_->setText(QStringLiteral("الارتفاع %1 %2")
                              .arg(number(height, request_.unit), unitName(request_.unit)));
}

}  // namespace toolkit
