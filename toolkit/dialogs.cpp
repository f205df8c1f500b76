// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/dialogs.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "toolkit/application.h"

namespace toolkit {

DialogResult showErrorMessage(Dialogs& dialogs, const QString& text, MessageButtons buttons) {
    return dialogs.showMessage(
        {QString::fromUtf8(ErrorCaption), text, MessageIcon::Error, buttons});
}

void showStandardError(Dialogs& dialogs, const QString& errorText) {
    // A text that already ends its sentence gets no second full stop, and the program's own
    // Arabic sentences are shown as they are written: the full stop is for the system's
    // English error texts.
    const bool arabic = std::any_of(errorText.begin(), errorText.end(),
                                    [](QChar c) { return c.script() == QChar::Script_Arabic; });
    const QString text = errorText.endsWith(u'.') || arabic ? errorText : errorText + u'.';
    dialogs.showMessage(
        {QString::fromUtf8(ErrorCaption), text, MessageIcon::Error, MessageButtons::Ok});
}

namespace {

// Waits for the first expose event that leaves the window on the screen, then has the call
// made from the event loop and goes.
class ExposeWatcher : public QObject {
public:
    ExposeWatcher(QWindow& window, QWidget& widget, std::function<void()> call)
        : QObject(&window), window_(window), widget_(&widget), call_(std::move(call)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Expose && window_.isExposed()) {
            window_.removeEventFilter(this);
            if (widget_) QTimer::singleShot(0, widget_.data(), std::move(call_));
            deleteLater();
        }
        return false;
    }

private:
    QWindow& window_;
    QPointer<QWidget> widget_;
    std::function<void()> call_;
};

// "*.BMP" becomes "*.BMP *.bmp"; "*.*" becomes "*", which also matches names without a dot.
QStringList expandPattern(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) return {QStringLiteral("*")};
    QStringList variants{pattern};
    for (const QString& other : {pattern.toLower(), pattern.toUpper()}) {
        if (!variants.contains(other)) variants << other;
    }
    return variants;
}

}  // namespace

void showWhenOnScreen(QWidget& widget, std::function<void()> show) {
    QWindow* window = widget.window()->windowHandle();
    if (!window || window->isExposed()) {
        QTimer::singleShot(0, &widget, std::move(show));
        return;
    }
    new ExposeWatcher(*window, widget, std::move(show));
}

QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            for (const QString& variant : expandPattern(pattern.trimmed())) {
                if (!patterns.contains(variant)) patterns << variant;
            }
        }
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace toolkit
