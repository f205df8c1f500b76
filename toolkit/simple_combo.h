#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace toolkit {

// A combo box of the "simple" kind: an edit line above a list that is always open. The
// text is what the user types; the items are a history to pick from. Picking an item puts
// it into the edit line.
class SimpleComboBox : public QWidget {
    Q_OBJECT

public:
    explicit SimpleComboBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QStringList items() const;
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    int count() const;
    QString item(int index) const;

    QLineEdit* lineEdit() const { return edit_; }
    QListWidget* listWidget() const { return list_; }

signals:
    // Enter was pressed in the edit line.
    void returnPressed();

private:
    QLineEdit* edit_;
    QListWidget* list_;
};

}  // namespace toolkit
