#include "engine/module/pagedialog.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace parvex::engine {

namespace {
// The message's width, as a browser's dialog keeps it, and the share of the screen's height it
// may take before it scrolls: a page's text can be long (up to 10,240 characters), and the
// buttons and the stop box must stay on the screen whatever it says.
constexpr int kMessageWidth = 420;
constexpr double kMessageScreenShare = 0.5;
}  // namespace

PageDialog::PageDialog(const Content &content, QWidget *parent)
    : QDialog(parent), m_offersStop(content.offersStop)
{
    ui.setupUi(this);
    setWindowTitle(content.title);
    ui.message->setText(content.text);
    fitMessage();
    ui.answer->setVisible(content.type == DialogType::Prompt);
    ui.answer->setText(content.defaultValue);
    ui.stopDialogs->setVisible(content.offersStop);
    if (content.type == DialogType::Alert)
        ui.buttons->setStandardButtons(QDialogButtonBox::Ok);
    // Enter answers as a browser's dialog does; in a prompt, with the text typed.
    ui.buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    if (content.type == DialogType::Prompt)
        ui.answer->setFocus();
    else
        ui.buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void PageDialog::fitMessage()
{
    const QScreen *onScreen = parentWidget() ? parentWidget()->screen() : screen();
    const int most = int(onScreen->availableGeometry().height() * kMessageScreenShare);
    const int needed = ui.message->heightForWidth(kMessageWidth);
    const int scrollBar = needed > most ? ui.messageArea->verticalScrollBar()->sizeHint().width()
                                        : 0;
    ui.messageArea->setFixedSize(kMessageWidth + scrollBar, qMin(needed, most));
}

QString PageDialog::value() const
{
    return ui.answer->text();
}

bool PageDialog::stopChosen() const
{
    return m_offersStop && ui.stopDialogs->isChecked();
}

}  // namespace parvex::engine
