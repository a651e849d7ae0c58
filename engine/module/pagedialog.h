#pragma once
#include "engine/api/engineapi.h"
#include "ui_pagedialog.h"

#include <QDialog>

namespace parvex::engine {

// One dialog of a page's (alert, confirm, prompt, or the engine's leave-page question), titled
// by the origin that raised it, and offering, where asked, to stop the page's further ones.
class PageDialog : public QDialog {
    Q_OBJECT

public:
    struct Content {
        DialogType type = DialogType::Alert;
        QString title;
        QString text;
        QString defaultValue;
        bool offersStop = false;
    };
    PageDialog(const Content &content, QWidget *parent);

    // What the player typed into a prompt.
    QString value() const;
    // Whether the player ticked "prevent further dialogs", whichever button they chose.
    bool stopChosen() const;

private:
    void fitMessage();

    Ui::PageDialog ui;
    bool m_offersStop;
};

}  // namespace parvex::engine
