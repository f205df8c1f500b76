// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "formula/standard.h"
#include "tests/support/scripted_dialogs.h"
#include "toolkit/application.h"
#include "toolkit/formula_display.h"
#include "window/funcform.h"
#include "window/user_settings.h"

// A main window living in a fresh current folder (where it reads and writes its settings
// file), answering its boxes from a script. The user's settings (window/user_settings.h) are
// kept in a folder of their own that the fixture deletes, never in the user's real ones;
// they start with the arithmetic asked for. The first version's arithmetic is the default, as
// most window tests compare with its pictures and boxes; a test of the standard arithmetic
// asks for it.
class FormFixture {
public:
    explicit FormFixture(formula::Arithmetic arithmetic = formula::Arithmetic::Legacy)
        : arithmetic(arithmetic), previous_(QDir::currentPath()) {
        QVERIFY(folder_.isValid());
        QVERIFY(settingsFolder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        window::UserSettings().setArithmetic(arithmetic);
        QCOMPARE(window::UserSettings().arithmetic(), arithmetic);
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
    // Shows the window as the program does, and lets the events of its start run: the
    // boxes of files that could not be read come once it is on the screen.
    window::TFuncForm& createAndShow() {
        create().show();
        if (!QTest::qWaitForWindowExposed(form.get())) qWarning("the window was not exposed");
        QCoreApplication::processEvents();
        return *form;
    }

    template <typename T>
    T* find(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }

    // The arithmetic the settings held when the fixture was made.
    const formula::Arithmetic arithmetic;
    toolkit::ScriptedDialogs dialogs;
    std::unique_ptr<window::TFuncForm> form;

private:
    QString previous_;
    QTemporaryDir folder_;
    QTemporaryDir settingsFolder_;
};

// The application set up as main() sets it up.
inline void setUpApplicationForTests() {
    toolkit::setUpArabicApplication(*qApp);
    QCoreApplication::setOrganizationName(QLatin1String(window::SettingsOrganization));
}
