#pragma once
#include "engine/rules/viewinputfilter.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace parvex::engine {

// Whether the player has just done something in a view's page, as browsers count a gesture: a
// mouse button or a key pressed there in the last few seconds. Escape is no gesture, and takes
// back the one before it: it is how the player lets go of what the page took.
class UserActivation : public ViewInputFilter {
    Q_OBJECT

public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;
    static qint64 steadyMilliseconds();

    // Watches view and its children, as the view's child.
    explicit UserActivation(QWidget *view, Clock now = steadyMilliseconds);

    bool isActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clock m_now;
    // When the last gesture was, while it counts.
    std::optional<qint64> m_since;
};

}  // namespace parvex::engine
