#include "toolkit/simple_combo.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {
constexpr int kItemHeight = 16;
}

SimpleComboBox::SimpleComboBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);

    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);

    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& item) {
        if (list_->currentRow() >= 0) edit_->setText(item);
    });
    // A click on the item already chosen puts it back into an edit line typed over since.
    connect(list_, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { edit_->setText(item->text()); });
    connect(edit_, &QLineEdit::returnPressed, this, &SimpleComboBox::returnPressed);
}

QString SimpleComboBox::text() const {
    return edit_->text();
}

void SimpleComboBox::setText(const QString& text) {
    edit_->setText(text);
}

QStringList SimpleComboBox::items() const {
    QStringList result;
    for (int i = 0; i < list_->count(); ++i) result << list_->item(i)->text();
    return result;
}

void SimpleComboBox::setItems(const QStringList& items) {
    // Replacing the items must not touch the edit line, so the selection signal is held.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const QString& item : items) addItem(item);
}

void SimpleComboBox::addItem(const QString& item) {
    auto* entry = new QListWidgetItem(item, list_);
    entry->setSizeHint(QSize(0, kItemHeight));
}

int SimpleComboBox::count() const {
    return list_->count();
}

QString SimpleComboBox::item(int index) const {
    const QListWidgetItem* entry = list_->item(index);
    return entry ? entry->text() : QString();
}

}  // namespace toolkit
