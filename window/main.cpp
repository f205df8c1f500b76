// The plotter: one right-to-left Arabic window; the program ends when it closes.
#include <QApplication>
#include <cstdio>

#include "toolkit/application.h"
#include "window/funcform.h"

int main(int argc, char* argv[]) {
    const QString noDisplay = toolkit::missingDisplayReason();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "zulvano: %s\n", noDisplay.toLocal8Bit().constData());
        return 1;
    }

    QApplication app(argc, argv);
    toolkit::setUpArabicApplication(app);

    window::TFuncForm form;
    form.show();
    return QApplication::exec();
}
