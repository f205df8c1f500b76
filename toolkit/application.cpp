// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/application.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QTranslator>
#include <atomic>
#include <cerrno>
#include <optional>

#include "toolkit/formula_display.h"

namespace toolkit {

namespace {

// A style's icon that the base style makes only when it is first drawn. The base style's
// icons are files whose format Qt finds by loading every image plugin it has; a menu bar
// asks for one as it is made, so without this every start-up would wait for the plugins.
// What the icon was asked with is kept for then: the direction of the option, if one was
// given, and the widget while it lives.
class DeferredStyleIcon : public QIconEngine {
public:
    DeferredStyleIcon(const QStyle* base, QStyle::StandardPixmap which, const QStyleOption* option,
                      const QWidget* widget)
        : base_(base), which_(which), widget_(widget) {
        if (option) direction_ = option->direction;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // A button asks this to decide whether it has an icon, before anything is drawn; the
    // base style has an icon for every standard pixmap it is asked for here.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    QIconEngine* clone() const override { return new DeferredStyleIcon(*this); }

private:
    const QIcon& icon() {
        if (!made_) {
            // A style set after this one deletes this one and its base: the icon is empty then.
            if (base_) {
                QStyleOption option;
                if (direction_) option.direction = *direction_;
                icon_ = base_->standardIcon(which_, direction_ ? &option : nullptr, widget_.data());
            }
            made_ = true;
        }
        return icon_;
    }

    QPointer<const QStyle> base_;
    QStyle::StandardPixmap which_;
    std::optional<Qt::LayoutDirection> direction_;
    QPointer<const QWidget> widget_;
    QIcon icon_;
    bool made_ = false;
};

// Qt draws the underline of an "&" letter as a separate run of text, which breaks the
// joining of Arabic letters on either side of it ("&فتح" shows a detached first letter).
// The underlines are left out, as most desktops do until Alt is held; the Alt keys work all
// the same.
class ArabicTextStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_UnderlineShortcut) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        return QIcon(new DeferredStyleIcon(baseStyle(), which, option, widget));
    }

    // In a right-to-left window the base style puts the caption of a button with an icon
    // against the button's left edge, far from its icon. The icon and the caption are drawn
    // here as one group in the middle of the button instead: the icon first, on the right,
    // then the caption to its left.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button || button->icon.isNull() ||
            button->text.isEmpty() || button->direction != Qt::RightToLeft) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect area = button->rect;
        const QIcon::Mode mode = button->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap icon = button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(), mode);
        const int gap = 4;
        const int textWidth = button->fontMetrics.horizontalAdvance(button->text);
        const int width = button->iconSize.width() + gap + textWidth;
        const int right = area.center().x() + (width + 1) / 2;
        const QRect iconRect(right - button->iconSize.width(),
                             area.center().y() - button->iconSize.height() / 2 + 1,
                             button->iconSize.width(), button->iconSize.height());
        painter->drawPixmap(iconRect, icon);
        const QRect textRect(iconRect.left() - gap - textWidth, area.top(), textWidth, area.height());
        const int mnemonic = styleHint(SH_UnderlineShortcut, button, widget, nullptr)
                                 ? Qt::TextShowMnemonic
                                 : Qt::TextHideMnemonic;
        drawItemText(painter, textRect, Qt::AlignCenter | mnemonic, button->palette,
                     button->state & State_Enabled, button->text, QPalette::ButtonText);
    }
};

}  // namespace

namespace {

// The value of a Qt option given on the command line ("-platform xcb", or with "--"), the
// last one counting as it does for Qt; null when the option is not there.
QByteArray commandLineOption(int argc, char* argv[], const char* name) {
    const QByteArray single = QByteArray("-") + name;
    const QByteArray twice = QByteArray("--") + name;
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == single || argv[i] == twice) value = argv[++i];
    }
    return value;
}

// Unless told otherwise, Qt tries Wayland first in a Wayland session, then X11.
bool waylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// The X display Qt's X11 platform opens: -display on the command line, else DISPLAY.
QByteArray xDisplay(int argc, char* argv[]) {
    QByteArray display = commandLineOption(argc, argv, "display");
    if (display.isNull()) display = qgetenv("DISPLAY");
    return display;
}

// The name of a platform in Qt's list "wayland;xcb", each entry with its options after a colon.
QByteArray platformName(const QByteArray& entry) {
    return entry.split(':').constFirst().trimmed();
}

// A value from the environment or the command line as the line shows it: an escape sequence
// in DISPLAY must not reach the terminal as one.
QString shown(const QByteArray& value) {
    return visibleText(QString::fromLocal8Bit(value));
}

QString cannotOpen(const QStringList& tried) {
    return QStringLiteral("لا يمكن فتح الشاشة (%1) / cannot open the display")
        .arg(tried.join(QLatin1String(", ")));
}

// Whether the X display opens; nothing when the X library cannot be loaded (Qt's X11
// platform cannot load then either, and says so itself).
std::optional<bool> x11DisplayOpens(const QByteArray& name) {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"));
    std::optional<bool> opens;
    if (open && close) {
        void* display = open(name.constData());
        if (display) close(display);
        opens = display != nullptr;
    }
    dlclose(library);
    return opens;
}

// The line of the PlatformStartGuard that lives, with its line end; null when none does.
// Qt may log from another thread while the guard comes and goes, hence the atomic.
std::atomic<const QByteArray*> platformStartLine{nullptr};

void writeToStandardError(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= written;
    }
}

void dropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    if (const QByteArray* line = platformStartLine.load(std::memory_order_acquire)) {
        writeToStandardError(*line);
        // Half made, the application object is no state to run destructors and exit
        // handlers in.
        _exit(1);
    }
    writeToStandardError(
        (QStringLiteral("zulvano: ") + visibleText(message) + QLatin1Char('\n')).toUtf8());
}

}  // namespace

QString displayProblem(int argc, char* argv[]) {
    QByteArray platform = commandLineOption(argc, argv, "platform");
    if (platform.isNull()) platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
        if (waylandSession()) return {};
        platform = "xcb";
    }
    if (platformName(platform.split(';').constFirst()) != "xcb") return {};

    const QByteArray display = xDisplay(argc, argv);
    if (!display.isEmpty() && x11DisplayOpens(display).value_or(true)) return {};
    return cannotOpen({QStringLiteral("DISPLAY=") + shown(display)});
}

QString platformProblem(int argc, char* argv[]) {
    QByteArray platform = commandLineOption(argc, argv, "platform");
    QString chosenBy = QStringLiteral("-platform ");
    if (platform.isNull()) {
        platform = qgetenv("QT_QPA_PLATFORM");
        chosenBy = QStringLiteral("QT_QPA_PLATFORM=");
    }
    bool wayland = false;
    bool x11 = false;
    QStringList tried;
    if (platform.isEmpty()) {
        wayland = waylandSession();
        x11 = true;
    } else {
        bool other = false;
        for (const QByteArray& entry : platform.split(';')) {
            const QByteArray name = platformName(entry);
            if (name == "xcb") {
                x11 = true;
            } else if (name.startsWith("wayland")) {
                wayland = true;
            } else {
                other = true;
            }
        }
        if (other) tried << chosenBy + shown(platform);
    }
    if (wayland) tried << QStringLiteral("WAYLAND_DISPLAY=") + shown(qgetenv("WAYLAND_DISPLAY"));
    if (x11) tried << QStringLiteral("DISPLAY=") + shown(xDisplay(argc, argv));
    return cannotOpen(tried);
}

void dropQtMessages() {
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    qInstallMessageHandler(dropQtMessage);
}

PlatformStartGuard::PlatformStartGuard(const QString& line)
    : line_((line + QLatin1Char('\n')).toUtf8()) {
    platformStartLine.store(&line_, std::memory_order_release);
}

PlatformStartGuard::~PlatformStartGuard() {
    platformStartLine.store(nullptr, std::memory_order_release);
}

bool setUpArabicApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("zulvano"));

    const QLocale arabic(QLocale::Arabic, QLocale::Syria);
    QLocale::setDefault(arabic);

    // The translator belongs to the application object and lives as long as it does.
    auto* translator = new QTranslator(&app);
    const bool translated = translator->load(arabic, QStringLiteral("qtbase"), QStringLiteral("_"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translated) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }

    QApplication::setStyle(new ArabicTextStyle);

    // Set after the translator, which would otherwise choose the direction itself.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    return translated;
}

}  // namespace toolkit
