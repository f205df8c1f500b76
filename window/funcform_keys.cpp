// SPDX-License-Identifier: GPL-3.0-or-later

// The window's keyboard shortcuts and the tooltips of its controls.
//
// Shortcuts, beside the menu's Alt letters: Ctrl+O open, Ctrl+S save, Ctrl+P print, Ctrl+Q
// exit, F1 the help panel, Ctrl+0 (or Home on the drawing area) puts the axes back, Escape
// stops a running trace, Enter or Escape closes the about panel. Each one runs its command
// exactly as the mouse does: the menu commands through their menu items, the stop and the
// about panel through a click of their button; Ctrl+Q during a trace stops it, as Escape
// does, and exits once the draw command is over. Enter in the formula's edit line, or on an
// item of the history, draws (funcform_draw.cpp); Delete on an item removes it.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "toolkit/picture_view.h"

#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"
#include "window/funcform.h"

namespace window {

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// The tooltips, in the words of the help panel where it speaks of the control.
constexpr char FormulaTip[] =
    "أكتب الدالة باللغة العربية أو اخترها من الدوال الشهيرة، ثم اضغط Enter أو أنقر (رسم). "
    "يجب مراعاة استخدام الأقواس بعد أي دالة شهيرة، مثل جتا(س).";
constexpr char FamousTip[] = "دوال شهيرة: اختر دالة لتوضع في مربع الصيغة، ثم أنقر (رسم).";
constexpr char SinTip[] = "جـا(س) تعني جيب س.";
constexpr char CosTip[] = "جتا(س) تعني جيب تمام س.";
constexpr char TanTip[] = "ظـا(س) تعني ظل س.";
constexpr char LogTip[] = "لـغ(س) تعني اللوغاريتم الطبيعي لـ س.";
constexpr char AbsTip[] = "|||(س) تعني القيمة المطلقة لـ س.";
constexpr char ExpTip[] = "ي(س) أو يـ(س) تعني العدد النيبري (المساوي تقريباً 2.7) مرفوعاً للأس س.";
// The help panel writes ظاع(س) and ظا(س); the formula the button puts in is written ظلع(س).
constexpr char ArctanTip[] = "ظلع(س) تعني الدالة العكسية للدالة ظـا(س).";
constexpr char SqrtTip[] = "جذر(س) تعني الجذر التربيعي لـ س.";

constexpr char DrawTip[] = "رسم الدالة المكتوبة في مربع الصيغة (Enter في مربع الصيغة).";
constexpr char StopTip[] = "وقف رسم الدالة (Esc).";
constexpr char CloseTip[] = "الخروج من البرنامج (Ctrl+Q).";
constexpr char NoteTip[] =
    "حيث لا تكون الدالة معرّفة (قسمة على الصفر، لغ(س) عند س <= 0، جذر عدد سالب) "
    "يترك الخط فراغاً، وينبه هذا السطر إلى ذلك بعد الرسم.";

constexpr char ClearTip[] =
    "وضع إشارة عند(مسح) تؤدي إلى مسح الشاشة عند بداية رسم الدالة، "
    "وعدم وجود الإشارة يؤدي إلى رسم الدوال فوق بعض.";
constexpr char IntegerTip[] = "وضع إشارة عند(صحيح) تؤدي إلى رسم الجزء الصحيح من الدالة.";
constexpr char CounterpartTip[] = "وضع إشارة عند(نظير) تؤدي إلى رسم التابع ونظيره.";
constexpr char EqualUnitsTip[] =
    "وضع إشارة عند(نظامية) يؤدي إلى جعل طول وحدة س تساوي طول وحدة ع، "
    "وعند تغيير طول وحدة تتغير الوحدة الأخرى معها، "
    "وعدم وجود إشارة يؤدي إلى تغيير كل وحدة بشكل مستقل عن الأخرى.";
constexpr char UnitXTip[] =
    "طول وحدة س بالنقاط. ويمكن تغيير طول الوحدة بالفأرة من نهاية الوحدة على المحور الأفقي.";
constexpr char UnitYTip[] =
    "طول وحدة ع بالنقاط. ويمكن تغيير طول الوحدة بالفأرة من نهاية الوحدة على المحور الرأسي.";
constexpr char SpeedTip[] = "السرعة : تحدد سرعة رسم الدالة.";

}  // namespace

void TFuncForm::addShortcutsAndTooltips() {
    // While a trace runs the draw command disables the menus, and with them these keys.
    OpenM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    PrintM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ExitM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    HelpM->setShortcut(QKeySequence(Qt::Key_F1));
    ResetAxesM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // Home does the same while the drawing area has the focus (a click on it gives it).
    funcimg1->setFocusPolicy(Qt::ClickFocus);
    auto* homeKey = new QShortcut(QKeySequence(Qt::Key_Home), funcimg1);
    homeKey->setObjectName(QStringLiteral("ResetAxesKey"));
    homeKey->setContext(Qt::WidgetShortcut);
    connect(homeKey, &QShortcut::activated, ResetAxesM, &QAction::trigger);

    // The stop key belongs to the stop button, so it works only while the button is shown,
    // that is while a trace runs; a click does what a click of the mouse does.
    auto* stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), StopDrawBtn);
    stopKey->setObjectName(QStringLiteral("StopDrawKey"));
    stopKey->setContext(Qt::WindowShortcut);
    connect(stopKey, &QShortcut::activated, StopDrawBtn, &QPushButton::click);
    // The menus are held during a trace, and the exit key with them; the exit key of the stop
    // button takes its place meanwhile: the trace stops, and the window closes once the draw
    // command is over.
    auto* exitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), StopDrawBtn);
    exitKey->setObjectName(QStringLiteral("ExitDuringTraceKey"));
    exitKey->setContext(Qt::WindowShortcut);
    connect(exitKey, &QShortcut::activated, this, guarded(&TFuncForm::ExitMClick));

    // On the about panel Enter and Escape press حسناً. The keys belong to the button, so they
    // work only while it is shown.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                   QKeySequence(Qt::Key_Escape)}) {
        auto* okKey = new QShortcut(key, OkBtn);
        okKey->setObjectName(QStringLiteral("OkKey"));
        okKey->setContext(Qt::WindowShortcut);
        connect(okKey, &QShortcut::activated, OkBtn, &QPushButton::click);
    }

    const struct {
        QWidget* control;
        const char* tip;
    } tips[] = {
        {ArabLabel1, FormulaTip},   {FuncList1, FormulaTip},  {funcRadioGroup1, FamousTip},
        {SinBtn, SinTip},           {CosBtn, CosTip},         {TanBtn, TanTip},
        {LogBtn, LogTip},           {AbsBtn, AbsTip},         {ExpBtn, ExpTip},
        {arctanbtn, ArctanTip},     {sqrtbtn, SqrtTip},       {DrawBtn, DrawTip},
        {StopDrawBtn, StopTip},     {FuncCloseBtn, CloseTip}, {TraceNoteLabel, NoteTip},
        {IsClearBtn, ClearTip},     {CheckBox1, IntegerTip},  {NatherBtn, CounterpartTip},
        {NormCheck, EqualUnitsTip}, {xlabel, UnitXTip},       {Countx, UnitXTip},
        {YLabel, UnitYTip},         {CountY, UnitYTip},       {Label1, SpeedTip},
        {DelayTimer, SpeedTip},
    };
    for (const auto& [control, tip] : tips) control->setToolTip(u8(tip));
}

}  // namespace window
