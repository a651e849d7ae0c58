#include "base/failure.h"
#include "offscreenapplication.h"
#include "platform/application.h"
#include "platform/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace parvex {
namespace {

enum class Event { Create, Show, CloseQuery };

// What the next handler of a TestForm throws, and in which event.
Event throwingEvent = Event::Create;
std::function<void()> thrower;

void maybeThrow(Event event)
{
    if (event == throwingEvent && thrower)
        thrower();
}

class TestForm : public TForm {
public:
    TestForm()
    {
        OnCreate = [](QObject *) { maybeThrow(Event::Create); };
        OnShow = [](QObject *) { maybeThrow(Event::Show); };
        OnCloseQuery = [](QObject *, bool &) { maybeThrow(Event::CloseQuery); };
    }
};

struct Reported {
    QObject *sender;
    std::string message;
};

// Windows on Qt's offscreen platform, with the failure policy replaced by a recorder.
class FailurePolicyTest : public testing::Test {
protected:
    static void SetUpTestSuite() { application = test::offscreenApplication(); }

    // Gone before the process exits, while the toolkit's own state still stands.
    static void TearDownTestSuite() { application.reset(); }

    static inline std::unique_ptr<TApplication> application;

    void SetUp() override
    {
        reported.clear();
        Application->OnException = [this](QObject *Sender, const std::exception &E) {
            reported.push_back({Sender, E.what()});
        };
    }

    void TearDown() override
    {
        thrower = nullptr;
        Application->OnException = nullptr;
        Application->destroyForms();
    }

    std::vector<Reported> reported;
};

TEST_F(FailurePolicyTest, WhateverAWindowsHandlerThrowsMeetsThePolicyOnce)
{
    const std::vector<std::pair<std::string, std::function<void()>>> throws = {
        {"a failure", [] { throw Failure("a failure"); }},
        {"a standard one", [] { throw std::logic_error("a standard one"); }},
        {"Unknown failure", [] { throw 42; }},
        {"Unknown failure", [] { throw "a bare text"; }},
    };
    for (Event event : {Event::Create, Event::Show, Event::CloseQuery}) {
        for (const auto &[message, thrown] : throws) {
            SCOPED_TRACE("event " + std::to_string(static_cast<int>(event)) + ": " + message);
            reported.clear();
            throwingEvent = event;
            thrower = thrown;

            TestForm *form = nullptr;
            Application->CreateForm(form);
            ASSERT_NE(form, nullptr);
            form->Show();
            form->close();

            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].sender, form);
            EXPECT_EQ(reported[0].message, message);
            // A close query that failed is a close refused.
            EXPECT_EQ(form->Visible(), event == Event::CloseQuery);
            Application->destroyForms();
        }
    }
}

}  // namespace
}  // namespace parvex
