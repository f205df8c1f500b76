// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <optional>

#include "toolkit/dialogs.h"

class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace toolkit {

// The small dialog that asks how large an export is to be: the drawing area's own size, or
// a width of the request's unit with the height following in proportion. It is laid out
// right to left like the rest of the program, and its numbers are written with the same
// digits as the window's boxes.
class ExportSizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExportSizeDialog(const ExportSizeRequest& request, QWidget* parent = nullptr);

    // What the dialog holds now: no width for the area's own size.
    ExportSizeChoice choice() const;

private:
    void showHeight();

    ExportSizeRequest request_;
    QRadioButton* areaChoice_ = nullptr;
    QRadioButton* widthChoice_ = nullptr;
    QDoubleSpinBox* widthBox_ = nullptr;
    QLabel* heightLabel_ = nullptr;
};

}  // namespace toolkit
