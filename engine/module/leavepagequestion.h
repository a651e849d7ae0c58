#pragma once
#include <QTranslator>

namespace parvex::engine {

// Tells the engine's own leave-page question from a page's confirm() with the same words. Qt
// asks that question through its translation of those words, so while this translator is
// installed the question arrives as a marker made afresh for each run, which no page can know.
class LeavePageQuestion : public QTranslator {
    Q_OBJECT

public:
    // Installs itself in the application.
    LeavePageQuestion();

    // Whether a confirm's text is the engine's own leave-page question.
    bool isAsked(const QString &text) const;
    // The words the player reads in that question.
    static QString words();

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    QString m_marker;
};

}  // namespace parvex::engine
