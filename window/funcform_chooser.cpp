// SPDX-License-Identifier: GPL-3.0-or-later

// The function chooser: eight radio buttons that each put a well-known function into the
// edit line of the formula list, ready for the draw command.
#include <QEvent>
#include <QRadioButton>
#include <functional>
#include <utility>

#include "toolkit/codepage.h"
#include "toolkit/simple_combo.h"
#include "window/funcform.h"

namespace window {

namespace {

// The formulas the buttons put in, in the formula notation. The captions of the absolute
// value, the exponential and the arctangent are written for the eye and are not formulas.
constexpr char SinFormula[] = "جـا(س)ـ";
constexpr char CosFormula[] = "جتا(س)ـ";
constexpr char TanFormula[] = "ظـا(س)ـ";
constexpr char LogFormula[] = "لـغ(س)ـ";
constexpr char AbsFormula[] = "|||(س)ـ";
constexpr char ExpFormula[] = "يــ(س)ـ";
constexpr char ArctanFormula[] = "ظلع(س)ـ";
constexpr char SqrtFormula[] = "جذر(س)ـ";

// Runs an action on every press of a mouse button on a widget, whichever the button, before
// the widget handles the press itself. A radio button takes only the left button, so its
// own signals never hear of the others.
class MouseDownWatcher : public QObject {
public:
    MouseDownWatcher(QWidget* widget, std::function<void()> action)
        : QObject(widget), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The second press of a double click is a press as well.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            action_();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void TFuncForm::connectFunctionButtons() {
    const std::pair<QRadioButton*, void (TFuncForm::*)()> handlers[] = {
        {SinBtn, &TFuncForm::SinBtnMouseDown},       {CosBtn, &TFuncForm::CosBtnMouseDown},
        {TanBtn, &TFuncForm::TanBtnMouseDown},       {LogBtn, &TFuncForm::LogBtnMouseDown},
        {AbsBtn, &TFuncForm::AbsBtnMouseDown},       {ExpBtn, &TFuncForm::ExpBtnMouseDown},
        {arctanbtn, &TFuncForm::arctanbtnMouseDown}, {sqrtbtn, &TFuncForm::sqrtbtnMouseDown},
    };
    for (const auto& [button, handler] : handlers) new MouseDownWatcher(button, guarded(handler));

    // The arctangent button's click: it becomes the checked one, by a left click or from the
    // keyboard (the arrow keys move the check within the group, the space bar checks the
    // button that has the focus).
    connect(arctanbtn, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) guarded (&TFuncForm::arctanbtnClick)();
    });
}

void TFuncForm::putFunction(const char* formula) {
    formulaText_ = toolkit::toCodePage(QString::fromUtf8(formula));
    FuncList1->setText(toolkit::fromCodePage(formulaText_));
}

void TFuncForm::SinBtnMouseDown() {
    putFunction(SinFormula);
}

void TFuncForm::CosBtnMouseDown() {
    putFunction(CosFormula);
}

void TFuncForm::TanBtnMouseDown() {
    putFunction(TanFormula);
}

void TFuncForm::LogBtnMouseDown() {
    putFunction(LogFormula);
}

void TFuncForm::AbsBtnMouseDown() {
    putFunction(AbsFormula);
}

void TFuncForm::ExpBtnMouseDown() {
    putFunction(ExpFormula);
}

void TFuncForm::arctanbtnMouseDown() {
    putFunction(ArctanFormula);
}

void TFuncForm::arctanbtnClick() {
    putFunction(ArctanFormula);
}

void TFuncForm::sqrtbtnMouseDown() {
    putFunction(SqrtFormula);
}

}  // namespace window
