// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/dialogs.h"

namespace toolkit {

// The program's dialogs as Qt's modal boxes and dialogs over a parent window. The file
// dialogs are Qt's own rather than the desktop's, so that they follow the program's
// right-to-left layout and Arabic translations.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }

    DialogResult showMessage(const MessageRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    bool choosePrinter(QPrinter& printer) override;
    bool previewPrint(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    QAction* popUpMenu(QMenu& menu, QPoint globalPos) override;
    std::optional<ExportSizeChoice> chooseExportSize(const ExportSizeRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace toolkit
