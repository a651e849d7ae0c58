#pragma once
#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace parvex::engine {

// Whether the player has just done something in a view's page, as browsers count a gesture: a
// mouse button or a key pressed there in the last few seconds. Escape is no gesture, and takes
// back the one before it: it is how the player lets go of what the page took.
class UserActivation : public QObject {
    Q_OBJECT

public:
    // Watches view and the children the engine makes in it, as the view's child.
    explicit UserActivation(QWidget *view);

    bool isActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QElapsedTimer m_since;
};

}  // namespace parvex::engine
