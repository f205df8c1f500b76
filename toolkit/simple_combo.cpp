// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/simple_combo.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <vector>

#include "toolkit/codepage.h"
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

// Room for `needed` elements in all. A long list grows by an item at a time: when it must
// grow, room for an eighth more, not for as many again.
template <typename Container>
void makeRoom(Container& container, std::size_t needed) {
    if (container.capacity() < needed) container.reserve(needed + needed / 8);
}

}  // namespace

// The items' bytes one after another, and where each one ends: no allocation per item. An
// item is converted for display when the view asks for it, which it does for the rows it shows.
class SimpleComboBox::ItemModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(ends_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole) return displayFormula(fromCodePage(item(index.row())));
        if (role == Qt::SizeHintRole) return QSize(0, kItemHeight);
        return {};
    }

    std::string_view item(int row) const {
        return std::string_view(bytes_).substr(start(row), ends_[size_t(row)] - start(row));
    }

    // The first row holding `item`, or -1.
    int find(std::string_view item) const {
        for (int row = 0; row < rowCount(); ++row) {
            if (this->item(row) == item) return row;
        }
        return -1;
    }

    void replace(int at, int removed, std::span<const std::string> inserted) {
        if (removed > 0) {
            beginRemoveRows(QModelIndex(), at, at + removed - 1);
            const std::size_t from = start(at);
            const std::size_t size = start(at + removed) - from;
            bytes_.erase(from, size);
            const auto first = ends_.begin() + at;
            for (auto end = ends_.erase(first, first + removed); end != ends_.end(); ++end) {
                *end -= size;
            }
            endRemoveRows();
        }
        if (!inserted.empty()) {
            beginInsertRows(QModelIndex(), at, at + static_cast<int>(inserted.size()) - 1);
            std::size_t size = 0;
            for (const std::string& item : inserted) size += item.size();
            makeRoom(bytes_, bytes_.size() + size);
            makeRoom(ends_, ends_.size() + inserted.size());
            // A gap for the new bytes and ends, then the items copied into it.
            std::size_t end = start(at);
            for (auto later = ends_.begin() + at; later != ends_.end(); ++later) *later += size;
            bytes_.insert(end, size, '\0');
            auto newEnd = ends_.insert(ends_.begin() + at, inserted.size(), 0);
            for (const std::string& item : inserted) {
                std::copy(item.begin(), item.end(),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(end));
                end += item.size();
                *newEnd++ = end;
            }
            endInsertRows();
        }
    }

private:
    std::size_t start(int row) const { return row == 0 ? 0 : ends_[size_t(row) - 1]; }

    std::string bytes_;
    std::vector<std::size_t> ends_;
};

SimpleComboBox::SimpleComboBox(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      list_(new QListView(this)),
      model_(new ItemModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);

    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    list_->installEventFilter(this);

    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!changingItems_ && current.isValid()) showItem(current.row());
            });
    // A click on the item already chosen puts it back into an edit line typed over since.
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { showItem(index.row()); });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
        showItem(index.row());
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
    result.reserve(count());
    for (int i = 0; i < count(); ++i) result << item(i);
    return result;
}

void SimpleComboBox::setItems(const QStringList& items) {
    std::vector<std::string> inCodePage;
    inCodePage.reserve(static_cast<size_t>(items.size()));
    for (const QString& item : items) inCodePage.push_back(toCodePage(item));
    replaceItems(0, count(), inCodePage);
}

void SimpleComboBox::addItem(const QString& item) {
    const std::string inCodePage = toCodePage(item);
    replaceItems(count(), 0, std::span(&inCodePage, 1));
}

void SimpleComboBox::replaceItems(int at, int removed, std::span<const std::string> inserted) {
    at = std::clamp(at, 0, count());
    removed = std::clamp(removed, 0, count() - at);
    // The view moves the current row off the rows removed; the edit line stays as it is, and
    // the item chosen is chosen again where it is now, if it is still there, so that the keys
    // go on from it.
    const QModelIndex current = list_->currentIndex();
    const bool chosenGoes =
        current.isValid() && current.row() >= at && current.row() < at + removed;
    const std::string chosen =
        chosenGoes ? std::string(model_->item(current.row())) : std::string();
    changingItems_ = true;
    model_->replace(at, removed, inserted);
    if (chosenGoes) {
        const int row = model_->find(chosen);
        if (row >= 0) {
            list_->setCurrentIndex(model_->index(row));
        } else {
            list_->selectionModel()->clear();
        }
    }
    changingItems_ = false;
}

int SimpleComboBox::count() const {
    return model_->rowCount();
}

QString SimpleComboBox::item(int index) const {
    return index >= 0 && index < count() ? fromCodePage(model_->item(index)) : QString();
}

void SimpleComboBox::showItem(int row) {
    edit_->setText(displayFormula(item(row)));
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
    if (count() == 0) return;
    int row = list_->currentIndex().row();
    if (row < 0) {
        if (step > 0) return;  // nothing newer than a fresh line
        row = count() - 1;
    } else {
        row = std::clamp(row + step, 0, count() - 1);
    }
    list_->setCurrentIndex(model_->index(row));
    showItem(row);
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
    } else if (watched == list_ && key->key() == Qt::Key_Delete &&
               list_->currentIndex().isValid()) {
        emit removeRequested(list_->currentIndex().row());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace toolkit
