// Push registration: the push environment read from the app's descriptor text, the
// 60-second guard, the token sent to the push server with its query, and the desktop
// notifier's token kept beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AdServer.h"
#include "platform/DesktopNotifier.h"
#include "platform/Notifier.h"
#include "system/LsPushIOS.h"

namespace {

TEST(LsPushIOSTest, PushEnvironmentComesFromTheDescriptorText) {
    struct Case {
        const char* name;
        std::string descriptor;
        std::string want;
    };
    // Together the cases fix the rules: white space inside a value or tag is ignored, one
    // commented form is taken out, and production wins over development wherever it stands.
    // Removing more than the first commented form would break the case with two of them.
    const Case cases[] = {
        {"commented production, live development",
         "<key>p</key>\n  <!--<string>production</string>-->\n  <string>development</string>",
         "development"},
        {"both live", "<string>development</string><string>production</string>", "production"},
        {"commented development, live production",
         "<!--<string>development</string>--><string>production</string>", "production"},
        {"spaces and breaks inside the tags", "< string >\r\n\tproduc tion\n</string >",
         "production"},
        {"an ideographic space inside",
         "<string>\xE3\x80\x80"
         "development</string>",
         "development"},
        {"a commented form with spaces is still a comment",
         "<!-- <string>production</string> --><string>development</string>", "development"},
        {"only the first commented form is taken out",
         "<!--<string>production</string>--><!--<string>production</string>-->", "production"},
        {"only commented values", "<!--<string>production</string>-->", ""},
        {"no value", "<application><id>x</id></application>", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LsPushIOS::pushEnvironment(c.descriptor), c.want) << c.name;

    // The shipped descriptor names production.
    std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/app.xml");
    std::stringstream text;
    // A descriptor that cannot be opened leaves the text empty, which fails the check below
    // instead of passing unnoticed.
    text << in.rdbuf();
    EXPECT_EQ(LsPushIOS::pushEnvironment(text.str()), "production");
}

/// A notifier whose styles and subscriptions the test controls.
struct FakeNotifier : rt::Notifier {
    // The notifier under test is made inside LsPushIOS through the factory, so this is how a test
    // reaches it. It points to the newest live fake and owns nothing.
    static inline FakeNotifier* last = nullptr;
    std::vector<std::string> styles{"alert"};
    // One entry for each subscribe call. The fake never answers by itself, so a test that wants a
    // token or a status calls onToken or onStatus.
    std::vector<std::vector<std::string>> subscriptions;
    FakeNotifier() { last = this; }
    ~FakeNotifier() override {
        // Cleared only when it still points here, so destroying an older fake does not hide a
        // newer one.
        if (last == this) last = nullptr;
    }
    std::vector<std::string> supportedStyles() const override { return styles; }
    void subscribe(const std::vector<std::string>& s) override { subscriptions.push_back(s); }
};

// Installs the fake for one scope. Declare it before the LsPushIOS, whose constructor is what asks
// the factory for a notifier. The destructor sets the factory to null and does not restore an
// earlier one, so two of these must not be nested.
struct UseFakeNotifier {
    UseFakeNotifier() {
        rt::Notifier::factory = [] { return std::make_unique<FakeNotifier>(); };
    }
    ~UseFakeNotifier() { rt::Notifier::factory = nullptr; }
};

TEST(LsPushIOSTest, WithoutAPushEnvironmentNothingIsSetUp) {
    UseFakeNotifier fake;
    TestRuntime rt(false);  // no asset folder: no descriptor
    // The capture has to surround the constructor, because the missing descriptor is reported
    // there and not at registration.
    testing::internal::CaptureStderr();
    LsPushIOS push("ls-kel", "1", "push.example");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(push.log, "ERROR:app.xml\n");
    EXPECT_NE(err.find("ERROR:app.xml"), std::string::npos);
    EXPECT_EQ(FakeNotifier::last, nullptr) << "no notifier made";
    // Registration without an environment must be harmless although there is no notifier to
    // subscribe with.
    push._regist();
    EXPECT_EQ(push.apn_div, "");
}

TEST(LsPushIOSTest, SubscribesAtMostOnceAMinuteAndOnlyWithAStyle) {
    UseFakeNotifier fake;
    TestRuntime rt(true);
    LsPushIOS push("ls-kel", "1", "");
    ASSERT_NE(FakeNotifier::last, nullptr);
    FakeNotifier& n = *FakeNotifier::last;
    EXPECT_EQ(push.apn_div, "production");
    push._regist();
    ASSERT_EQ(n.subscriptions.size(), 1u);
    EXPECT_EQ(n.subscriptions[0], rt::Notifier::defaultStyles());
    rt->advanceClock(59000);
    push._regist();
    EXPECT_EQ(n.subscriptions.size(), 1u) << "59 s later: nothing";
    // 59 s + 1 s makes exactly 60 s since the first subscription, so the limit is inclusive. It
    // also shows that the refused call at 59 s did not restart the guard; otherwise this one would
    // be refused too.
    rt->advanceClock(1000);
    push._regist();
    EXPECT_EQ(n.subscriptions.size(), 2u);
    n.styles.clear();  // a platform without notification styles
    // A full minute passes again, so the guard is open and only the empty style list can hold the
    // subscription back.
    rt->advanceClock(60000);
    push._regist();
    EXPECT_EQ(n.subscriptions.size(), 2u);
    // Notification and status events only reach the log.
    n.onNotification("{\"aps\":{}}");
    n.onStatus("failed", "why");
    EXPECT_NE(push.log.find("notification:{\"aps\":{}}\n"), std::string::npos) << push.log;
    EXPECT_NE(push.log.find("status:failed:why\n"), std::string::npos) << push.log;
}

TEST(LsPushIOSTest, TokenIsSentToThePushServer) {
    UseFakeNotifier fake;
    AdServer server;
    const std::string path = "/APN/regist.php";
    server.setBody(path, "registered");
    TestRuntime rt(true);
    LsPushIOS push("ls-kel", "1", server.host());
    push._regist();
    // The space, slash and plus test the query encoding: a plus sent as it is would be decoded as
    // a space, and the comparison below would fail.
    FakeNotifier::last->onToken("ab01 token/+");
    // The reply arrives asynchronously, so the test pumps until the log shows it; by then the
    // request has been counted.
    ASSERT_TRUE(pumpUntil(rt, [&] { return push.log.find("regist:") != std::string::npos; }));
    EXPECT_EQ(server.hitsOf(path), 1);
    // The server sees the decoded values; the order of the variables is free.
    const std::string q = server.queryOf(path);
    // Each expected part ends with its separator, so a longer value does not match: client_id=1;
    // is not found in client_id=10;.
    for (const char* part :
         {"registration_id=ab01 token/+;", "app_id=ls-kel;", "client_id=1;", "apn_div=production;"})
        EXPECT_NE(q.find(part), std::string::npos) << q;
    EXPECT_NE(push.log.find("regist:200:registered\n"), std::string::npos) << push.log;
}

TEST(LsPushIOSTest, DesktopTokenIsPerInstallationAndArrivesBetweenTicks) {
    TestRuntime rt(false);
    rt::DesktopNotifier n;
    // Both notifiers below append to this list, so the token of the second start can be compared
    // with that of the first.
    std::vector<std::string> tokens;
    std::vector<std::string> states;
    n.onToken = [&](const std::string& t) { tokens.push_back(t); };
    n.onStatus = [&](const std::string& code, const std::string&) { states.push_back(code); };
    EXPECT_FALSE(n.supportedStyles().empty());
    n.subscribe(rt::Notifier::defaultStyles());
    EXPECT_TRUE(tokens.empty()) << "never inside the call";
    // Subscribing only queues the answer; running the pending work delivers the token and the
    // status.
    rt->runPending();
    ASSERT_EQ(tokens.size(), 1u);
    // The token is text with two characters for each of its bytes.
    EXPECT_EQ(tokens[0].size(), 2u * rt::DesktopNotifier::kTokenBytes);
    EXPECT_EQ(states, std::vector<std::string>{"subscribed"});
    // Kept beside the save: the next start has the same token.
    const std::string file = rt.saveDir + "/" + rt::DesktopNotifier::kTokenFile;
    ASSERT_TRUE(std::filesystem::exists(file));
    // A second notifier on the same save folder plays the next start. It has no status listener
    // yet, so a subscription must also work with onToken alone.
    rt::DesktopNotifier again;
    again.onToken = [&](const std::string& t) { tokens.push_back(t); };
    again.subscribe({"sound"});
    rt->runPending();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], tokens[0]);
    // A damaged file gives a new installation token; an unsupported style gives none.
    std::ofstream(file) << "garbage\n";
    std::string err;
    // Asked for directly, so this token does not go through onToken and the list keeps its two
    // entries. Its length shows that the damaged text was not taken over.
    const std::string fresh = rt::DesktopNotifier::installationToken(err);
    EXPECT_EQ(fresh.size(), tokens[0].size()) << err;
    again.onStatus = [&](const std::string& code, const std::string&) { states.push_back(code); };
    again.subscribe({"badge"});
    rt->runPending();
    EXPECT_EQ(tokens.size(), 2u);
    EXPECT_EQ(states.back(), "failed");
}

}  // namespace
