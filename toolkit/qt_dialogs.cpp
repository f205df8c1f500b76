// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/qt_dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <exception>

#include "toolkit/export_size_dialog.h"

namespace toolkit {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> runFileDialog(QWidget* parent, const FileRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString(), request.initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // The open dialog takes a name that does not exist too: the caller reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

DialogResult QtDialogs::showMessage(const MessageRequest& request) {
    const auto buttons = request.buttons == MessageButtons::OkCancel
                             ? QMessageBox::Ok | QMessageBox::Cancel
                             : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(toQtIcon(request.icon), request.title, request.text, buttons, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? DialogResult::Ok : DialogResult::Cancel;
}

std::optional<QString> QtDialogs::openFile(const FileRequest& request) {
    return runFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::saveFile(const FileRequest& request) {
    return runFileDialog(parent_, request, QFileDialog::AcceptSave);
}

bool QtDialogs::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::previewPrint(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setLayoutDirection(Qt::RightToLeft);
    // Large enough to read the graph on a whole page: three quarters of the screen the
    // window is on, centred over it as any dialog is.
    const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize available = screen->availableGeometry().size();
        dialog.resize((available * 0.75).expandedTo(dialog.minimumSizeHint()).boundedTo(available));
    }
    // The preview paints from inside Qt's event handling (when it is shown, when the page is
    // turned or set up, when the user prints), where an exception must not pass. The first
    // one is kept, the preview closes without painting again, and the exception goes on to
    // the caller once the dialog has returned.
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        if (failure) return;
        try {
            paint(*target);
        } catch (...) {
            failure = std::current_exception();
            // Closed from the event loop, once the preview is done with the page it was
            // making.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (failure) std::rethrow_exception(failure);
    return printed;
}

QAction* QtDialogs::popUpMenu(QMenu& menu, QPoint globalPos) {
    return menu.exec(globalPos);
}

std::optional<ExportSizeChoice> QtDialogs::chooseExportSize(const ExportSizeRequest& request) {
    ExportSizeDialog dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.choice();
}

}  // namespace toolkit
