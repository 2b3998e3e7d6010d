// The install report: any reply marks the installation; no reply leaves it to the next start.
#include <gtest/gtest.h>

#include <utility>

#include "AdServer.h"
#include "platform/Http.h"
#include "system/MyDB.h"

namespace {

TEST(MyDBTest, AnyReplySetsInstallAndNoReplyLeavesIt) {
    const std::string path = "/install/kel_install.php";
    struct Case {
        const char* name;
        std::string reply;
        bool reachable;
        int install;
    };
    const Case cases[] = {
        {"ok text", "ok", true, 1},
        {"empty reply", "", true, 1},
        {"odd reply", "<html>error</html>", true, 1},
        {"nobody listening", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server outlives the runtime, whose HTTP engine closes the kept-alive link.
        auto server = c.reachable ? std::make_unique<AdServer>() : nullptr;
        TestRuntime rt(false);
        std::string host = "127.0.0.1:" + std::to_string(closedPort());
        if (server) {
            server->setBody(path, c.reply);
            host = server->host();
        }
        auto so = rt::Store::getLocal("kel");
        so->data["install"] = 0;
        MyDB db;
        db._install(host, "kel", so, 2);
        ASSERT_TRUE(pumpUntil(rt, [&] { return !db.request->busy(); }));
        EXPECT_EQ(std::as_const(so->data)["install"].toInt(), c.install);
        if (server) {
            const std::string q = server->queryOf(path);
            EXPECT_NE(q.find("os=2;"), std::string::npos) << q;
            EXPECT_NE(q.find("ram="), std::string::npos) << q;
        }
        if (c.install == 1) {
            // Flushed: the mark is in the file.
            rt::Store::closeAll();
            EXPECT_EQ(std::as_const(rt::Store::getLocal("kel")->data)["install"].toInt(), 1);
        }
    }
}

}  // namespace
