// SPDX-License-Identifier: GPL-3.0-or-later

// Building the main window: its controls, their places, captions and first states, and the
// menu. Places are left, top, width, height in pixels within the control's parent.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "plotting/drawing_session.h"
#include "toolkit/color_grid.h"
#include "toolkit/picture_view.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"
#include "window/form_layout.h"
#include "window/funcform.h"
#include "window/texts.h"
#include "window/user_settings.h"

namespace window {

namespace {

// A radio button that takes a click anywhere in its box, as the function buttons are laid out
// 113 pixels wide for captions of a few letters: a pupil clicking beside a short caption still
// picks the function.
class WholeBoxRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFrame* makePanel(QWidget* parent, const char* name) {
    auto* panel = named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = named(new QLabel(u8(caption), parent), name);
    label->adjustSize();
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = named(new QCheckBox(u8(caption), parent), name);
    box->setChecked(checked);
    return box;
}

// The red cross of the return button; Qt greys it itself for the disabled state.
QIcon redCross() {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(4, 4, 14, 14);
    painter.drawLine(14, 4, 4, 14);
    return QIcon(pixmap);
}

// The green tick of the OK button, on screen from the start with the about panel. Painted
// here because the style's own icon is a file whose format Qt finds by loading every image
// plugin it has, which the first paint would wait for.
QIcon greenTick() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{2.5, 8.5}, {6.0, 12.5}, {13.5, 3.5}};
    painter.drawPolyline(tick, 3);
    return QIcon(pixmap);
}

QAction* makeAction(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(u8(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

void TFuncForm::buildControls() {
    client_ = named(new QWidget(this), "ClientArea");
    setCentralWidget(client_);

    // The drawing area: the picture, and the help text in the same place.
    funcimg1 = named(new toolkit::PictureView(client_), "funcimg1");

    ArText = named(new QTextEdit(client_), "ArText");
    buildHelpPanel();
    ArText->hide();

    buildRightPanel();
    buildLowerStrips();

    // Over the top left of the drawing area: the colour grid, its hint and the OK button.
    funcColorBtn = named(new toolkit::ColorGrid(client_), "funcColorBtn");
    funcColorBtn->setGeometry(26, 136, 272, 116);
    funcColorBtn->hide();

    colorst = named(new QLabel(client_), "colorst");
    colorst->setText(
        u8("استخدم مفتاح الفأرة الأيسر لتغيير لون خط الرسم والأيمن لتغيير لون الخلفية . وفي "
           "النهاية أنقر (رسم) لتثبيت الألوان         لاحظ المستطيل أعلى يسار الشاشة."));
    colorst->setGeometry(26, 253, 272, 52);
    colorst->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    colorst->setWordWrap(true);
    colorst->setAutoFillBackground(true);
    colorst->hide();

    OkBtn = named(new QPushButton(u8("حسناً"), client_), "OkBtn");
    OkBtn->setIcon(greenTick());
    // The style lays a caption beside an icon out from the button's edge, not from its
    // middle, in a right-to-left window: the button is as wide as both need, so that the
    // caption keeps the style's margin.
    OkBtn->setGeometry(32, 104, OkBtn->sizeHint().width(), std::max(25, OkBtn->sizeHint().height()));
    OkBtn->hide();

    Panel1 = named(new QLabel(u8(texts::CreditNotice), client_), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
}

void TFuncForm::buildRightPanel() {
    PanelR = makePanel(client_, "PanelR");

    ArabLabel1 = makeLabel(PanelR, "ArabLabel1", "أكتب دالة  أو اخترها من أسفل");
    ArabLabel1->setGeometry(
        widenLeftTo(QRect(19, 8, 142, 16), ArabLabel1->sizeHint().width(), PanelR->frameWidth()));
    ArabLabel1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);

    FuncList1 = named(new toolkit::SimpleComboBox(PanelR), "FuncList1");
    FuncList1->setGeometry(6, 30, 161, 131);

    funcRadioGroup1 =
        named(new QGroupBox(u8("               دوال شهيرة  "), PanelR), "funcRadioGroup1");
    funcRadioGroup1->setGeometry(16, 162, 150, 267);

    // The function buttons lie over the group frame, one every 20 pixels.
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
    } buttons[] = {
        {&SinBtn, "SinBtn", "جـا(س)ـ"},       {&CosBtn, "CosBtn", "جتا(س)ـ"},
        {&TanBtn, "TanBtn", "ظـا(س)ـ"},       {&LogBtn, "LogBtn", "لـغ(س)ـ"},
        {&AbsBtn, "AbsBtn", "|س|"},           {&ExpBtn, "ExpBtn", "سe  ـ(قوة س)ـ"},
        {&arctanbtn, "arctanbtn", "ظاع(س)ـ"}, {&sqrtbtn, "sqrtbtn", "جذر(س)ـ"},
    };
    int top = 180;
    for (const auto& b : buttons) {
        *b.button = named(new WholeBoxRadioButton(u8(b.caption), PanelR), b.name);
        (*b.button)->setGeometry(40, top, 113, 17);
        (*b.button)->raise();
        top += 20;
    }
    SinBtn->setChecked(true);
}

void TFuncForm::buildLowerStrips() {
    funcPanelB = makePanel(client_, "funcPanelB");

    DrawBtn = named(new QPushButton(u8("&رسم"), funcPanelB), "DrawBtn");
    DrawBtn->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    StopDrawBtn = named(new QPushButton(u8("وقف الرسم"), funcPanelB), "StopDrawBtn");
    StopDrawBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    StopDrawBtn->hide();
    FuncCloseBtn = named(new QPushButton(u8("رجوع"), funcPanelB), "FuncCloseBtn");
    FuncCloseBtn->setIcon(redCross());
    FuncCloseBtn->setIconSize(QSize(18, 18));
    panelBItems_ = {
        {DrawBtn, QRect(340, 5, 80, 25)},
        {StopDrawBtn, QRect(220, 5, 89, 25)},
        {FuncCloseBtn, QRect(20, 5, 80, 25)},
    };
    // In the free part of the strip, on the buttons' row: it never covers the curve and
    // leaves the drawing area its size (layOutClient places it).
    TraceNoteLabel = named(new QLabel(funcPanelB), "TraceNoteLabel");
    TraceNoteLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    TraceNoteLabel->hide();

    funcPanelU = makePanel(client_, "funcPanelU");
    IsClearBtn = makeCheckBox(funcPanelU, "IsClearBtn", "مسح", true);
    CheckBox1 = makeCheckBox(funcPanelU, "CheckBox1", "صحيح", false);
    NatherBtn = makeCheckBox(funcPanelU, "NatherBtn", "نظير", false);
    NormCheck = makeCheckBox(funcPanelU, "NormCheck", "نظامية س=ع", true);
    xlabel = makeLabel(funcPanelU, "xlabel", "س");
    Countx = named(new toolkit::SpinBox(session_->unitXBox(), funcPanelU), "Countx");
    YLabel = makeLabel(funcPanelU, "YLabel", "ع");
    CountY = named(new toolkit::SpinBox(session_->unitYBox(), funcPanelU), "CountY");
    Label1 = makeLabel(funcPanelU, "Label1", "السرعة");
    DelayTimer = named(new toolkit::SpinBox(session_->speedBox(), funcPanelU), "DelayTimer");
    panelUItems_ = {
        {IsClearBtn, QRect(540, 7, 45, 17)},
        {CheckBox1, QRect(475, 7, 50, 17)},
        {NatherBtn, QRect(420, 7, 41, 17)},
        {NormCheck, QRect(299, 7, 97, 17)},
        {xlabel, QRect(QPoint(275, 6), xlabel->size())},
        {Countx, QRect(220, 2, 50, 26)},
        {YLabel, QRect(QPoint(195, 6), YLabel->size())},
        {CountY, QRect(140, 2, 50, 26)},
        {Label1, QRect(QPoint(75, 7), Label1->size())},
        {DelayTimer, QRect(20, 2, 50, 26)},
    };
}

void TFuncForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("FuncMenu1"));

    N3 = named(bar->addMenu(u8("&ملف")), "N3");
    N3->menuAction()->setObjectName(QStringLiteral("N3"));
    OpenM = makeAction(N3, "OpenM", "&فتح");
    SaveM = makeAction(N3, "SaveM", "&حفظ");
    SaveAsM = makeAction(N3, "SaveAsM", "&حفظ باسم");
    PrintM = makeAction(N3, "PrintM", "&طباعة");
    N5 = N3->addSeparator();
    N5->setObjectName(QStringLiteral("N5"));
    ExitM = makeAction(N3, "ExitM", "&خروج");

    N1 = named(bar->addMenu(u8("خيارات")), "N1");
    N1->menuAction()->setObjectName(QStringLiteral("N1"));
    ColorM = makeAction(N1, "ColorM", "ألوان");
    LegacyArithmeticM = makeAction(N1, "LegacyArithmeticM", "الحساب القديم (كما في النسخة الأولى)");
    LegacyArithmeticM->setCheckable(true);
    PrintActualSizeM = makeAction(N1, "PrintActualSizeM", "بالحجم الفعلي");
    PrintActualSizeM->setCheckable(true);
    PrintActualSizeM->setChecked(UserSettings().printActualSize());
    PrintBlackOnWhiteM = makeAction(N1, "PrintBlackOnWhiteM", "الطباعة بالأسود على الأبيض");
    PrintBlackOnWhiteM->setCheckable(true);
    PrintBlackOnWhiteM->setChecked(UserSettings().printBlackOnWhite());
    ResetAxesM = makeAction(N1, "ResetAxesM", "إعادة المحاور");
    buildViewItems(N1);
    N1->addSeparator();
    buildAidItems(N1);
    buildCurveItems(N1);
    buildTableItems(N1);
    N1->addSeparator();
    HolFuncM = makeAction(N1, "HolFuncM", "&حول البرنامج");

    // A command on the menu bar itself.
    HelpM = bar->addAction(u8("إظهار المساعدة"));
    HelpM->setObjectName(QStringLiteral("HelpM"));
    buildSharingItems();
}

void TFuncForm::connectHandlers() {
    connect(OkBtn, &QPushButton::clicked, this, guarded(&TFuncForm::OkBtnClick));
    connect(FuncCloseBtn, &QPushButton::clicked, this, guarded(&TFuncForm::FuncCloseBtnClick));
    connect(DrawBtn, &QPushButton::clicked, this, guarded(&TFuncForm::DrawBtnClick));
    connect(DrawBtn, &QPushButton::pressed, this, guarded(&TFuncForm::DrawBtnMouseDown));
    connect(StopDrawBtn, &QPushButton::clicked, this, guarded(&TFuncForm::StopDrawBtnClick));
    connect(StopDrawBtn, &QPushButton::pressed, this, guarded(&TFuncForm::StopDrawBtnMouseDown));

    connect(IsClearBtn, &QCheckBox::clicked, this, guarded(&TFuncForm::IsClearBtnClick));
    connect(CheckBox1, &QCheckBox::clicked, this, guarded(&TFuncForm::CheckBox1Click));
    connect(NatherBtn, &QCheckBox::clicked, this, guarded(&TFuncForm::NatherBtnClick));
    connect(NormCheck, &QCheckBox::clicked, this, guarded(&TFuncForm::NormCheckClick));
    // The boxes' change handlers run before the value's setter returns.
    Countx->model().onChange = guarded(&TFuncForm::CountxChange);
    CountY->model().onChange = guarded(&TFuncForm::CountYChange);
    DelayTimer->model().onChange = guarded(&TFuncForm::DelayTimerChange);

    connect(funcimg1, &toolkit::PictureView::mousePressed, this, guarded(&TFuncForm::imgMouseDown));
    connect(funcimg1, &toolkit::PictureView::mouseMoved, this, guarded(&TFuncForm::imgMouseMove));
    connect(funcimg1, &toolkit::PictureView::mouseReleased, this, guarded(&TFuncForm::imgMouseUp));
    connect(funcColorBtn, &toolkit::ColorGrid::changed, this,
            guarded(&TFuncForm::funcColorBtnChange));

    connect(OpenM, &QAction::triggered, this, guarded(&TFuncForm::OpenMClick));
    connect(SaveM, &QAction::triggered, this, guarded(&TFuncForm::SaveMClick));
    // "Save as" is the save command, which asks for a name every time.
    connect(SaveAsM, &QAction::triggered, this, guarded(&TFuncForm::SaveMClick));
    connect(PrintM, &QAction::triggered, this, guarded(&TFuncForm::PrintMClick));
    connect(ExitM, &QAction::triggered, this, guarded(&TFuncForm::ExitMClick));
    connect(ColorM, &QAction::triggered, this, guarded(&TFuncForm::ColorMClick));
    // triggered, not toggled: FormCreate ticks the item from the settings without writing them.
    connect(LegacyArithmeticM, &QAction::triggered, this,
            guarded(&TFuncForm::LegacyArithmeticMClick));
    connect(PrintActualSizeM, &QAction::triggered, this,
            [](bool checked) { UserSettings().setPrintActualSize(checked); });
    connect(PrintBlackOnWhiteM, &QAction::triggered, this,
            [](bool checked) { UserSettings().setPrintBlackOnWhite(checked); });
    connect(ResetAxesM, &QAction::triggered, this, guarded(&TFuncForm::ResetAxesMClick));
    connect(HolFuncM, &QAction::triggered, this, guarded(&TFuncForm::HolFuncMClick));
    connect(HelpM, &QAction::triggered, this, guarded(&TFuncForm::HelpMClick));
    connectFunctionButtons();
}

}  // namespace window
