// SPDX-License-Identifier: GPL-3.0-or-later

// Lessons saved at the far ends of what the window reaches open again into the same view:
// the smallest and largest units the boxes allow (on a large screen too), an origin zoomed
// far off the area, as many curves as a drawing holds (and the next draw refused with the
// limit named), a large background picture, and one too large to keep. A lesson of a later
// version, or with formulas that do not pass the check, is refused with a box that can be
// trusted.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QWheelEvent>

#include "drawing_fixture.h"
#include "plotting/drawing_session.h"
#include "plotting/unit_boxes.h"
#include "plotting/view_zoom.h"
#include "sharing/lesson_file.h"
#include "toolkit/simple_combo.h"

namespace {

void trigger(FormFixture& f, const char* name) {
    QAction* action = f.find<QAction>(name);
    QVERIFY(action);
    action->trigger();
}

// Turns the mouse wheel over the drawing area by `notches` (120 eighths of a degree each).
void wheel(const FormFixture& f, QPoint at, int notches, Qt::KeyboardModifiers keys) {
    QWidget* area = drawing::pictureView(f);
    QWheelEvent event(QPointF(at), QPointF(area->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
}

// Drags the origin to a point (the drag holds it on the area).
void dragOrigin(const FormFixture& f, QPoint to) {
    QWidget* area = drawing::pictureView(f);
    const plotting::GraphFrame& frame = f.form->frame();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(frame.OriginX, frame.OriginY));
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

void draw(FormFixture& f, const QString& typed) {
    f.find<toolkit::SimpleComboBox>("FuncList1")->setText(typed);
    f.form->DrawBtnClick();
}

void setClearing(FormFixture& f, bool clear) {
    QCheckBox* box = f.find<QCheckBox>("IsClearBtn");
    if (box->isChecked() != clear) box->click();
}

void saveLesson(FormFixture& f, const QString& name) {
    f.dialogs.saveAnswers.push_back(f.path(name));
    trigger(f, "SaveLessonM");
}

void openLesson(FormFixture& f, const QString& name) {
    f.dialogs.openAnswers.push_back(f.path(name));
    trigger(f, "OpenLessonM");
}

QJsonObject savedJson(const FormFixture& f, const QString& name) {
    QFile file(f.path(name));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// Everything a lesson shows of the window.
struct View {
    plotting::GraphFrame frame;
    std::vector<plotting::Curve> curves;
    QImage picture;
    std::optional<QImage> background;
};

// The picture is what the area shows: the first version's picture, or the scene.
View viewOf(const FormFixture& f) {
    const plotting::DrawingSession& session = f.form->session();
    return {session.frame(), session.curves(), drawing::windowCanvas(f).copy(),
            session.backgroundPicture()};
}

// Takes the window away from the view it shows (the axes back, another single curve), so
// that opening the lesson has all of it to put back.
void leaveTheView(FormFixture& f) {
    trigger(f, "ResetAxesM");
    setClearing(f, true);
    draw(f, QStringLiteral("س"));
}

// The lesson opened shows the view saved: frame, curves, background and every pixel of the
// drawing area (the picture may reach past it, where nothing is shown).
#define COMPARE_VIEWS(shown, saved)                                                  \
    do {                                                                             \
        QCOMPARE((shown).frame.OriginX, (saved).frame.OriginX);                      \
        QCOMPARE((shown).frame.OriginY, (saved).frame.OriginY);                      \
        QCOMPARE((shown).frame.UnitX, (saved).frame.UnitX);                          \
        QCOMPARE((shown).frame.UnitY, (saved).frame.UnitY);                          \
        QCOMPARE((shown).frame.EqualUnits, (saved).frame.EqualUnits);                \
        QCOMPARE((shown).frame.LineColor, (saved).frame.LineColor);                  \
        QCOMPARE((shown).frame.BackColor, (saved).frame.BackColor);                  \
        QCOMPARE((shown).curves.size(), (saved).curves.size());                      \
        for (std::size_t i = 0; i < (saved).curves.size(); ++i) {                    \
            QCOMPARE((shown).curves[i].typed, (saved).curves[i].typed);              \
            QCOMPARE((shown).curves[i].line, (saved).curves[i].line);                \
            QCOMPARE((shown).curves[i].visible, (saved).curves[i].visible);          \
        }                                                                            \
        QCOMPARE((shown).background.has_value(), (saved).background.has_value());    \
        if ((saved).background) QVERIFY(*(shown).background == *(saved).background); \
        const QRect area(0, 0, (saved).frame.AreaWidth, (saved).frame.AreaHeight);   \
        QVERIFY2((shown).picture.copy(area) == (saved).picture.copy(area),           \
                 qPrintable(drawing::firstDifference((shown).picture.copy(area),     \
                                                     (saved).picture.copy(area))));  \
    } while (false)

// Saves the lesson, leaves the view, opens the lesson: no box, the same view.
void roundTrip(FormFixture& f, const QString& name) {
    const View saved = viewOf(f);
    saveLesson(f, name);
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    QVERIFY(QFileInfo::exists(f.path(name)));
    leaveTheView(f);
    QVERIFY(viewOf(f).picture != saved.picture);
    openLesson(f, name);
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    saved.picture.save("/tmp/saved.png");
    viewOf(f).picture.save("/tmp/reopened.png");
    COMPARE_VIEWS(viewOf(f), saved);
}

// A picture file in the test's folder: a light colour with a mark in each corner (PNG makes
// it small), or noise, which no PNG makes small.
QString writePicture(const FormFixture& f, const QString& name, QSize size, bool noisy) {
    QImage picture(size, QImage::Format_RGB32);
    if (noisy) {
        QRandomGenerator random(28);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x) row[x] = random.generate() | 0xff000000u;
        }
    } else {
        picture.fill(QColor(235, 240, 250));
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
              QPoint(size.width() - 1, size.height() - 1)}) {
            picture.setPixel(corner, qRgb(200, 0, 0));
        }
    }
    QImageWriter writer(f.path(name), "png");
    if (!writer.write(picture)) return QString();
    return f.path(name);
}

void openPicture(FormFixture& f, const QString& path) {
    f.dialogs.openAnswers.push_back(path);
    trigger(f, "OpenM");
}

}  // namespace

class TestLessonExtremes : public QObject {
    Q_OBJECT

private slots:
    void unitsAtTheBoxesLimits();
    void largestUnitOfALargeScreen();
    void originZoomedFarOff();
    void farthestOriginFromASmallArea();
    void mostCurves();
    void startFormulasPastTheLimit();
    void largeBackground();
    void backgroundTooLargeToKeep();
    void laterVersionIsRefused();
    void refusedFormulasAreShownByTheirCodes();
};

// The x unit at the boxes' smallest, the y unit at their largest.
void TestLessonExtremes::unitsAtTheBoxesLimits() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    draw(f, QStringLiteral("س"));  // the wheel zooms from the first draw on
    const plotting::GraphFrame& frame = f.form->frame();
    const QPoint middle(frame.AreaWidth / 2, frame.AreaHeight / 2);
    wheel(f, middle, -40, Qt::ControlModifier);
    wheel(f, middle, 40, Qt::ShiftModifier);
    QCOMPARE(frame.UnitX, plotting::UnitBoxes::kMinimum);
    QCOMPARE(frame.UnitY, plotting::UnitBoxes::maximumFor(frame));
    QVERIFY(!frame.EqualUnits);
    setClearing(f, true);
    draw(f, QStringLiteral("جـا(س)"));
    roundTrip(f, QStringLiteral("units.zulvano"));
}

// On a screen large enough the unit boxes go past 2000 pixels a unit.
void TestLessonExtremes::largestUnitOfALargeScreen() {
    FormFixture f;
    drawing::openWorkingWindow(f, QSize(4400, 4400));
    if (QTest::currentTestFailed()) return;
    draw(f, QStringLiteral("س"));
    const plotting::GraphFrame& frame = f.form->frame();
    // The boxes take their new maximum, for the larger area, from their first change on.
    wheel(f, QPoint(frame.AreaWidth / 2, frame.AreaHeight / 2), 40, Qt::NoModifier);
    wheel(f, QPoint(frame.AreaWidth / 2, frame.AreaHeight / 2), 40, Qt::NoModifier);
    QCOMPARE(frame.UnitX, plotting::UnitBoxes::maximumFor(frame));
    QVERIFY2(frame.UnitX > 2000, qPrintable(QString::number(frame.UnitX)));
    setClearing(f, true);
    draw(f, QStringLiteral("س^2"));
    roundTrip(f, QStringLiteral("large.zulvano"));
}

// The origin dragged to the top left corner, the view zoomed out there and in again at the
// far corner: the origin ends more than a hundred areas away, up and to the left.
void TestLessonExtremes::originZoomedFarOff() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    draw(f, QStringLiteral("س"));
    const plotting::GraphFrame& frame = f.form->frame();
    dragOrigin(f, QPoint(-5, -5));
    QCOMPARE(QPoint(frame.OriginX, frame.OriginY), QPoint(0, 0));
    wheel(f, QPoint(0, 0), -40, Qt::NoModifier);
    QCOMPARE(frame.UnitX, plotting::UnitBoxes::kMinimum);
    wheel(f, QPoint(frame.AreaWidth - 1, frame.AreaHeight - 1), 40, Qt::NoModifier);
    QVERIFY2(frame.OriginX < -100 * frame.AreaWidth && frame.OriginY < -100 * frame.AreaHeight,
             qPrintable(QStringLiteral("%1, %2").arg(frame.OriginX).arg(frame.OriginY)));
    setClearing(f, true);
    draw(f, QStringLiteral("س"));
    roundTrip(f, QStringLiteral("far.zulvano"));
    // Kept as a fraction of the area, past the hundred areas the reader once allowed.
    const QJsonObject saved = savedJson(f, QStringLiteral("far.zulvano"));
    QVERIFY(
        saved.value(QLatin1String("frame")).toObject().value(QLatin1String("originX")).toDouble() <
        -100);
}

// A lesson saved with its origin as far as a zoom goes, on an area one pixel wide, opens on
// this area with the origin held as far as a zoom goes; saved again, it opens the same.
void TestLessonExtremes::farthestOriginFromASmallArea() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    sharing::Lesson lesson;
    lesson.originX = plotting::kFarthestOrigin;
    lesson.originY = -plotting::kFarthestOrigin;
    lesson.curves = {{QStringLiteral("س")}};
    sharing::writeLessonFile(f.path(QStringLiteral("tiny.zulvano")), lesson);
    openLesson(f, QStringLiteral("tiny.zulvano"));
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    QCOMPARE(f.form->frame().OriginX, plotting::kFarthestOrigin);
    QCOMPARE(f.form->frame().OriginY, -plotting::kFarthestOrigin);
    roundTrip(f, QStringLiteral("again.zulvano"));
}

// A hundred curves are drawn one over another; the next draw is refused with the limit
// named and changes nothing. The hundred are saved and all come back.
void TestLessonExtremes::mostCurves() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    setClearing(f, true);
    draw(f, QStringLiteral("س"));
    setClearing(f, false);
    for (int i = 1; i < 100; ++i) draw(f, QStringLiteral("س+%1\\10").arg(i));
    QCOMPARE(f.form->session().curves().size(), plotting::kMaximumCurves);
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));

    const View full = viewOf(f);
    const std::size_t history = f.form->session().history().items().size();
    draw(f, QStringLiteral("س^3"));
    QCOMPARE(drawing::messageTexts(f),
             QStringList{QStringLiteral("لا يُرسم أكثر من 100 منحنى معاً: اختر «مسح» قبل الرسم، أو "
                                        "احذف منحنى من دليل المنحنيات")});
    COMPARE_VIEWS(viewOf(f), full);
    QCOMPARE(f.form->session().history().items().size(), history);
    f.dialogs.messages.clear();

    roundTrip(f, QStringLiteral("hundred.zulvano"));
    if (QTest::currentTestFailed()) return;
    // A clearing draw is never refused.
    setClearing(f, true);
    draw(f, QStringLiteral("س^3"));
    QCOMPARE(f.form->session().curves().size(), std::size_t{1});
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Formulas given on the command line past the limit are left out, and a box lists them.
void TestLessonExtremes::startFormulasPastTheLimit() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    QStringList formulas;
    for (int i = 0; i < 102; ++i) formulas << QStringLiteral("س-%1").arg(i);
    f.form->startWith(QString(), formulas);
    QTRY_COMPARE(f.form->session().curves().size(), plotting::kMaximumCurves);
    QCOMPARE(f.form->session().curves().back().typed, toolkit::toCodePage(QStringLiteral("س-99")));
    QCOMPARE(drawing::messageTexts(f),
             QStringList{QStringLiteral("لم تُرسم هذه الصيغ، فلا يُرسم أكثر من 100 منحنى معاً:\n") +
                         toolkit::displayFormula(QStringLiteral("س-100")) + QLatin1Char('\n') +
                         toolkit::displayFormula(QStringLiteral("س-101"))});
}

// A picture larger than Qt reads unless told (128 MB once opened) is the background; the
// lesson keeps it and opens with it.
void TestLessonExtremes::largeBackground() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    const QString picture = writePicture(f, QStringLiteral("wide.png"), QSize(6200, 6000), false);
    QVERIFY(!picture.isEmpty());
    openPicture(f, picture);
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    QCOMPARE(f.form->session().backgroundPicture()->size(), QSize(6200, 6000));
    setClearing(f, false);
    draw(f, QStringLiteral("س^2\\4"));
    f.dialogs.messageAnswers = {toolkit::DialogResult::Ok};  // keep the background
    const View saved = viewOf(f);
    saveLesson(f, QStringLiteral("wide.zulvano"));
    QCOMPARE(drawing::messageTexts(f),
             QStringList{QStringLiteral("هل تُحفظ الصورة الخلفية في الدرس؟")});
    f.dialogs.messages.clear();
    leaveTheView(f);
    openLesson(f, QStringLiteral("wide.zulvano"));
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    // The inside of the origin's marker is filled with whatever brush the picture's canvas
    // last had, which differs after a clearing draw: it is left out of the comparison.
    View opened = viewOf(f);
    View kept = saved;
    const QRect marker(saved.frame.OriginX - 2, saved.frame.OriginY - 2, 5, 5);
    for (QImage* picture : {&opened.picture, &kept.picture}) {
        QPainter(picture).fillRect(marker, Qt::black);
    }
    COMPARE_VIEWS(opened, kept);
}

// A background that would make the file larger than a lesson may be: the box names the
// limit and offers to keep the lesson without it; cancelled, nothing is written.
void TestLessonExtremes::backgroundTooLargeToKeep() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    const QString picture = writePicture(f, QStringLiteral("noise.png"), QSize(3000, 3000), true);
    QVERIFY(!picture.isEmpty());
    openPicture(f, picture);
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    setClearing(f, false);
    draw(f, QStringLiteral("س"));
    const QString tooLarge = QStringLiteral(
        "الدرس مع الصورة الخلفية أكبر من 32 ميغابايت، وهو أكبر ملف درس يُفتح. هل يُحفظ الدرس "
        "دون الصورة الخلفية؟");

    f.dialogs.messageAnswers = {toolkit::DialogResult::Ok, toolkit::DialogResult::Cancel};
    saveLesson(f, QStringLiteral("cancelled.zulvano"));
    QCOMPARE(drawing::messageTexts(f),
             (QStringList{QStringLiteral("هل تُحفظ الصورة الخلفية في الدرس؟"), tooLarge}));
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("cancelled.zulvano"))));

    f.dialogs.messages.clear();
    f.dialogs.messageAnswers = {toolkit::DialogResult::Ok, toolkit::DialogResult::Ok};
    const View saved = viewOf(f);
    saveLesson(f, QStringLiteral("plain.zulvano"));
    QCOMPARE(drawing::messageTexts(f),
             (QStringList{QStringLiteral("هل تُحفظ الصورة الخلفية في الدرس؟"), tooLarge}));
    QVERIFY(!savedJson(f, QStringLiteral("plain.zulvano")).contains(QLatin1String("background")));
    f.dialogs.messages.clear();
    leaveTheView(f);
    openLesson(f, QStringLiteral("plain.zulvano"));
    QVERIFY2(f.dialogs.messages.isEmpty(),
             qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));
    const View opened = viewOf(f);
    QCOMPARE(opened.frame.OriginX, saved.frame.OriginX);
    QCOMPARE(opened.frame.UnitX, saved.frame.UnitX);
    QCOMPARE(opened.curves.size(), saved.curves.size());
    QCOMPARE(opened.curves.front().typed, saved.curves.front().typed);
    QVERIFY(!opened.background);
}

// A lesson of version 2 (its formulas in another notation, say) is refused with the box that
// says it is newer, and the window keeps its view.
void TestLessonExtremes::laterVersionIsRefused() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    setClearing(f, true);
    draw(f, QStringLiteral("جـا(س)"));
    QJsonObject root = QJsonDocument::fromJson(sharing::lessonBytes(sharing::Lesson{})).object();
    root.insert(QStringLiteral("version"), 2);
    root.insert(QStringLiteral("curves"),
                QJsonArray{QJsonObject{{QStringLiteral("formula"), QStringLiteral("sin(x)")},
                                       {QStringLiteral("notation"), QStringLiteral("latin")},
                                       {QStringLiteral("color"), 3},
                                       {QStringLiteral("mirror"), false},
                                       {QStringLiteral("whole"), false},
                                       {QStringLiteral("visible"), true}}});
    QFile file(f.path(QStringLiteral("later.zulvano")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();
    const View before = viewOf(f);
    openLesson(f, QStringLiteral("later.zulvano"));
    QCOMPARE(drawing::messageTexts(f),
             QStringList{QStringLiteral("لا يمكن فتح الدرس \u2066later.zulvano\u2069: الدرس محفوظ "
                                        "بنسخة أحدث من البرنامج (الإصدار 2)")});
    COMPARE_VIEWS(viewOf(f), before);
}

// A formula of the lesson that does not pass the check is listed in the box with its
// control characters by their codes: an escape sequence cannot act in the box.
void TestLessonExtremes::refusedFormulasAreShownByTheirCodes() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    sharing::Lesson lesson;
    lesson.curves = {{QStringLiteral("س\x1b]0;title\x07")}, {QStringLiteral("س^2")}};
    sharing::writeLessonFile(f.path(QStringLiteral("escape.zulvano")), lesson);
    openLesson(f, QStringLiteral("escape.zulvano"));
    QCOMPARE(f.form->session().curves().size(), std::size_t{1});
    const QStringList texts = drawing::messageTexts(f);
    QCOMPARE(texts.size(), 1);
    const QString heading = QStringLiteral("لم تُرسم هذه الصيغ من الدرس:\n");
    QVERIFY2(texts[0].startsWith(heading +
                                 toolkit::displayFormula(QStringLiteral("سU+001B]0;titleU+0007")) +
                                 QStringLiteral(" — ")),
             qPrintable(texts[0]));
    for (const QChar c : texts[0]) {
        QVERIFY2(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7f),
                 qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
    }
}

QTEST_MAIN(TestLessonExtremes)
#include "tst_lesson_extremes.moc"
