// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plotting/axis_labels.h"
#include "plotting/frame.h"
#include "plotting/special_points.h"
#include "toolkit/codepage.h"
#include "toolkit/handler_guard.h"
#include "toolkit/picture_dialogs.h"
#include "toolkit/picture_file.h"
#include "window/box_reporter.h"

class QAction;
class QFontMetrics;
class QKeyEvent;
class QTimer;
class QWheelEvent;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace plotting {
class DrawingSession;
struct Curve;
struct Finding;
}  // namespace plotting

namespace scene {
class ScreenScene;
struct Scene;
struct SceneOptions;
}  // namespace scene

namespace sharing {
enum class ExportFormat;
struct ExportSize;
struct Lesson;
}  // namespace sharing

namespace toolkit {
class ColorGrid;
class Dialogs;
class PictureView;
class SimpleComboBox;
class SpinBox;
}  // namespace toolkit

namespace window {

struct PanelsShown;
class ValueTablePanel;

// The window's own flags.
struct WindowFlags {
    // True until the first draw command.
    bool FirstResize = true;
    // Set by the exit command just before the window closes.
    bool ExitRequested = false;
    // Put in front of the names of the program's own files; always empty, so they live in
    // the current folder.
    QString FilePrefix;
};

// The program's one window. Every command is one of its handlers, and every handler runs
// inside the handler guard, which shows an escaping error in the standard error box. The
// drawing (the frame, the tracing options, the surfaces, the curves, the history) is the
// drawing session's; the window turns its widgets' events into the session's commands and
// shows what the session reports. It keeps only its own flags and the formula text.
class TFuncForm : public QMainWindow {
    Q_OBJECT

public:
    // The window answers its boxes and dialogs through `dialogs`, or through Qt's own when
    // none is given. FormCreate has run when the constructor returns.
    explicit TFuncForm(toolkit::Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TFuncForm() override;

    const plotting::GraphFrame& frame() const;
    const plotting::TraceOptions& options() const;
    const plotting::DrawingSession& session() const { return *session_; }
    const WindowFlags& flags() const { return flags_; }
    // The draw command's working copy of the formula, in code page 1256.
    const std::string& FormulaText() const { return formulaText_; }
    formula::ErrorReporter& reporter() { return reporter_; }

    // Creation, showing, resizing and closing of the window.
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();

    // The exit command, the return button, and the about panel.
    void ExitMClick();
    void FuncCloseBtnClick();
    void HolFuncMClick();
    void OkBtnClick();

    // The commands of the drawing, the mouse, the colours, the files, the function chooser
    // and the help panel, each wired to its control. The file commands open, save and print
    // the picture (funcform_files.cpp).
    void DrawBtnClick();
    // Delete on an item of the history list: the item goes from the list and from func.yyy.
    void removeHistoryItem(int row);
    void DrawBtnMouseDown();
    void StopDrawBtnClick();
    void StopDrawBtnMouseDown();
    void IsClearBtnClick();
    void CheckBox1Click();
    void NatherBtnClick();
    void NormCheckClick();
    void CountxChange();
    void CountYChange();
    void DelayTimerChange();
    void imgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void imgMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos);
    void imgMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void ColorMClick();
    // The menu item "الحساب القديم": ticked, formulas are worked out with the first version's
    // arithmetic from the next draw on; the choice is kept for the next run.
    void LegacyArithmeticMClick();
    // The menu item "إعادة المحاور" (Ctrl+0, or Home on the drawing area): the origin back in
    // the middle of the drawing area and both units back to 40, as the window starts. Only
    // the frame moves, as when it is dragged.
    void ResetAxesMClick();
    void funcColorBtnChange();
    void OpenMClick();
    void SaveMClick();
    void PrintMClick();
    void HelpMClick();

    // The function chooser: a press of any mouse button on a function button puts its
    // formula into FormulaText and the edit line of the formula list, leaving the history
    // as it is; selecting the arctangent button from the keyboard does the same
    // (funcform_chooser.cpp). The help command shows and hides the help panel
    // (funcform_help.cpp).
    void SinBtnMouseDown();
    void CosBtnMouseDown();
    void TanBtnMouseDown();
    void LogBtnMouseDown();
    void AbsBtnMouseDown();
    void ExpBtnMouseDown();
    void arctanbtnMouseDown();
    void arctanbtnClick();
    void sqrtbtnMouseDown();
    bool helpShown() const { return HelpShown; }

    // ---- Drawing, the frame's mouse and the colours (funcform_draw.cpp,
    // funcform_mouse.cpp, funcform_colors.cpp) ----
    // The coded formula of the last check.
    const std::string& CodedFormula() const;
    // Whether a draw command is running; its trace lets the window handle input between
    // columns, and nothing may start another trace or change the frame meanwhile.
    bool drawCommandRunning() const;

    // The live view (funcform_view.cpp). The curve the trace point follows: the one chosen
    // in the legend, else the last drawn. The column it stands at, when Left or Right moved
    // it rather than the mouse. Where the legend shows a curve (empty when it does not).
    std::optional<std::size_t> tracedCurve() const;
    // The picture the drawing area shows while the session shows its scene.
    const scene::ScreenScene& screenScene() const { return *screen_; }
    std::optional<int> traceColumn() const { return traceColumn_; }
    QRect legendRow(std::size_t index) const;

    // The window's side of the drawing session (funcform_drawing.h).
    class Host;

    // The menu of the window's docks (a right click on the menu bar) lists the table's
    // panel from the start, as if it had been made with the window.
    QMenu* createPopupMenu() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (funcform_build.cpp).
    void buildControls();
    void buildRightPanel();
    void buildLowerStrips();
    void buildMenu();
    void connectHandlers();
    // Keyboard shortcuts and tooltips (funcform_keys.cpp).
    void addShortcutsAndTooltips();

    // Places the panels and the controls of the strips for the present client size.
    void layOutClient();
    // The smallest client area at which no control of the strips or the panel is cut.
    QSize minimumClientSize() const;
    PanelsShown panelsShown() const;

    // A handler run inside the guard, ready to be connected to a signal.
    template <typename... Args>
    auto guarded(void (TFuncForm::*handler)(Args...)) {
        return [this, handler](Args... args) { guard_.run([&] { (this->*handler)(args...); }); };
    }

    std::unique_ptr<toolkit::Dialogs> ownDialogs_;
    toolkit::Dialogs& dialogs_;
    toolkit::HandlerGuard guard_;
    toolkit::CodePageBoundary boundary_;
    BoxReporter reporter_;

    WindowFlags flags_;
    std::string formulaText_;
    bool created_ = false;
    // The colour settings file was refused at start (not a regular file, or too large): it
    // is not read again, nor written when the window closes.
    bool colorSettingsRefused_ = false;

    // Controls, named as their objects are.
    QWidget* client_ = nullptr;
    toolkit::PictureView* funcimg1 = nullptr;
    QTextEdit* ArText = nullptr;
    toolkit::ColorGrid* funcColorBtn = nullptr;
    QLabel* colorst = nullptr;
    QPushButton* OkBtn = nullptr;

    QFrame* PanelR = nullptr;
    QLabel* ArabLabel1 = nullptr;
    toolkit::SimpleComboBox* FuncList1 = nullptr;
    QGroupBox* funcRadioGroup1 = nullptr;
    QRadioButton* SinBtn = nullptr;
    QRadioButton* CosBtn = nullptr;
    QRadioButton* TanBtn = nullptr;
    QRadioButton* LogBtn = nullptr;
    QRadioButton* AbsBtn = nullptr;
    QRadioButton* ExpBtn = nullptr;
    QRadioButton* arctanbtn = nullptr;
    QRadioButton* sqrtbtn = nullptr;

    QFrame* funcPanelB = nullptr;
    QPushButton* DrawBtn = nullptr;
    QPushButton* StopDrawBtn = nullptr;
    QPushButton* FuncCloseBtn = nullptr;

    QFrame* funcPanelU = nullptr;
    QCheckBox* IsClearBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* NatherBtn = nullptr;
    QCheckBox* NormCheck = nullptr;
    QLabel* xlabel = nullptr;
    toolkit::SpinBox* Countx = nullptr;
    QLabel* YLabel = nullptr;
    toolkit::SpinBox* CountY = nullptr;
    QLabel* Label1 = nullptr;
    toolkit::SpinBox* DelayTimer = nullptr;

    QLabel* Panel1 = nullptr;
    // The line in funcPanelB, left of its buttons, that says after a trace why the curve has
    // gaps; hidden while it has nothing to say.
    QLabel* TraceNoteLabel = nullptr;

    // The controls of the two upper strips with their places in a strip of the design width.
    std::vector<std::pair<QWidget*, QRect>> panelBItems_;
    std::vector<std::pair<QWidget*, QRect>> panelUItems_;

    QMenu* N3 = nullptr;
    QAction* OpenM = nullptr;
    QAction* SaveM = nullptr;
    QAction* SaveAsM = nullptr;
    QAction* PrintM = nullptr;
    QAction* N5 = nullptr;
    QAction* ExitM = nullptr;
    QMenu* N1 = nullptr;
    QAction* ColorM = nullptr;
    QAction* LegacyArithmeticM = nullptr;
    QAction* PrintActualSizeM = nullptr;
    QAction* PrintBlackOnWhiteM = nullptr;
    QAction* ResetAxesM = nullptr;
    QAction* AxisNumbersM = nullptr;
    QAction* GridLinesM = nullptr;
    QAction* ArabicDigitsM = nullptr;
    QAction* CoordinatesM = nullptr;
    QAction* HolFuncM = nullptr;
    QAction* HelpM = nullptr;

    // ---- Drawing, the frame's mouse and the colours ----
    // The session is made before the controls: the unit and speed boxes show its models.
    std::unique_ptr<Host> host_;
    std::unique_ptr<plotting::DrawingSession> session_;
    void setUpDrawing();
    // Shows a note under the drawing area, or hides the line for an empty one.
    void showTraceNote(const QString& note);
    // Makes the window image the size of funcimg1, keeping what it shows.
    void fitWindowSurface();
    // funcimg1 has a new size, or is shown: the window image follows. Until the window has
    // first come on the screen the area takes several sizes on the way there (the design
    // size, then the maximised one), and the image is fitted once, when the window is first
    // exposed, to the size it came up with (at once if a draw command has run meanwhile).
    void areaResized();
    void windowExposed();
    bool exposedOnce_ = false;
    bool fitWhenExposed_ = false;
    // Shows the findings of a command, one box after another.
    void showFindings(const std::vector<plotting::Finding>& findings);
    // What reading the history at the start found, shown with the start's other boxes.
    std::vector<plotting::Finding> startFindings_;
    // A command given while a trace runs that ends the window (the exit key, "رجوع", the
    // window's close button): the trace stops as the stop key stops it, and the command runs
    // once the draw command has returned, as if it had been given just after.
    void stopTraceThen(std::function<void()> command);
    void runCommandAfterTrace();
    std::function<void()> afterTrace_;

    // The picture commands (funcform_files.cpp). Their dialogs propose the name chosen
    // last; the printer keeps the choices of its dialog for the next print.
    toolkit::FileRequest openRequest_ = toolkit::openPictureRequest(QString());
    toolkit::FileRequest saveRequest_ = toolkit::savePictureRequest(QString());
    std::unique_ptr<QPrinter> printer_;
    // The colour table of the picture opened last (at the start, the title picture's): a
    // saved BMP keeps its depth while the picture's colours are all in it.
    toolkit::PicturePalette picturePalette_;

    // What the scene shows besides the curves (funcform_aids.cpp): the menu items of the
    // numbers, the grid, the digits; and the aids that follow the mouse over the drawing
    // area, on the screen only: the coordinates under it and the trace point.
    void buildAidItems(QMenu* menu);
    void aidsMouseAt(std::optional<QPoint> pixel);
    void paintAids(QPainter& painter);
    std::optional<QPoint> aidsMouse_;
    // The scene's options as the menu items set them.
    scene::SceneOptions sceneOptions() const;
    // The menu changed one of them: the scene shows it.
    void sceneOptionsChanged();
    // Which images the drawing area shows, just before it paints: the title picture, the
    // first version's surfaces, or the scene.
    void chooseShownImages();
    // The scene, kept as an image for the screen.
    std::unique_ptr<scene::ScreenScene> screen_;
    // While the view moves, thick lines are stroked plainly; once it has rested this long
    // they are painted smoothly again.
    QTimer* settleTimer_ = nullptr;

    // The live view (funcform_view.cpp): zooming with the wheel and the keys, the curves
    // following the axes, the line width, the legend of the curves and the trace point.
    void buildViewItems(QMenu* menu);
    void buildCurveItems(QMenu* menu);
    void wheelOnArea(QWheelEvent* event);
    bool keyOnArea(QKeyEvent* event);
    // Zooms around a pixel of the area; zooming one axis alone unticks "نظامية س=ع" first.
    void zoomAt(QPoint at, double factorX, double factorY);
    void zoomAtCentre(double factor);
    // A press on the legend: selects the curve (a right click opens its menu). False when
    // the press was elsewhere.
    bool legendPressed(Qt::MouseButton button, QPoint pos);
    void showCurveMenu(std::size_t index, QPoint pos);
    // The curve the trace point follows, chosen in the legend or in the table's panel.
    void chooseCurve(std::size_t index);
    void paintTracePoint(QPainter& painter, const QFontMetrics& metrics, plotting::Digits digits);
    void paintSpecialPointLabel(QPainter& painter, const QFontMetrics& metrics,
                                plotting::Digits digits);
    QAction* ZoomInM = nullptr;
    QAction* ZoomOutM = nullptr;
    QMenu* LineWidthMenu = nullptr;
    QAction* LegendM = nullptr;
    QAction* TracePointM = nullptr;
    // The column of the trace point: the mouse's, or where Left and Right moved it.
    std::optional<int> traceColumn_;
    // The wheel's turn not yet made into a zoom step (fine-grained wheels and touch pads).
    int wheelRest_ = 0;

    // The learning tools (funcform_table.cpp): the panel "جدول القيم" and the special
    // points of the curve the trace point follows, marked over the area.
    void buildTableItems(QMenu* menu);
    void buildTablePanel();
    void syncTablePanel();
    void saveTable();
    QString viewKey(plotting::Digits digits) const;
    plotting::Digits shownDigits() const;
    QAction* TableM = nullptr;
    QAction* SpecialPointsM = nullptr;
    ValueTablePanel* tablePanel_ = nullptr;
    bool tablePanelPlaced_ = false;  // placed beside the window when first shown
    QString tableKey_;               // what the panel shows, as viewKey() said it

    // The function chooser and the help panel.
    void connectFunctionButtons();
    void putFunction(const char* formula);
    void buildHelpPanel();
    // Whether the help panel is shown.
    bool HelpShown = false;

    // Sharing the graph (funcform_sharing.cpp): the clipboard, the export, lesson files.
    void buildSharingItems();
    void copyPicture();
    void exportGraph();
    std::optional<sharing::ExportSize> chooseExportSize(sharing::ExportFormat format);
    void saveLesson();
    // Opens a lesson file; with no path, the user chooses one.
    void openLesson(const QString& path);
    void applyLesson(const sharing::Lesson& lesson, std::vector<plotting::Curve> curves);
    // The scene as a picture of it is shared: the clipboard, a saved picture, an export and
    // the printer get it.
    scene::Scene pictureScene() const;
    // The drawing area's picture at its size, without the aids that follow the mouse: the
    // scene, or the first version's picture with the scene's layers over it.
    QImage areaPictureImage() const;
    QMenu* recentLessonsMenu_ = nullptr;
    QString exportName_;
    // The size last chosen for a PDF and for a PNG export, proposed again next time: at
    // first 16 cm (an A4 page less its margins) and 1920 pixels (a wide slide), with the
    // area's own size chosen.
    struct ChosenExportSize {
        double width;
        bool widthChosen = false;
    };
    ChosenExportSize pdfSize_{16.0};
    ChosenExportSize pngSize_{1920.0};

public:
    // The command line's lesson to open and formulas to draw, once the window is shown.
    void startWith(const QString& lesson, const QStringList& formulas);
};

}  // namespace window
