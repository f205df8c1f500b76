// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/simple_combo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/formula_display.h"

namespace toolkit {

namespace {

constexpr int kItemHeight = 16;

// The cursor position in `shown` after the first `characters` characters that are not
// marks, and after the marks that follow them.
int shownPosition(const QString& shown, int characters) {
    int position = 0;
    for (int seen = 0; position < shown.size() && seen < characters; ++position) {
        if (shown[position] != kRightToLeftMark) ++seen;
    }
    while (position < shown.size() && shown[position] == kRightToLeftMark) ++position;
    return position;
}

// How many characters that are not marks come before `position`.
int charactersBefore(const QString& shown, int position) {
    return int(std::count_if(shown.begin(), shown.begin() + std::min<qsizetype>(position, shown.size()),
                             [](QChar c) { return c != kRightToLeftMark; }));
}

}  // namespace

SimpleComboBox::SimpleComboBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);

    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    list_->installEventFilter(this);

    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& item) {
        if (list_->currentRow() >= 0) edit_->setText(item);
    });
    // A click on the item already chosen puts it back into an edit line typed over since.
    connect(list_, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { edit_->setText(item->text()); });
    connect(list_, &QListWidget::itemActivated, this, [this](const QListWidgetItem* item) {
        edit_->setText(item->text());
        emit returnPressed();
    });
    connect(edit_, &QLineEdit::returnPressed, this, &SimpleComboBox::returnPressed);
    connect(edit_, &QLineEdit::textEdited, this, [this] { reshowEdited(); });
    connect(edit_, &QLineEdit::cursorPositionChanged, this,
            [this](int from, int to) { cursorMoved(from, to); });
}

QString SimpleComboBox::text() const {
    return logicalFormula(edit_->text());
}

void SimpleComboBox::setText(const QString& text) {
    edit_->setText(displayFormula(text));
}

QStringList SimpleComboBox::items() const {
    QStringList result;
    for (int i = 0; i < list_->count(); ++i) result << item(i);
    return result;
}

void SimpleComboBox::setItems(const QStringList& items) {
    // Replacing the items must not touch the edit line, so the selection signal is held. The
    // item chosen stays chosen where it is still there, so that the keys go on from it.
    const QSignalBlocker blocker(list_);
    const QString chosen = list_->currentRow() >= 0 ? list_->currentItem()->text() : QString();
    list_->clear();
    for (const QString& item : items) addItem(item);
    if (chosen.isEmpty()) return;
    const QList<QListWidgetItem*> same = list_->findItems(chosen, Qt::MatchExactly);
    if (!same.isEmpty()) list_->setCurrentItem(same.front());
}

void SimpleComboBox::addItem(const QString& item) {
    auto* entry = new QListWidgetItem(displayFormula(item), list_);
    entry->setSizeHint(QSize(0, kItemHeight));
}

int SimpleComboBox::count() const {
    return list_->count();
}

QString SimpleComboBox::item(int index) const {
    const QListWidgetItem* entry = list_->item(index);
    return entry ? logicalFormula(entry->text()) : QString();
}

void SimpleComboBox::reshowEdited() {
    const QString shown = edit_->text();
    const QString reshown = displayFormula(shown);
    if (reshown == shown) return;
    const int characters = charactersBefore(shown, edit_->cursorPosition());
    reshowing_ = true;
    edit_->setText(reshown);
    edit_->setCursorPosition(shownPosition(reshown, characters));
    reshowing_ = false;
}

void SimpleComboBox::cursorMoved(int from, int to) {
    if (reshowing_) return;
    const QString shown = edit_->text();
    if (to >= shown.size() || shown[to] != kRightToLeftMark) return;
    int target = to;
    if (to > from || to == 0) {
        while (target < shown.size() && shown[target] == kRightToLeftMark) ++target;
    } else {
        // Back over the marks and over the character they follow.
        while (target > 0 && shown[target] == kRightToLeftMark) --target;
    }
    const bool selecting = edit_->hasSelectedText();
    if (selecting) {
        if (target > to) {
            edit_->cursorForward(true, target - to);
        } else {
            edit_->cursorBackward(true, to - target);
        }
    } else {
        edit_->setCursorPosition(target);
    }
}

void SimpleComboBox::walkHistory(int step) {
    if (list_->count() == 0) return;
    int row = list_->currentRow();
    if (row < 0) {
        if (step > 0) return;  // nothing newer than a fresh line
        row = list_->count() - 1;
    } else {
        row = std::clamp(row + step, 0, list_->count() - 1);
    }
    list_->setCurrentRow(row);
    edit_->setText(list_->item(row)->text());
    edit_->end(false);
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == edit_) {
        const QString shown = edit_->text();
        const int cursor = edit_->cursorPosition();
        switch (key->key()) {
            case Qt::Key_Up:
                walkHistory(-1);
                return true;
            case Qt::Key_Down:
                walkHistory(1);
                return true;
            case Qt::Key_Backspace:
                // The marks before the cursor go with the character before them.
                if (!edit_->hasSelectedText() && cursor > 0 && shown[cursor - 1] == kRightToLeftMark) {
                    int start = cursor;
                    while (start > 0 && shown[start - 1] == kRightToLeftMark) --start;
                    if (start > 0) --start;
                    edit_->setSelection(start, cursor - start);
                }
                break;
            default:
                break;
        }
    } else if (watched == list_ && key->key() == Qt::Key_Delete && list_->currentRow() >= 0) {
        emit removeRequested(list_->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace toolkit
