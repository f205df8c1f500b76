// SPDX-License-Identifier: GPL-3.0-or-later

// The help panel: the help text over the drawing area, shown and hidden by a command on the
// menu bar.
#include <QAction>
#include <QTextEdit>

#include "window/funcform.h"
#include "window/help_text.h"

namespace window {

namespace {

constexpr char ShowHelpCaption[] = "إظهار المساعدة";
constexpr char HideHelpCaption[] = "إخفاء المساعدة";

}  // namespace

// Right-aligned blue Arabic text 19 pixels high, wrapped at the panel's width, with a
// vertical scroll bar. Amiri stands in for Traditional Arabic where that is not installed.
// The text can be scrolled, selected and even edited; nothing typed there is used or kept.
void TFuncForm::buildHelpPanel() {
    QFont helpFont;
    helpFont.setFamilies({QStringLiteral("Traditional Arabic"), QStringLiteral("Amiri")});
    helpFont.setPixelSize(19);
    ArText->setFont(helpFont);
    QPalette helpPalette = ArText->palette();
    helpPalette.setColor(QPalette::Text, Qt::blue);
    ArText->setPalette(helpPalette);
    ArText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ArText->setLineWrapMode(QTextEdit::WidgetWidth);
    // Pasted text takes the panel's own look rather than bringing its fonts and colours.
    ArText->setAcceptRichText(false);
    QTextOption helpOption = ArText->document()->defaultTextOption();
    helpOption.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    helpOption.setTextDirection(Qt::RightToLeft);
    ArText->document()->setDefaultTextOption(helpOption);
    ArText->setPlainText(helpText());
}

void TFuncForm::HelpMClick() {
    HelpShown = !HelpShown;
    HelpM->setText(QString::fromUtf8(HelpShown ? HideHelpCaption : ShowHelpCaption));
    ArText->setVisible(HelpShown);
}

}  // namespace window
