#include "engine/rules/useractivation.h"
#include "offscreenapplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace parvex::engine {
namespace {

// Takes every press it is sent, as the engine's input widget does: none goes on to the view.
class InputWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

// A view's gestures on a clock the test moves: presses are sent to the view and to a child it
// is given afterwards, as the engine gives a view its input widget.
class UserActivationTest : public testing::Test {
protected:
    static void SetUpTestSuite() { application = test::offscreenApplication(); }
    static void TearDownTestSuite() { application.reset(); }

    void SetUp() override
    {
        view = std::make_unique<QWidget>();
        activation = new UserActivation(view.get(), [this] { return now; });
        input = new InputWidget(view.get());
        QCoreApplication::sendPostedEvents();
    }

    void click(QWidget *target)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }

    void press(QWidget *target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    static inline std::unique_ptr<TApplication> application;
    qint64 now = 100000;
    std::unique_ptr<QWidget> view;
    UserActivation *activation = nullptr;
    QWidget *input = nullptr;
};

TEST_F(UserActivationTest, AClickCountsForFiveSeconds)
{
    EXPECT_FALSE(activation->isActive());
    click(input);
    EXPECT_TRUE(activation->isActive());
    now += 4999;
    EXPECT_TRUE(activation->isActive());
    now += 1;
    EXPECT_FALSE(activation->isActive());
}

TEST_F(UserActivationTest, AKeyStartsTheWindowAfreshAndTheViewsOwnPressesCount)
{
    click(view.get());
    now += 4000;
    press(input, Qt::Key_A);
    now += 4999;
    EXPECT_TRUE(activation->isActive());
    now += 1;
    EXPECT_FALSE(activation->isActive());
}

TEST_F(UserActivationTest, EscapeTakesBackTheGestureBeforeIt)
{
    click(input);
    press(input, Qt::Key_Escape);
    EXPECT_FALSE(activation->isActive());
    // Escape alone is no gesture either.
    press(input, Qt::Key_Escape);
    EXPECT_FALSE(activation->isActive());
    click(input);
    EXPECT_TRUE(activation->isActive());
}

}  // namespace
}  // namespace parvex::engine
