// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/command_line.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>

#include "sharing/checked_curve.h"
#include "sharing/graph_picture.h"
#include "sharing/lesson_file.h"
#include "toolkit/error.h"

#ifndef ZULVANO_VERSION
#define ZULVANO_VERSION "0"
#endif

namespace sharing {

namespace {

// Qt's own options for the window, let through for QApplication to take: those with a value,
// then the switches.
const char* const kQtValueOptions[] = {"platform", "display", "style", "stylesheet",
                                       "qwindowgeometry", "qwindowtitle", "qwindowicon",
                                       "platformpluginpath", "platformtheme", "plugin",
                                       "session", "geometry", "name", "title"};
const char* const kQtSwitches[] = {"reverse", "nograb", "dograb", "sync"};

// "800x600" with both numbers from 1 to 10000.
std::optional<QSize> sizeOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1 || size.width() > 10000 || size.height() > 10000) {
        return std::nullopt;
    }
    return size;
}

// "X,Y": two whole numbers, signed.
std::optional<QPoint> pairOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,6}),(-?\\d{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

CommandLine usageError(const QString& error) {
    CommandLine command;
    command.action = CommandLine::Action::UsageError;
    command.error = error;
    return command;
}

void print(std::FILE* file, const QString& text) {
    std::fputs(text.toUtf8().constData(), file);
    std::fputc('\n', file);
}

}  // namespace

QString versionText() {
    return QStringLiteral("zulvano " ZULVANO_VERSION);
}

QString usageLine() {
    return QStringLiteral(
        "الاستعمال / usage: zulvano [FILE.zulvano] [--formula F]… | zulvano --export "
        "OUT.{svg,pdf,png} [--size WxH] [--formula F]… [--lesson FILE] "
        "[--arithmetic standard|legacy] [--origin X,Y] [--units UX,UY] [--mirror] [--integer] "
        "| zulvano --help | zulvano --version");
}

QString helpText() {
    return QStringLiteral(
        "zulvano: رسم الدوال\n"
        "  zulvano [ملف.zulvano]            يفتح درساً\n"
        "  zulvano --formula 'جـا(س)' …     يبدأ والمنحنيات مرسومة\n"
        "  zulvano --export ملف.svg|pdf|png  يرسم إلى ملف دون شاشة ثم ينتهي:\n"
        "      --size 800x600               مساحة الرسم بالنقاط\n"
        "      --formula صيغة               منحنى (يتكرر)\n"
        "      --lesson ملف.zulvano          الإطار والألوان والمنحنيات من درس\n"
        "      --arithmetic standard|legacy الحساب العادي أو حساب النسخة الأولى\n"
        "      --origin X,Y                 نقطة الأصل بالنقاط (الوسط إن لم تُذكر)\n"
        "      --units UX,UY                عدد النقاط في الوحدة (40 إن لم تُذكر)\n"
        "      --mirror  --integer          النظير، والجزء الصحيح\n"
        "  رموز الخروج: 0 تم، 1 صيغة مرفوضة أو ملف تعذر، 2 خيارات خاطئة\n"
        "\n"
        "zulvano: a function plotter\n"
        "  zulvano [FILE.zulvano]           opens a lesson\n"
        "  zulvano --formula 'جـا(س)' …     starts with those curves drawn\n"
        "  zulvano --export OUT.svg|pdf|png draws to a file without a display and exits:\n"
        "      --size WxH                   the drawing area in pixels (800x600)\n"
        "      --formula F                  a curve (repeatable)\n"
        "      --lesson FILE                frame, colours and curves from a lesson\n"
        "      --arithmetic standard|legacy ordinary or first-version arithmetic\n"
        "      --origin X,Y                 the origin's pixel (default: the middle)\n"
        "      --units UX,UY                pixels per unit (default: 40)\n"
        "      --mirror  --integer          with the mirror image; whole-number part only\n"
        "  exit codes: 0 done, 1 a formula refused or a file failed, 2 bad options\n"
        "  --help, --version, --self-test");
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption exportTo(QStringLiteral("export"), {}, QStringLiteral("OUT"));
    const QCommandLineOption size(QStringLiteral("size"), {}, QStringLiteral("WxH"));
    const QCommandLineOption formulaOption(QStringLiteral("formula"), {}, QStringLiteral("F"));
    const QCommandLineOption lesson(QStringLiteral("lesson"), {}, QStringLiteral("FILE"));
    const QCommandLineOption arithmetic(QStringLiteral("arithmetic"), {}, QStringLiteral("A"));
    const QCommandLineOption origin(QStringLiteral("origin"), {}, QStringLiteral("X,Y"));
    const QCommandLineOption units(QStringLiteral("units"), {}, QStringLiteral("UX,UY"));
    const QCommandLineOption mirror(QStringLiteral("mirror"));
    const QCommandLineOption integer(QStringLiteral("integer"));
    const QCommandLineOption selfTest(QStringLiteral("self-test"));
    parser.addOptions({help, version, exportTo, size, formulaOption, lesson, arithmetic, origin,
                       units, mirror, integer, selfTest});
    for (const char* name : kQtValueOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("V")));
    }
    for (const char* name : kQtSwitches) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    if (!parser.parse(arguments)) return usageError(parser.errorText());
    CommandLine command;
    if (parser.isSet(help)) {
        command.action = CommandLine::Action::Help;
        return command;
    }
    if (parser.isSet(version)) {
        command.action = CommandLine::Action::Version;
        return command;
    }
    command.formulas = parser.values(formulaOption);
    command.selfTest = parser.isSet(selfTest);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) return usageError(QStringLiteral("more than one file"));
    if (!parser.isSet(exportTo)) {
        // The window: a lesson to open and formulas to draw; the export's options mean nothing.
        for (const QCommandLineOption* o : {&size, &lesson, &arithmetic, &origin, &units, &mirror, &integer}) {
            if (parser.isSet(*o)) {
                return usageError(QStringLiteral("--%1 needs --export").arg(o->names().constFirst()));
            }
        }
        command.lesson = positional.value(0);
        return command;
    }

    command.action = CommandLine::Action::Export;
    if (command.selfTest) return usageError(QStringLiteral("--self-test opens the window; not with --export"));
    if (!positional.isEmpty()) return usageError(QStringLiteral("--export takes no file to open; use --lesson"));
    command.exportPath = parser.value(exportTo);
    if (!exportFormatOf(command.exportPath)) {
        return usageError(QStringLiteral("the output must end in .svg, .pdf or .png"));
    }
    command.lesson = parser.value(lesson);
    if (parser.isSet(size)) {
        const std::optional<QSize> s = sizeOf(parser.value(size));
        if (!s) return usageError(QStringLiteral("bad --size: ") + parser.value(size));
        command.size = *s;
    }
    if (parser.isSet(arithmetic)) {
        const QString a = parser.value(arithmetic);
        if (a == QLatin1String("standard")) {
            command.arithmetic = formula::Arithmetic::Standard;
        } else if (a == QLatin1String("legacy")) {
            command.arithmetic = formula::Arithmetic::Legacy;
        } else {
            return usageError(QStringLiteral("bad --arithmetic: ") + a);
        }
    }
    if (parser.isSet(origin)) {
        command.origin = pairOf(parser.value(origin));
        if (!command.origin) return usageError(QStringLiteral("bad --origin: ") + parser.value(origin));
    }
    if (parser.isSet(units)) {
        const std::optional<QPoint> u = pairOf(parser.value(units));
        if (!u || u->x() < kLessonMinimumUnit || u->y() < kLessonMinimumUnit ||
            u->x() > kLessonMaximumUnit || u->y() > kLessonMaximumUnit) {
            return usageError(QStringLiteral("bad --units: ") + parser.value(units));
        }
        command.units = QSize(u->x(), u->y());
    }
    command.mirror = parser.isSet(mirror);
    command.integer = parser.isSet(integer);
    if (command.formulas.isEmpty() && command.lesson.isEmpty()) {
        return usageError(QStringLiteral("--export needs a --formula or a --lesson"));
    }
    return command;
}

namespace {

// The graph an export command asks for: the lesson's, if any, at the command's size, with
// the command's options over it and its formulas added. Refused formulas' boxes go to err.
std::optional<GraphScene> sceneOf(const CommandLine& command, const Palette& palette,
                                  std::FILE* err) {
    GraphScene scene;
    plotting::GraphFrame& frame = scene.frame;
    frame.AreaWidth = command.size.width();
    frame.AreaHeight = command.size.height();
    frame.OriginX = frame.AreaWidth / 2;
    frame.OriginY = frame.AreaHeight / 2;
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    bool refused = false;
    if (!command.lesson.isEmpty()) {
        const Lesson lesson = readLessonFile(command.lesson);
        frame.OriginX = lessonOriginPixel(lesson.originX, frame.AreaWidth);
        frame.OriginY = lessonOriginPixel(lesson.originY, frame.AreaHeight);
        frame.UnitX = lesson.unitX;
        frame.UnitY = lesson.equalUnits ? lesson.unitX : lesson.unitY;
        frame.EqualUnits = lesson.equalUnits;
        frame.LineColor = palette(lesson.lineColor);
        frame.BackColor = palette(lesson.backColor);
        arithmetic = lesson.arithmetic;
        scene.background = lesson.background;
        for (const LessonCurve& c : lesson.curves) {
            const CheckedCurve checked =
                checkCurve(c.formula, command.arithmetic.value_or(arithmetic), palette(c.color),
                           c.mirror, c.whole, c.visible);
            if (checked.curve) {
                scene.curves.push_back(*checked.curve);
                scene.curves.back().width = c.width;
            } else {
                refused = true;
                for (const QString& box : checked.boxes) print(err, c.formula + QStringLiteral(": ") + box);
            }
        }
    }
    if (command.arithmetic) arithmetic = *command.arithmetic;
    if (command.origin) {
        frame.OriginX = command.origin->x();
        frame.OriginY = command.origin->y();
    }
    if (command.units) {
        frame.UnitX = command.units->width();
        frame.UnitY = command.units->height();
        frame.EqualUnits = frame.UnitX == frame.UnitY;
    }
    for (const QString& typed : command.formulas) {
        const CheckedCurve checked =
            checkCurve(typed, arithmetic, frame.LineColor, command.mirror, command.integer);
        if (checked.curve) {
            scene.curves.push_back(*checked.curve);
        } else {
            refused = true;
            for (const QString& box : checked.boxes) print(err, typed + QStringLiteral(": ") + box);
        }
    }
    if (refused) return std::nullopt;
    return scene;
}

}  // namespace

int runWithoutWindow(const CommandLine& command, const Palette& palette, std::FILE* out,
                     std::FILE* err) {
    switch (command.action) {
        case CommandLine::Action::Help:
            print(out, helpText());
            return 0;
        case CommandLine::Action::Version:
            print(out, versionText());
            return 0;
        case CommandLine::Action::UsageError:
            print(err, QStringLiteral("zulvano: ") + command.error);
            print(err, usageLine());
            return 2;
        case CommandLine::Action::Window:
            return 2;  // the window is main's to open
        case CommandLine::Action::Export:
            break;
    }
    try {
        const std::optional<GraphScene> scene = sceneOf(command, palette, err);
        if (!scene) return 1;
        const ExportFormat format = *exportFormatOf(command.exportPath);
        writeExport(command.exportPath, exportBytes(*scene, format, {}));
    } catch (const toolkit::ToolkitError& error) {
        print(err, command.exportPath + QStringLiteral(": ") + error.text());
        return 1;
    }
    return 0;
}

int runWithoutDisplay(const CommandLine& command, const Palette& palette, int argc, char* argv[]) {
    if (command.action != CommandLine::Action::Export) {
        return runWithoutWindow(command, palette, stdout, stderr);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runWithoutWindow(command, palette, stdout, stderr);
}

}  // namespace sharing
