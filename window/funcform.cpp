// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/funcform.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "plotting/drawing_session.h"
#include "plotting/tracer.h"
#include "scene/screen_scene.h"
#include "toolkit/color_grid.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/indexed_bmp.h"
#include "toolkit/picture_view.h"
#include "toolkit/qt_dialogs.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"
#include "toolkit/text_file.h"
#include "window/color_settings.h"
#include "window/form_layout.h"
#include "window/funcform_drawing.h"
#include "window/texts.h"
#include "window/user_settings.h"
#include "window/value_table_panel.h"

namespace window {

namespace {

// Between the note line and the return button.
constexpr int NoteGap = 12;

// The window's size as designed, which it takes when it is restored from maximised.
constexpr QSize DesignSize(808, 606);
// The drawing area keeps at least this much room beside the right-hand panel.
constexpr int MinimumAreaWidth = 200;

// The title picture, from the program's resources. It is a plain 4-bit BMP, decoded here
// directly; Qt's reader would first look through the image format plugins for one.
QImage titlePicture() {
    const QResource resource(QStringLiteral(":/window/title_picture.bmp"));
    QImage picture = toolkit::decodeIndexedBmp(resource.uncompressedData());
    // Drawn anew in another kind of BMP, it is still read.
    if (picture.isNull()) picture.load(resource.fileName());
    return picture;
}

std::unique_ptr<toolkit::Dialogs> qtDialogsUnless(toolkit::Dialogs* given) {
    if (given) return nullptr;
    return std::make_unique<toolkit::QtDialogs>();
}

}  // namespace

TFuncForm::TFuncForm(toolkit::Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(qtDialogsUnless(dialogs)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      guard_(dialogs_),
      reporter_(dialogs_, boundary_) {
    if (ownDialogs_) static_cast<toolkit::QtDialogs&>(*ownDialogs_).setParent(this);
    // The drawing area starts with the title picture, which is part of the program. Its
    // 16-colour table goes with it, so that it is saved at 4 bits a pixel while nothing of
    // another colour is drawn on it.
    const QImage title = titlePicture();
    picturePalette_ = toolkit::paletteOf(title);
    host_ = std::make_unique<Host>(*this);
    session_ = std::make_unique<plotting::DrawingSession>(*host_, title);
    screen_ = std::make_unique<scene::ScreenScene>(*session_);

    setObjectName(QStringLiteral("FuncForm"));
    setWindowTitle(QString::fromUtf8(texts::WindowCaption));
    QFont systemFont = font();
    systemFont.setPixelSize(13);
    setFont(systemFont);
    setCursor(Qt::WaitCursor);

    buildControls();
    buildMenu();
    connectHandlers();
    addShortcutsAndTooltips();
    setUpDrawing();
    client_->installEventFilter(this);

    // The window opens maximised. Until the desktop has maximised it, it takes the screen's
    // free area, so that FormCreate measures a drawing area of about the final size.
    if (QScreen* screen = this->screen()) resize(screen->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Setting the state made the native window: its exposure is watched (areaResized).
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(&host_->watcher());
    } else {
        exposedOnce_ = true;
    }
    layout()->activate();
    layOutClient();

    guard_.run([this] { FormCreate(); });
    // Restored from maximised, the window takes its design size, not the screen's; it stays
    // maximised until then. No control is cut at its smallest size.
    resize(DesignSize);
    client_->setMinimumSize(minimumClientSize());
    created_ = true;
}

QSize TFuncForm::minimumClientSize() const {
    // Each strip as wide as its group of controls (grown for their captions), with the
    // margin on both sides; the lower strip also holds the note line before its group.
    int width = 0;
    const auto need = [&](const std::vector<std::pair<QWidget*, QRect>>& items, int groupRight,
                          int extra) {
        for (const auto& [control, design] : items) {
            const int grow = std::max(0, control->sizeHint().width() - design.width());
            width = std::max(width, 2 * StripMargin + groupRight - design.left() + grow + extra);
        }
    };
    // The notes of a curve with gaps and of one with no value in the view.
    int longestNote = 0;
    for (const plotting::TraceSummary& gaps :
         {plotting::TraceSummary{1, 0, 2, true}, plotting::TraceSummary{1, 0, 1, true}}) {
        const QString note = plotting::UndefinedNote(gaps);
        longestNote = std::max(longestNote, TraceNoteLabel->fontMetrics().horizontalAdvance(note));
    }
    need(panelBItems_, PanelBGroupRight, NoteGap + longestNote);
    need(panelUItems_, PanelUGroupRight, 0);
    width = std::max(width, PanelRWidth + MinimumAreaWidth);
    // The right-hand panel as tall as its last function button, above the three strips.
    const int panel = sqrtbtn->mapTo(PanelR, QPoint(0, sqrtbtn->height())).y() + StripMargin / 2;
    const int height = panel + PanelBHeight + PanelUHeight + Panel1Height;
    return {width, height};
}

TFuncForm::~TFuncForm() {
    // The table's panel, a dock, is deleted with the window's children after this window's
    // own part is gone; its visibility signal must not reach the menu item then.
    if (tablePanel_) disconnect(tablePanel_, nullptr, this, nullptr);
    // The controls go first, while the guard and the dialogs their handlers use still exist:
    // QWidget would delete them only after this window's own members.
    delete takeCentralWidget();
    removeEventFilter(&host_->watcher());
    if (QWindow* handle = windowHandle()) handle->removeEventFilter(&host_->watcher());
}

// ---- Layout ----

PanelsShown TFuncForm::panelsShown() const {
    return {!PanelR->isHidden(), !funcPanelB->isHidden(), !funcPanelU->isHidden()};
}

void TFuncForm::layOutClient() {
    const FormGeometry g = layOutForm(client_->size(), panelsShown());
    PanelR->setGeometry(g.PanelR);
    funcPanelB->setGeometry(g.funcPanelB);
    funcPanelU->setGeometry(g.funcPanelU);
    Panel1->setGeometry(g.Panel1);
    funcimg1->setGeometry(g.picture);
    ArText->setGeometry(g.picture);
    for (const auto& [control, design] : panelBItems_) {
        control->setGeometry(
            widenLeftTo(anchorRight(design, PanelBGroupRight, g.funcPanelB.width()),
                        control->sizeHint().width()));
    }
    // The note line takes the strip from its left margin to a gap before the return button,
    // the leftmost of the group.
    const int noteRight = FuncCloseBtn->geometry().left() - NoteGap;
    TraceNoteLabel->setGeometry(
        QRect(QPoint(StripMargin, 5), QPoint(std::max(noteRight, StripMargin) - 1, 29)));
    for (const auto& [control, design] : panelUItems_) {
        control->setGeometry(
            widenLeftTo(anchorRight(design, PanelUGroupRight, g.funcPanelU.width()),
                        control->sizeHint().width()));
    }
}

bool TFuncForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        layOutClient();
        if (created_) guard_.run([this] { FormResize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFuncForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window brought back from the task bar is shown by the desktop: no second FormShow.
    if (!event->spontaneous()) guard_.run([this] { FormShow(); });
}

void TFuncForm::closeEvent(QCloseEvent* event) {
    // The window stays until the trace has stopped and its command has ended; then it closes.
    if (drawCommandRunning()) {
        stopTraceThen([this] { close(); });
        event->ignore();
        return;
    }
    guard_.run([this] { FormClose(); });
    // The window closes whatever FormClose met: the user's exit is not taken hostage.
    event->accept();
}

// ---- Creation, showing, resizing, closing ----

void TFuncForm::FormCreate() {
    setCursor(Qt::WaitCursor);
    CountY->setEnabled(false);
    CountY->hide();
    // The drawing area as the window is laid out now, about its maximised size.
    session_->start(QSize(funcPanelB->width() - PanelR->width(), PanelR->height()),
                    UserSettings().arithmetic());
    formulaText_ = toolkit::toCodePage(QString::fromUtf8(texts::StartFormula));
    FuncList1->setText(toolkit::fromCodePage(formulaText_));
    LegacyArithmeticM->setChecked(options().arithmetic == formula::Arithmetic::Legacy);
    // The history is shown from the start. A file that cannot be read is reported once the
    // window is on the screen, after the colours' box if there is one (FormShow).
    startFindings_ = session_->loadHistory();
    setCursor(Qt::ArrowCursor);
    HolFuncMClick();
}

void TFuncForm::FormShow() {
    const QString settings = flags_.FilePrefix + QLatin1String(ColorSettingsName);
    // The grid is hidden now, so its change handler leaves the colours alone: the file
    // restores the grid's two marks only. Anything of that name is read, so that a link or
    // a folder there is reported rather than passed over. A file that cannot be read does
    // not cut the start short: its box waits until the window is on the screen.
    std::optional<QString> failure;
    if (!colorSettingsRefused_ && toolkit::pathKind(settings) != toolkit::PathKind::Missing) {
        try {
            readColorSettings(settings, *funcColorBtn);
        } catch (const toolkit::FileRefused& refused) {
            // Neither read nor written for the rest of the run: the grid keeps its marks.
            colorSettingsRefused_ = true;
            failure = refused.text();
        } catch (const toolkit::ToolkitError& error) {
            failure = error.text();
        }
    }
    layOutClient();  // ArText fills the drawing area
    // The boxes of the start, one after another.
    std::vector<plotting::Finding> findings = std::exchange(startFindings_, {});
    if (failure) findings.insert(findings.begin(), plotting::Finding{{}, *failure});
    if (!findings.empty()) {
        toolkit::showWhenOnScreen(
            *this, [this, findings] { guard_.run([&] { showFindings(findings); }); });
    }
}

void TFuncForm::FormClose() {
    if (colorSettingsRefused_) return;
    writeColorSettings(flags_.FilePrefix + QLatin1String(ColorSettingsName), *funcColorBtn);
}

// ---- Exit and the about panel ----

void TFuncForm::ExitMClick() {
    if (drawCommandRunning()) {
        stopTraceThen([this] { ExitMClick(); });
        return;
    }
    flags_.ExitRequested = true;
    close();
}

void TFuncForm::stopTraceThen(std::function<void()> command) {
    StopDrawBtnClick();
    afterTrace_ = std::move(command);
}

void TFuncForm::runCommandAfterTrace() {
    if (std::function<void()> command = std::exchange(afterTrace_, {})) guard_.run(command);
}

void TFuncForm::FuncCloseBtnClick() {
    ExitMClick();
}

void TFuncForm::HolFuncMClick() {
    PanelR->hide();
    funcPanelB->hide();
    funcPanelU->hide();
    OkBtn->move(10, 10);
    OkBtn->show();
    OkBtn->raise();
    layOutClient();
    OkBtn->setFocus();
}

void TFuncForm::OkBtnClick() {
    PanelR->show();
    funcPanelB->show();
    funcPanelU->show();
    OkBtn->hide();
    layOutClient();
    DrawBtn->setFocus();
}

}  // namespace window
