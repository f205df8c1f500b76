// SPDX-License-Identifier: GPL-3.0-or-later

// Sharing a graph from the file menu: the drawing area onto the clipboard as it is shown
// (without the aids that follow the mouse), an export drawn as vectors by the scene renderer,
// and lesson files that keep a prepared graph (its frame, options, colours and curves) to
// open again.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "plotting/drawing_session.h"
#include "scene/renderer.h"
#include "scene/screen_scene.h"
#include "sharing/checked_curve.h"
#include "sharing/graph_picture.h"
#include "sharing/lesson_file.h"
#include "toolkit/color_grid.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/picture_view.h"
#include "window/funcform_drawing.h"
#include "window/user_settings.h"

namespace window {

namespace {

// A lesson holds every curve a drawing can.
static_assert(static_cast<std::size_t>(sharing::kLessonMaximumCurves) == plotting::kMaximumCurves);

constexpr int kRecentLessons = 5;
constexpr char kRecentLessonsKey[] = "recentLessons";

// The cell of the colour grid that holds a colour (the nearest, for one that none holds).
int cellOf(const QColor& color) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < toolkit::ColorGrid::kColumns * toolkit::ColorGrid::kRows; ++i) {
        const QColor cell = toolkit::ColorGrid::cellColor(i);
        const long d = long(cell.red() - color.red()) * (cell.red() - color.red()) +
                       long(cell.green() - color.green()) * (cell.green() - color.green()) +
                       long(cell.blue() - color.blue()) * (cell.blue() - color.blue());
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The frame, the options and the colours of a session, as a lesson keeps them (its curves,
// aids and background are the caller's).
sharing::Lesson viewOf(const plotting::DrawingSession& session) {
    const plotting::GraphFrame& frame = session.frame();
    const plotting::TraceOptions& options = session.options();
    sharing::Lesson lesson;
    lesson.originX = double(frame.OriginX) / std::max(1, frame.AreaWidth);
    lesson.originY = double(frame.OriginY) / std::max(1, frame.AreaHeight);
    lesson.unitX = frame.UnitX;
    lesson.unitY = frame.UnitY;
    lesson.equalUnits = frame.EqualUnits;
    lesson.clear = options.ClearBeforeDraw;
    lesson.mirror = options.DrawCounterpart;
    lesson.whole = options.IntegerPartOnly;
    lesson.speed = options.DrawSpeed;
    lesson.arithmetic = options.arithmetic;
    // The colours the area has now (the grid's marks are only a choice until a clearing
    // draw takes them).
    lesson.lineColor = cellOf(frame.LineColor);
    lesson.backColor = cellOf(frame.BackColor);
    return lesson;
}

toolkit::FileRequest lessonRequest() {
    return {QStringLiteral("ملف درس *.zulvano|*.zulvano"), QStringLiteral("zulvano"), QString(),
            QString()};
}

QStringList recentLessons() {
    return QSettings().value(QLatin1String(kRecentLessonsKey)).toStringList();
}

void rememberLesson(const QString& path) {
    QStringList recent = recentLessons();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentLessons) recent.removeLast();
    QSettings().setValue(QLatin1String(kRecentLessonsKey), recent);
}

}  // namespace

void TFuncForm::buildSharingItems() {
    const auto item = [&](const char* name, const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), N3);
        action->setObjectName(QLatin1String(name));
        N3->insertAction(N5, action);
        return action;
    };
    QAction* copy = item("CopyPictureM", "نسخ الصورة");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, guarded(&TFuncForm::copyPicture));
    // Ctrl+C copies the picture only while the drawing area has the focus; in the edit line
    // it copies the line's text.
    auto* areaCopy = new QShortcut(QKeySequence::Copy, funcimg1);
    areaCopy->setObjectName(QStringLiteral("CopyPictureShortcut"));
    areaCopy->setContext(Qt::WidgetShortcut);
    connect(areaCopy, &QShortcut::activated, this, guarded(&TFuncForm::copyPicture));
    connect(item("ExportM", "تصدير…"), &QAction::triggered, this, guarded(&TFuncForm::exportGraph));
    N3->insertSeparator(N5);
    connect(item("SaveLessonM", "حفظ الدرس…"), &QAction::triggered, this,
            guarded(&TFuncForm::saveLesson));
    connect(item("OpenLessonM", "فتح درس…"), &QAction::triggered, this,
            [this] { guard_.run([&] { openLesson(QString()); }); });
    recentLessonsMenu_ = new QMenu(QStringLiteral("دروس سابقة"), N3);
    recentLessonsMenu_->setObjectName(QStringLiteral("RecentLessonsMenu"));
    N3->insertMenu(N5, recentLessonsMenu_)->setObjectName(QStringLiteral("RecentLessonsM"));
    connect(recentLessonsMenu_, &QMenu::aboutToShow, this, [this] {
        recentLessonsMenu_->clear();
        for (const QString& path : recentLessons()) {
            QAction* recent = recentLessonsMenu_->addAction(QFileInfo(path).fileName());
            recent->setToolTip(path);
            connect(recent, &QAction::triggered, this,
                    [this, path] { guard_.run([&] { openLesson(path); }); });
        }
    });
}

// The drawing area as it is shown, without the aids that follow the mouse.
void TFuncForm::copyPicture() {
    if (drawCommandRunning()) return;
    QGuiApplication::clipboard()->setImage(areaPictureImage());
}

scene::Scene TFuncForm::pictureScene() const {
    scene::Scene scene = screen_->pictureScene();
    // The title picture is no background of the graph.
    if (session_->areaPicture() == plotting::AreaPicture::Start) scene.background.reset();
    return scene;
}

QImage TFuncForm::areaPictureImage() const {
    const plotting::GraphFrame& frame = session_->frame();
    const QSize area(std::max(1, frame.AreaWidth), std::max(1, frame.AreaHeight));
    if (session_->areaPicture() == plotting::AreaPicture::Scene) {
        const scene::Scene scene = pictureScene();
        QImage image(area, QImage::Format_RGB32);
        image.fill(scene.frame.BackColor);
        QPainter painter(&image);
        scene::paintScene(painter, scene);
        return image;
    }
    // The first version's picture (or the title) as the window shows it, the scene's
    // numbers, grid, special points and legend over it.
    QImage image = session_->windowImage()
                       .copy(QRect(QPoint(0, 0), area))
                       .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    if (session_->areaPicture() == plotting::AreaPicture::FirstVersion) {
        QPainter painter(&image);
        scene::paintAnnotations(painter, pictureScene());
    }
    return image;
}

void TFuncForm::exportGraph() {
    if (drawCommandRunning()) return;
    toolkit::FileRequest request{QStringLiteral("SVG *.svg|*.svg|PDF *.pdf|*.pdf|PNG *.png|*.png"),
                                 QStringLiteral("svg"), exportName_, QString()};
    const std::optional<QString> chosen = dialogs_.saveFile(request);
    if (!chosen) return;
    exportName_ = *chosen;
    QString path = *chosen;
    std::optional<sharing::ExportFormat> format = sharing::exportFormatOf(path);
    if (!format) {
        path += QStringLiteral(".svg");
        format = sharing::ExportFormat::Svg;
    }
    // An SVG is always at the area's size, one user unit a pixel of the area: it scales
    // without loss anyway. A PDF or PNG asks how large it is to be.
    std::optional<sharing::ExportSize> size = sharing::ExportSize{};
    if (*format != sharing::ExportFormat::Svg) size = chooseExportSize(*format);
    if (!size) return;
    // The export samples the curves again for its own size.
    scene::Scene scene = pictureScene();
    scene.paths.clear();
    sharing::writeExport(path, sharing::exportBytes(scene, *format, *size));
}

// Asks the size of a PDF or PNG export; nothing when the user cancels.
std::optional<sharing::ExportSize> TFuncForm::chooseExportSize(sharing::ExportFormat format) {
    const plotting::GraphFrame& frame = session_->frame();
    const QSize area(std::max(1, frame.AreaWidth), std::max(1, frame.AreaHeight));
    const bool pdf = format == sharing::ExportFormat::Pdf;
    ChosenExportSize& last = pdf ? pdfSize_ : pngSize_;
    toolkit::ExportSizeRequest request;
    request.unit = pdf ? toolkit::ExportWidthUnit::Centimetres : toolkit::ExportWidthUnit::Pixels;
    request.areaSize = area;
    if (pdf) {
        request.minimum = sharing::kMinimumPaperWidthCm;
        request.maximum = sharing::kMaximumPaperWidthCm;
    } else {
        // The height follows the width, and is held to the same largest size.
        request.minimum = sharing::kMinimumPixelWidth;
        request.maximum = std::max<double>(
            request.minimum, std::min<double>(sharing::kMaximumPixelWidth,
                                              std::floor(double(sharing::kMaximumPixelWidth) *
                                                         area.width() / area.height())));
    }
    request.width = std::clamp(last.width, request.minimum, request.maximum);
    request.widthChosen = last.widthChosen;

    const std::optional<toolkit::ExportSizeChoice> choice = dialogs_.chooseExportSize(request);
    if (!choice) return std::nullopt;
    last.widthChosen = choice->width.has_value();
    sharing::ExportSize size;
    if (!choice->width) return size;  // the area's own size
    last.width = std::clamp(*choice->width, request.minimum, request.maximum);
    if (pdf) {
        size.paperWidthCm = last.width;
    } else {
        size.pixelWidth = static_cast<int>(std::lround(last.width));
    }
    return size;
}

void TFuncForm::saveLesson() {
    if (drawCommandRunning()) return;
    const std::optional<QString> chosen = dialogs_.saveFile(lessonRequest());
    if (!chosen) return;
    QString path = *chosen;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zulvano");

    sharing::Lesson lesson = viewOf(*session_);
    for (QAction* action : N1->actions()) {
        const QByteArray aid = action->property("aid").toByteArray();
        if (!aid.isEmpty()) lesson.aids[QString::fromLatin1(aid)] = action->isChecked();
    }
    for (const plotting::Curve& curve : session_->curves()) {
        lesson.curves.push_back({toolkit::fromCodePage(curve.typed), cellOf(curve.line),
                                 curve.mirror, curve.integerPart, curve.visible, curve.width,
                                 curve.arithmetic});
    }
    if (!flags_.FirstResize && session_->backgroundPicture()) {
        const toolkit::DialogResult keep = dialogs_.showMessage(
            {QStringLiteral("حفظ الدرس"), QStringLiteral("هل تُحفظ الصورة الخلفية في الدرس؟"),
             toolkit::MessageIcon::Question, toolkit::MessageButtons::OkCancel});
        if (keep == toolkit::DialogResult::Ok) lesson.background = session_->backgroundPicture();
    }
    // Nothing is written that would not open again. A background can make the file larger
    // than a lesson may be: the lesson can still be kept without it.
    sharing::LessonFileBytes file = sharing::lessonFileBytes(lesson);
    if (file.tooLarge && lesson.background) {
        const toolkit::DialogResult without = dialogs_.showMessage(
            {QStringLiteral("حفظ الدرس"),
             QStringLiteral("الدرس مع الصورة الخلفية أكبر من %1 ميغابايت، وهو أكبر ملف درس "
                            "يُفتح. هل يُحفظ الدرس دون الصورة الخلفية؟")
                 .arg(sharing::kLessonByteLimit / (1024 * 1024)),
             toolkit::MessageIcon::Question, toolkit::MessageButtons::OkCancel});
        if (without != toolkit::DialogResult::Ok) return;
        lesson.background.reset();
        file = sharing::lessonFileBytes(lesson);
    }
    sharing::writeLessonFile(path, file);
    rememberLesson(path);
}

void TFuncForm::openLesson(const QString& given) {
    if (drawCommandRunning()) return;
    QString path = given;
    if (path.isEmpty()) {
        const std::optional<QString> chosen = dialogs_.openFile(lessonRequest());
        if (!chosen) return;
        path = *chosen;
    }
    sharing::Lesson lesson;
    try {
        lesson = sharing::readLessonFile(path);
    } catch (const toolkit::ToolkitError& error) {
        // One box, and nothing has changed.
        toolkit::showErrorMessage(dialogs_, error.text());
        return;
    }
    std::vector<plotting::Curve> curves;
    QStringList refused;
    for (const sharing::LessonCurve& c : lesson.curves) {
        const sharing::CheckedCurve checked = sharing::checkCurve(
            c.formula, c.arithmetic.value_or(lesson.arithmetic),
            toolkit::ColorGrid::cellColor(c.color), c.mirror, c.whole, c.visible);
        if (checked.curve) {
            curves.push_back(*checked.curve);
            curves.back().width = c.width;
        } else {
            refused << toolkit::displayFormula(toolkit::visibleText(c.formula)) +
                           QStringLiteral(" — ") + checked.boxes.join(QStringLiteral("، "));
        }
    }
    applyLesson(lesson, std::move(curves));
    rememberLesson(path);
    if (!refused.isEmpty()) {
        toolkit::showErrorMessage(
            dialogs_, QStringLiteral("لم تُرسم هذه الصيغ من الدرس:\n") + refused.join(QLatin1Char('\n')));
    }
}

// Puts the lesson's state into the session and the window's controls.
void TFuncForm::applyLesson(const sharing::Lesson& lesson, std::vector<plotting::Curve> curves) {
    fitWindowSurface();
    flags_.FirstResize = false;
    plotting::GraphFrame frame = session_->frame();
    frame.OriginX = sharing::lessonOriginPixel(lesson.originX, frame.AreaWidth);
    frame.OriginY = sharing::lessonOriginPixel(lesson.originY, frame.AreaHeight);
    frame.UnitX = lesson.unitX;
    frame.UnitY = lesson.equalUnits ? lesson.unitX : lesson.unitY;
    frame.EqualUnits = lesson.equalUnits;
    frame.LineColor = toolkit::ColorGrid::cellColor(lesson.lineColor);
    frame.BackColor = toolkit::ColorGrid::cellColor(lesson.backColor);
    plotting::TraceOptions options = session_->options();
    options.ClearBeforeDraw = lesson.clear;
    options.DrawCounterpart = lesson.mirror;
    options.IntegerPartOnly = lesson.whole;
    options.DrawSpeed = lesson.speed;
    options.arithmetic = lesson.arithmetic;

    funcColorBtn->setForegroundIndex(lesson.lineColor);
    funcColorBtn->setBackgroundIndex(lesson.backColor);
    NormCheck->setChecked(lesson.equalUnits);
    session_->openLesson(frame, options, std::move(curves), lesson.background);
    IsClearBtn->setChecked(lesson.clear);
    NatherBtn->setChecked(lesson.mirror);
    CheckBox1->setChecked(lesson.whole);
    LegacyArithmeticM->setChecked(lesson.arithmetic == formula::Arithmetic::Legacy);
    for (QAction* action : N1->actions()) {
        const QByteArray aid = action->property("aid").toByteArray();
        const auto shown = lesson.aids.find(QString::fromLatin1(aid));
        if (aid.isEmpty() || shown == lesson.aids.end()) continue;
        action->setChecked(shown->second);
        UserSettings().setAid(aid.constData(), shown->second);
    }
    funcimg1->update();
}

// The command line's lesson and formulas, once the window is on the screen (the drawing
// area has its size then).
void TFuncForm::startWith(const QString& lesson, const QStringList& formulas) {
    if (lesson.isEmpty() && formulas.isEmpty()) return;
    toolkit::showWhenOnScreen(*this, [this, lesson, formulas] {
        guard_.run([&] {
            // The panels come up as after the about panel's OK.
            if (OkBtn->isVisible()) OkBtnClick();
            if (!lesson.isEmpty()) openLesson(lesson);
            if (formulas.isEmpty()) return;
            std::vector<plotting::Curve> curves =
                lesson.isEmpty() ? std::vector<plotting::Curve>() : session_->curves();
            QStringList refused;
            QStringList leftOut;
            for (const QString& typed : formulas) {
                const sharing::CheckedCurve checked = sharing::checkCurve(
                    typed, session_->options().arithmetic, session_->frame().LineColor,
                    session_->options().DrawCounterpart, session_->options().IntegerPartOnly);
                if (!checked.curve) {
                    refused << checked.boxes;
                } else if (curves.size() < plotting::kMaximumCurves) {
                    curves.push_back(*checked.curve);
                } else {
                    leftOut << toolkit::displayFormula(toolkit::visibleText(typed));
                }
            }
            applyLesson(viewOf(*session_), std::move(curves));
            for (const QString& box : refused) toolkit::showErrorMessage(dialogs_, box);
            if (!leftOut.isEmpty()) {
                toolkit::showErrorMessage(
                    dialogs_, QStringLiteral("لم تُرسم هذه الصيغ، فلا يُرسم أكثر من %1 منحنى معاً:\n")
                                      .arg(plotting::kMaximumCurves) +
                                  leftOut.join(QLatin1Char('\n')));
            }
        });
    });
}

}  // namespace window
