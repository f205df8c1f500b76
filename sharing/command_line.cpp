// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cmath>

#include "sharing/checked_curve.h"
#include "sharing/graph_picture.h"
#include "sharing/lesson_file.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"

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

// "X,Y": two whole numbers, signed, up to eight digits each: enough for the largest unit a lesson
// holds, and far from the limits of a whole number.
std::optional<QPoint> pairOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,8}),(-?\\d{1,8})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

// A usage error, in Arabic and then in English.
CommandLine usageError(const QString& arabic, const QString& english) {
    CommandLine command;
    command.action = CommandLine::Action::UsageError;
    command.error = arabic + QStringLiteral(" / ") + english;
    return command;
}

// A value the user gave that the error repeats, as a terminal may show it.
QString echoed(const QString& value) {
    return toolkit::visibleText(value);
}

CommandLine badValue(const QCommandLineOption& option, const QString& value,
                     const QString& arabicForm, const QString& englishForm) {
    const QString name = QStringLiteral("--") + option.names().constFirst();
    return usageError(
        QStringLiteral("قيمة غير صالحة للخيار %1: %2 (%3)").arg(name, echoed(value), arabicForm),
        QStringLiteral("bad %1: %2 (%3)").arg(name, echoed(value), englishForm));
}

// Qt's parser says what was wrong in English only; its complaints in Arabic as well.
CommandLine parseError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& name : unknown) {
            names << QLatin1Char('\'') + echoed(name) + QLatin1Char('\'');
        }
        if (names.size() == 1) {
            return usageError(QStringLiteral("خيار غير معروف: %1").arg(names.constFirst()),
                              QStringLiteral("unknown option %1").arg(names.constFirst()));
        }
        return usageError(
            QStringLiteral("خيارات غير معروفة: %1").arg(names.join(QStringLiteral("، "))),
            QStringLiteral("unknown options %1").arg(names.join(QStringLiteral(", "))));
    }
    static const QRegularExpression missingValue(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpectedValue(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch m = missingValue.match(text); m.hasMatch()) {
        const QString option = echoed(m.captured(1));
        return usageError(QStringLiteral("الخيار %1 يحتاج إلى قيمة").arg(option),
                          QStringLiteral("%1 needs a value").arg(option));
    }
    if (const QRegularExpressionMatch m = unexpectedValue.match(text); m.hasMatch()) {
        const QString option = echoed(m.captured(1));
        return usageError(QStringLiteral("الخيار %1 لا يأخذ قيمة").arg(option),
                          QStringLiteral("%1 takes no value").arg(option));
    }
    return usageError(QStringLiteral("خيارات خاطئة"), echoed(text));
}

// A message of the program's own, as it goes to a terminal: the direction marks and isolates
// that lay it out in a box are dropped (a terminal lays text out by itself, if at all), and
// anything else that would act unseen is named by its code.
QString terminalText(const QString& message) {
    QString text = message;
    text.removeIf([](QChar c) {
        return c.unicode() == 0x200E || c.unicode() == 0x200F ||
               (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    return toolkit::visibleText(text);
}

// Libraries under Qt write to the standard error themselves, past Qt's messages: libpng says
// "libpng error: Read Error" when a lesson's background picture is damaged, before the
// lesson reader refuses it in Arabic. While one lives, file descriptor 2 leads nowhere; the
// program prints nothing of its own meanwhile.
class LibraryOutputOff {
public:
    LibraryOutputOff() {
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
    }
    ~LibraryOutputOff() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    LibraryOutputOff(const LibraryOutputOff&) = delete;
    LibraryOutputOff& operator=(const LibraryOutputOff&) = delete;

private:
    int saved_ = -1;
};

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
        "      لا يُكتب الملف الناتج إلا إذا كان ملفاً عادياً أو جديداً؛ والرابط الرمزي\n"
        "      يُكتب الملف الذي يشير إليه، والرابط الصلب يُستبدل بملف جديد\n"
        "      (وتبقى أسماؤه الأخرى على المحتوى القديم).\n"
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
        "      The output is written only if it is a regular file or a new one; a symbolic\n"
        "      link has the file it points to written, and a hard link is replaced by a new\n"
        "      file (its other names keep the old content).\n"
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

    if (!parser.parse(arguments)) return parseError(parser);
    // An option that takes one value takes it once: the later of two would silently win, and
    // "--export a.svg --export b.svg" would write only b.svg. --formula adds a curve each
    // time; a switch given twice is still on.
    for (const QCommandLineOption* o : {&exportTo, &size, &lesson, &arithmetic, &origin, &units}) {
        if (parser.values(*o).size() > 1) {
            const QString name = QStringLiteral("--") + o->names().constFirst();
            return usageError(QStringLiteral("الخيار %1 مذكور أكثر من مرة").arg(name),
                              QStringLiteral("%1 is given more than once").arg(name));
        }
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        return usageError(QStringLiteral("ملف الدرس مذكور أكثر من مرة"),
                          QStringLiteral("more than one lesson file is given"));
    }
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
    if (!parser.isSet(exportTo)) {
        // The window: a lesson to open and formulas to draw; the export's options mean nothing.
        for (const QCommandLineOption* o : {&size, &lesson, &arithmetic, &origin, &units, &mirror, &integer}) {
            if (parser.isSet(*o)) {
                const QString name = QStringLiteral("--") + o->names().constFirst();
                return usageError(QStringLiteral("الخيار %1 لا يعمل إلا مع --export").arg(name),
                                  QStringLiteral("%1 needs --export").arg(name));
            }
        }
        command.lesson = positional.value(0);
        return command;
    }

    command.action = CommandLine::Action::Export;
    if (command.selfTest) {
        return usageError(QStringLiteral("الخيار --self-test يفتح النافذة فلا يجتمع مع --export"),
                          QStringLiteral("--self-test opens the window; not with --export"));
    }
    if (!positional.isEmpty()) {
        return usageError(QStringLiteral("الخيار --export لا يفتح ملفاً، والدرس يُعطى بـ --lesson"),
                          QStringLiteral("--export takes no file to open; use --lesson"));
    }
    command.exportPath = parser.value(exportTo);
    if (!exportFormatOf(command.exportPath)) {
        return usageError(QStringLiteral("يجب أن ينتهي اسم الملف الناتج بـ .svg أو .pdf أو .png"),
                          QStringLiteral("the output must end in .svg, .pdf or .png"));
    }
    command.lesson = parser.value(lesson);
    if (parser.isSet(size)) {
        const std::optional<QSize> s = sizeOf(parser.value(size));
        if (!s) {
            return badValue(size, parser.value(size),
                            QStringLiteral("WxH، العرض والارتفاع كل منهما من 1 إلى 10000"),
                            QStringLiteral("WxH, each from 1 to 10000"));
        }
        command.size = *s;
    }
    if (parser.isSet(arithmetic)) {
        const QString a = parser.value(arithmetic);
        if (a == QLatin1String("standard")) {
            command.arithmetic = formula::Arithmetic::Standard;
        } else if (a == QLatin1String("legacy")) {
            command.arithmetic = formula::Arithmetic::Legacy;
        } else {
            return badValue(arithmetic, a, QStringLiteral("standard أو legacy"),
                            QStringLiteral("standard or legacy"));
        }
    }
    if (parser.isSet(origin)) {
        command.origin = pairOf(parser.value(origin));
        const auto reachable = [](int pixel) {
            return std::abs(pixel) <= plotting::kFarthestOrigin;
        };
        if (!command.origin || !reachable(command.origin->x()) || !reachable(command.origin->y())) {
            const int farthest = plotting::kFarthestOrigin;
            return badValue(
                origin, parser.value(origin),
                QStringLiteral("X,Y عددان صحيحان، كل منهما من -%1 إلى %1").arg(farthest),
                QStringLiteral("X,Y, two whole numbers, each from -%1 to %1").arg(farthest));
        }
    }
    if (parser.isSet(units)) {
        const std::optional<QPoint> u = pairOf(parser.value(units));
        if (!u || u->x() < kLessonMinimumUnit || u->y() < kLessonMinimumUnit ||
            u->x() > kLessonMaximumUnit || u->y() > kLessonMaximumUnit) {
            return badValue(units, parser.value(units),
                            QStringLiteral("UX,UY، كل منهما من %1 إلى %2")
                                .arg(kLessonMinimumUnit)
                                .arg(kLessonMaximumUnit),
                            QStringLiteral("UX,UY, each from %1 to %2")
                                .arg(kLessonMinimumUnit)
                                .arg(kLessonMaximumUnit));
        }
        command.units = QSize(u->x(), u->y());
    }
    command.mirror = parser.isSet(mirror);
    command.integer = parser.isSet(integer);
    if (command.formulas.isEmpty() && command.lesson.isEmpty()) {
        return usageError(QStringLiteral("الخيار --export يحتاج إلى --formula أو --lesson"),
                          QStringLiteral("--export needs a --formula or a --lesson"));
    }
    return command;
}

namespace {

// A refused formula's box on the terminal, after the formula as it was typed. The formula
// may come from a lesson made anywhere: an escape sequence in it must not reach the
// terminal as one, nor a carriage return overwrite the line, nor a NUL cut it short.
void printRefusal(std::FILE* err, const QString& formula, const QString& box) {
    print(err, toolkit::visibleText(formula) + QStringLiteral(": ") + terminalText(box));
}

// The graph an export command asks for: the lesson's, if any, at the command's size, with
// the command's options over it and its formulas added. Refused formulas' boxes go to err.
std::optional<scene::Scene> sceneOf(const CommandLine& command, const Palette& palette,
                                    std::FILE* err) {
    scene::Scene scene;
    plotting::GraphFrame& frame = scene.frame;
    frame.AreaWidth = command.size.width();
    frame.AreaHeight = command.size.height();
    frame.OriginX = frame.AreaWidth / 2;
    frame.OriginY = frame.AreaHeight / 2;
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    bool refused = false;
    if (!command.lesson.isEmpty()) {
        Lesson lesson;
        try {
            const LibraryOutputOff quiet;
            lesson = readLessonFile(command.lesson);
        } catch (const toolkit::ToolkitError& error) {
            // The lesson's error names the lesson: the output is not at fault.
            print(err, terminalText(error.text()));
            return std::nullopt;
        }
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
            const CheckedCurve checked = checkCurve(
                c.formula, command.arithmetic.value_or(c.arithmetic.value_or(arithmetic)),
                palette(c.color), c.mirror, c.whole, c.visible);
            if (checked.curve) {
                scene.curves.push_back(*checked.curve);
                scene.curves.back().width = c.width;
            } else {
                refused = true;
                for (const QString& box : checked.boxes) printRefusal(err, c.formula, box);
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
            for (const QString& box : checked.boxes) printRefusal(err, typed, box);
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
            print(err, command.error);
            print(err, usageLine());
            return 2;
        case CommandLine::Action::Window:
            return 2;  // the window is main's to open
        case CommandLine::Action::Export:
            break;
    }
    QByteArray bytes;
    try {
        const std::optional<scene::Scene> scene = sceneOf(command, palette, err);
        if (!scene) return 1;
        const ExportFormat format = *exportFormatOf(command.exportPath);
        // Drawing the text asks fontconfig, which may warn on its own too.
        const LibraryOutputOff quiet;
        bytes = exportBytes(*scene, format, {});
    } catch (const toolkit::ToolkitError& error) {
        // The picture could not be made (a size limit, ...): the text does not name the output.
        print(err, toolkit::visibleText(command.exportPath) + QStringLiteral(": ") +
                       terminalText(error.text()));
        return 1;
    }
    try {
        writeExport(command.exportPath, bytes);
    } catch (const toolkit::ToolkitError& error) {
        // The writer's errors name the file themselves.
        print(err, terminalText(error.text()));
        return 1;
    }
    return 0;
}

}  // namespace sharing
