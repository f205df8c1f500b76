// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window at a small size, past its about panel, driven through its widgets; and
// the two surfaces as they should look, painted directly by the plotting layer, to compare
// the window's canvas and picture with pixel for pixel.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/drawing_area.h"
#include "plotting/frame_lines.h"
#include "plotting/tracer.h"
#include "toolkit/canvas.h"
#include "toolkit/codepage.h"
#include "toolkit/picture_view.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_model.h"

namespace drawing {

inline constexpr QRgb kBlue = 0xff0000ffu;
inline constexpr QRgb kYellow = 0xffffff00u;
inline constexpr QRgb kBlack = 0xff000000u;
inline constexpr QRgb kLime = 0xff00ff00u;
inline constexpr QRgb kRed = 0xffff0000u;

// Small enough for short traces, large enough to hold the origin FormCreate placed at the
// centre of the maximised window's drawing area.
inline const QSize kWindowSize(700, 560);

// The right-hand panel's width and the three bottom strips' heights.
inline constexpr int kPanelWidth = 185;
inline constexpr int kStripsHeight = 34 + 30 + 23;

// Resizes the shown window and waits until its drawing area has followed. Before the
// first draw command the resize brings the about panel back.
inline void resizeWindow(FormFixture& f, QSize size) {
    f.form->showNormal();
    f.form->resize(size);
    QTRY_COMPARE(f.form->size(), size);
    QTRY_COMPARE(f.form->frame().AreaWidth, size.width() - kPanelWidth);
    QTRY_COMPARE(f.form->frame().AreaHeight, f.form->centralWidget()->height() - kStripsHeight);
}

// Creates and shows the window at `size`, leaves the about panel, and checks that the
// drawing area is funcimg1. Callers return when QTest::currentTestFailed().
inline void openWorkingWindow(FormFixture& f, QSize size = kWindowSize) {
    f.createAndShow();
    resizeWindow(f, size);
    if (QTest::currentTestFailed()) return;
    auto* ok = f.find<QPushButton>("OkBtn");
    QTRY_VERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    auto* picture = f.find<toolkit::PictureView>("funcimg1");
    QTRY_COMPARE(picture->size(),
                 QSize(f.form->frame().AreaWidth, f.form->frame().AreaHeight));
    QVERIFY(picture->overlay());
    QTRY_COMPARE(picture->overlay()->size(), picture->size());
}

inline toolkit::PictureView* pictureView(const FormFixture& f) {
    return f.find<toolkit::PictureView>("funcimg1");
}
// The window canvas: the image shown over funcimg1's picture (the first version's surface,
// or the scene), as the area paints it now.
inline const QImage& windowCanvas(const FormFixture& f) {
    if (pictureView(f)->beforePaint) pictureView(f)->beforePaint();
    return *pictureView(f)->overlay();
}
// The picture canvas: the picture funcimg1 holds.
inline const QImage& pictureCanvas(const FormFixture& f) {
    return pictureView(f)->picture();
}
inline QLineEdit* editLine(const FormFixture& f) {
    return f.find<toolkit::SimpleComboBox>("FuncList1")->lineEdit();
}

// Types a formula into the emptied edit line, one key per character, as a keyboard with
// an Arabic layout sends it (QTest::keyClicks only knows Latin-1).
inline void typeFormula(const FormFixture& f, const QString& text) {
    QLineEdit* edit = editLine(f);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void pressDraw(const FormFixture& f) {
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
}

// The texts of the boxes shown so far, in order.
inline QStringList messageTexts(const FormFixture& f) {
    QStringList texts;
    for (const toolkit::MessageRequest& m : f.dialogs.messages) texts << m.text;
    return texts;
}

// Where two images first differ, for a failure message; empty when they are equal.
inline QString firstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y) | 0xff000000u;
            const QRgb e = expected.pixel(x, y) | 0xff000000u;
            if (a != e) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}

// Whether a column holds a pixel of `color` within `reach` rows of `row`.
inline bool colourNear(const QImage& image, int column, int row, QRgb color, int reach = 2) {
    for (int y = row - reach; y <= row + reach; ++y) {
        if (y >= 0 && y < image.height() && (image.pixel(column, y) | 0xff000000u) == color) {
            return true;
        }
    }
    return false;
}

// How many pixels of a rectangle have `color`.
inline int countColour(const QImage& image, const QRect& rect, QRgb color) {
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((image.pixel(x, y) | 0xff000000u) == color) ++count;
        }
    }
    return count;
}

// A typed formula (UTF-8) as the draw command codes it; empty when the checker refuses it.
inline std::string codedFormula(const char* typedUtf8) {
    formula::Text text = formula::cp1256FromUtf8(typedUtf8);
    formula::correct(text);
    if (!text.empty() && text.back() == formula::ch::Tatweel) text.pop_back();
    formula::CollectingReporter reporter;
    formula::Text coded;
    if (formula::FindError(text, coded, reporter)) return {};
    return coded;
}

// Traces without pauses and without handling input.
class NoInputHost : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

// Both surfaces as they should be: starts from copies of what the window shows, then
// repeats, through the plotting layer, the steps the window is expected to take. Its
// canvases start as the window's do (copy mode, black pen, white brush), so a reference
// built before the window's first draw follows the window step by step. It traces with the
// arithmetic the fixture asked for.
class Reference {
public:
    explicit Reference(const FormFixture& f)
        : window(windowCanvas(f).convertToFormat(QImage::Format_RGB32)),
          picture(pictureCanvas(f).convertToFormat(QImage::Format_RGB32)),
          arithmetic_(f.arithmetic) {}
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The draw command's clearing.
    void clear(const plotting::GraphFrame& frame) { plotting::ClearArea(frame, surfaces); }
    void frameLines(const plotting::GraphFrame& frame) { plotting::DrawLines(frame, surfaces); }
    // Traces a typed formula (UTF-8, digits 0-9) on the frame; returns the boxes shown.
    std::vector<std::string> trace(const plotting::GraphFrame& frame, const char* typedUtf8,
                                   unsigned passes = 1, bool integerPartOnly = false) {
        const std::string coded = codedFormula(typedUtf8);
        if (coded.empty()) {
            QTest::qFail("the reference formula does not pass the check", __FILE__, __LINE__);
            return {};
        }
        plotting::GraphFrame traced = frame;
        plotting::TraceOptions options;
        options.IntegerPartOnly = integerPartOnly;
        options.arithmetic = arithmetic_;
        toolkit::SpinModel Countx(2, 240, 5, frame.UnitX);
        toolkit::SpinModel CountY(2, 240, 5, frame.UnitY);
        formula::CollectingReporter reporter;
        NoInputHost host;
        plotting::CurveTracer tracer(traced, options, surfaces, Countx, CountY, reporter, host);
        tracer.DrawFunction(coded, passes);
        return reporter.boxes;
    }
    void indicator(const QColor& line, const QColor& back) {
        plotting::PaintColorIndicator(surfaces, line, back);
    }

    QImage window;
    QImage picture;

private:
    formula::Arithmetic arithmetic_;
    toolkit::Canvas windowCanvas_{&window};
    toolkit::Canvas pictureCanvas_{&picture};
    plotting::Surfaces surfaces{windowCanvas_, pictureCanvas_};
};

// Compares both surfaces of the window with the reference, pixel for pixel.
#define COMPARE_SURFACES(f, reference)                                                       \
    do {                                                                                     \
        const QString windowDiff = drawing::firstDifference(drawing::windowCanvas(f),       \
                                                            (reference).window);             \
        QVERIFY2(windowDiff.isEmpty(), qPrintable(QStringLiteral("window canvas: ") + windowDiff)); \
        const QString pictureDiff = drawing::firstDifference(drawing::pictureCanvas(f),     \
                                                             (reference).picture);           \
        QVERIFY2(pictureDiff.isEmpty(), qPrintable(QStringLiteral("picture: ") + pictureDiff)); \
    } while (false)

}  // namespace drawing
