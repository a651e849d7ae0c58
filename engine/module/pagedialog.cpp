#include "engine/module/pagedialog.h"

#include <QPushButton>

namespace parvex::engine {

PageDialog::PageDialog(const Content &content, QWidget *parent)
    : QDialog(parent), m_offersStop(content.offersStop)
{
    ui.setupUi(this);
    setWindowTitle(content.title);
    ui.message->setText(content.text);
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

QString PageDialog::value() const
{
    return ui.answer->text();
}

bool PageDialog::stopChosen() const
{
    return m_offersStop && ui.stopDialogs->isChecked();
}

}  // namespace parvex::engine
