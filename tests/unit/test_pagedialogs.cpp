#include "engine/rules/dialogrun.h"
#include "engine/rules/origintitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parvex::engine {
namespace {

struct LabelCase {
    const char *origin;
    const char *label;
};

TEST(OriginTitleTest, NamesAnOriginAsTheAddressBarWould)
{
    const LabelCase cases[] = {
        {"https://other.test/", "other.test"},
        {"https://other.test:443/", "other.test"},
        {"https://other.test:8443/", "other.test:8443"},
        {"http://ads.test/", "http://ads.test"},
        {"http://ads.test:80/", "http://ads.test"},
        {"http://ads.test:8080/", "http://ads.test:8080"},
        {"https://Other.TEST/", "other.test"},
        {"https://xn--bcher-kva.test/", "xn--bcher-kva.test"},
        {"https://user:secret@other.test/path?q#f", "other.test"},
        {"blob:https://other.test/0f6e", "other.test"},
        {"filesystem:http://ads.test/temporary/", "http://ads.test"},
        {"about:blank", "about:blank"},
        {"file:///home/player/x.html", "file:"},
        {"", ""},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(originLabel(QUrl(QString::fromUtf8(c.origin))).toStdString(), c.label)
            << c.origin;
}

TEST(OriginTitleTest, ADialogSaysWhoRaisedIt)
{
    EXPECT_EQ(dialogTitle(QUrl("https://other.test/")), "other.test says");
    // A sandboxed frame has an opaque origin: the engine passes none.
    EXPECT_EQ(dialogTitle(QUrl()), "An embedded page says");
}

struct PopupCase {
    const char *url;
    const char *title;
    const char *shown;
};

TEST(OriginTitleTest, APopupsOriginComesBeforeWhateverItsPageIsCalled)
{
    const PopupCase cases[] = {
        {"https://other.test/auth", "Authentication Required",
         "other.test — Authentication Required"},
        {"https://other.test/auth", "portal.parvex.example", "other.test — portal.parvex.example"},
        {"https://other.test/auth", " — Server 1", "other.test —  — Server 1"},
        {"http://ads.test/x", "Win", "http://ads.test — Win"},
        {"https://other.test/auth", "", "other.test"},
        {"https://other.test/auth", "https://other.test/auth", "other.test"},
        {"https://other.test/auth", "other.test/auth", "other.test"},
        {"", "Authentication Required", "about:blank — Authentication Required"},
        {"", "", "about:blank"},
    };
    for (const PopupCase &c : cases)
        EXPECT_EQ(popupTitle(QUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.title))
                      .toStdString(),
                  c.shown)
            << c.url << " / " << c.title;
}

// What happens to a page, and what the run then says: 's' a dialog is shown (and the letter
// after it, 'y' or 'n', whether it offered to stop the rest), 'x' the player stops them, 'N'
// the page navigates, and '!' / '.' that dialogs are stopped or not.
void play(const std::string &script)
{
    DialogRun run;
    for (size_t i = 0; i < script.size(); ++i) {
        switch (script[i]) {
        case 's': {
            const bool offered = run.show();
            ASSERT_LT(i + 1, script.size());
            EXPECT_EQ(offered, script[++i] == 'y') << script << " at " << i;
            break;
        }
        case 'x':
            run.stop();
            break;
        case 'N':
            run.navigated();
            break;
        case '!':
        case '.':
            EXPECT_EQ(run.stopped(), script[i] == '!') << script << " at " << i;
            break;
        default:
            FAIL() << "no step " << script[i];
        }
    }
}

TEST(DialogRunTest, TheSecondDialogOnOffersToStopThePagesFurtherOnes)
{
    const std::vector<std::string> scripts = {
        ".",                   // a new page raises dialogs freely
        "sn.sy.sy.sy.",        // the first asks nothing; every one after it offers the stop
        "snsyx!",              // stopped after the second
        "snsysyx!N.sn.sy.",    // a navigation starts afresh, stopped or not
        "snNsnNsn.",           // one dialog per page never offers it
    };
    for (const std::string &script : scripts)
        play(script);
}

}  // namespace
}  // namespace parvex::engine
