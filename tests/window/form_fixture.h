#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "toolkit/application.h"
#include "toolkit/scripted_dialogs.h"
#include "window/funcform.h"

// A main window living in a fresh current folder (where it reads and writes its settings
// file), answering its boxes from a script.
class FormFixture {
public:
    FormFixture() : previous_(QDir::currentPath()) {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
    }
    ~FormFixture() {
        form.reset();
        QDir::setCurrent(previous_);
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    window::TFuncForm& create() {
        form = std::make_unique<window::TFuncForm>(&dialogs);
        return *form;
    }
    window::TFuncForm& createAndShow() {
        create().show();
        if (!QTest::qWaitForWindowExposed(form.get())) qWarning("the window was not exposed");
        return *form;
    }

    template <typename T>
    T* find(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }

    toolkit::ScriptedDialogs dialogs;
    std::unique_ptr<window::TFuncForm> form;

private:
    QString previous_;
    QTemporaryDir folder_;
};

inline void setUpApplicationForTests() {
    toolkit::setUpArabicApplication(*qApp);
}
