// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>
#include <span>
#include <string>

class QLineEdit;
class QListView;

namespace toolkit {

// A combo box of the "simple" kind for formulas: an edit line above a list that is always
// open. The text is what the user types; the items are a history to pick from. Picking an
// item puts it into the edit line.
//
// Both show formulas right to left, token by token (toolkit/formula_display.h): the edit
// line while the user types too. text(), items() and item() give the formulas without the
// marks that display needs. The items are kept in code page 1256, as the history file holds
// them (toolkit/codepage.h); items() and item() give them converted, and setItems() and
// addItem() take them converted.
//
// From the keyboard: Tab reaches the list; Up and Down in the edit line walk through the
// history as in a shell (Up from a fresh line takes the last item); Enter or a double click
// on an item puts it into the edit line and reports returnPressed; Delete on an item asks for
// its removal (removeRequested), which the owner carries out with replaceItems.
//
// The list is a view over a model that keeps the items' bytes one after another, not a widget
// item per line; an item is converted for display only when its row is shown. A history of a
// million formulas is shown nearly as quickly as one of ten, and changed in the rows that
// change.
class SimpleComboBox : public QWidget {
    Q_OBJECT

public:
    explicit SimpleComboBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QStringList items() const;
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    // The `removed` items from row `at` on give way to `inserted` (code page 1256); the others
    // stay as they are. Like every change of the items, it leaves the edit line alone, and the
    // item chosen stays chosen where it is still there.
    void replaceItems(int at, int removed, std::span<const std::string> inserted);
    int count() const;
    QString item(int index) const;

    QLineEdit* lineEdit() const { return edit_; }
    QListView* listView() const { return list_; }

signals:
    // Enter was pressed in the edit line, or an item was chosen with Enter or a double click.
    void returnPressed();
    // Delete was pressed on the item of this row.
    void removeRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the edit line's text in display form again after the user changed it, keeping
    // the cursor after the same characters.
    void reshowEdited();
    // Keeps the cursor off the positions just before a mark, where it would show in the same
    // place as after it: it moves on over the marks in the direction it was going.
    void cursorMoved(int from, int to);
    void walkHistory(int step);

    // Puts the item of this row into the edit line.
    void showItem(int row);

    class ItemModel;
    QLineEdit* edit_;
    QListView* list_;
    ItemModel* model_;
    bool reshowing_ = false;
    // The items are being changed: the view's moves of the current row are not the user's.
    bool changingItems_ = false;
};

}  // namespace toolkit
