// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "toolkit/dialogs.h"

namespace toolkit {

// Dialogs answered from a script instead of by a user, for tests: every request is
// recorded, and each answer is taken from the front of its queue (OK, cancel and "no
// printer chosen" when the queue is empty). Nothing blocks. While a message is shown,
// onMessage (if set) does what the user might do meanwhile, such as freeing a folder before
// answering "try again". When a printer is chosen, setUpPrinter (if set) does to it what
// the user would do in the print dialog, such as printing to a PDF file; the print preview
// sets the printer up the same way when the user prints from it. An export's size
// question is answered with the area's own size when its queue is empty.
class ScriptedDialogs : public Dialogs {
public:
    DialogResult showMessage(const MessageRequest& request) override {
        messages.append(request);
        if (onMessage) onMessage(request);
        return take(messageAnswers, DialogResult::Ok);
    }
    std::optional<QString> openFile(const FileRequest& request) override {
        openRequests.append(request);
        return take(openAnswers, std::optional<QString>());
    }
    std::optional<QString> saveFile(const FileRequest& request) override {
        saveRequests.append(request);
        return take(saveAnswers, std::optional<QString>());
    }
    bool choosePrinter(QPrinter& printer) override {
        ++printerRequests;
        const bool chosen = take(printerAnswers, false);
        if (chosen && setUpPrinter) setUpPrinter(printer);
        return chosen;
    }
    // Printed from the preview, the printer is set up by setUpPrinter and the job painted on
    // it once. Closed without printing (the answer when the queue is empty), the job is still
    // painted once, as the preview paints its pages: on a PDF printer of the same page and
    // resolution writing into a temporary folder, so that nothing reaches the printer. An
    // exception from paint goes on to the caller, as it does from the real preview.
    bool previewPrint(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        ++previewRequests;
        const bool printed = take(previewAnswers, false);
        if (printed) {
            if (setUpPrinter) setUpPrinter(printer);
            paint(printer);
            return true;
        }
        QTemporaryDir folder;
        QPrinter pages(QPrinter::HighResolution);
        pages.setOutputFormat(QPrinter::PdfFormat);
        pages.setPageLayout(printer.pageLayout());
        pages.setResolution(printer.resolution());
        pages.setOutputFileName(folder.filePath(QStringLiteral("preview.pdf")));
        paint(pages);
        return false;
    }
    std::optional<ExportSizeChoice> chooseExportSize(const ExportSizeRequest& request) override {
        exportSizeRequests.append(request);
        return take(exportSizeAnswers, std::optional<ExportSizeChoice>(ExportSizeChoice{}));
    }

    // The action of the menu (or of its submenus) named by the next answer, after onMenu
    // has done what the user might do in the menu (click a colour of a grid in it, say).
    QAction* popUpMenu(QMenu& menu, QPoint) override {
        ++menuRequests;
        if (onMenu) onMenu(menu);
        const QString name = take(menuAnswers, QString());
        if (name.isEmpty()) return nullptr;
        return menu.findChild<QAction*>(name);
    }

    QList<MessageRequest> messages;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    int printerRequests = 0;
    int previewRequests = 0;
    int menuRequests = 0;
    QList<ExportSizeRequest> exportSizeRequests;

    std::deque<DialogResult> messageAnswers;
    std::function<void(const MessageRequest&)> onMessage;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<bool> printerAnswers;
    std::function<void(QPrinter&)> setUpPrinter;
    std::deque<bool> previewAnswers;
    std::deque<QString> menuAnswers;
    std::function<void(QMenu&)> onMenu;
    std::deque<std::optional<ExportSizeChoice>> exportSizeAnswers;

private:
    template <typename T>
    static T take(std::deque<T>& answers, T fallback) {
        if (!answers.empty()) {
            std::swap(fallback, answers.front());
            answers.pop_front();
        }
        return fallback;
    }
};

}  // namespace toolkit
