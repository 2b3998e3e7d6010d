/*
 * Exercises the HTTP request class end to end against a live server on the loopback address.
 * TestServer answers a handful of routes on its own thread, watch ties a request's two handlers to
 * an Outcome, and pump runs frames until one of them has fired. Outcomes are delivered while
 * frames run and not from inside load, so a test has to run frames before it looks for a result.
 * Where a test uses both, the server is built before the runtime and outlives it.
 */
#include <gtest/gtest.h>

#include "ClosedPort.h"
#include "TestRuntime.h"
#include "platform/Http.h"
#include "platform/HttpEngine.h"

// Escaping works on bytes, not characters, which is why one three-byte letter becomes three
// groups. A space turns into %20 rather than +, and a literal + into %2B, so a server that reads +
// as a space still gets the right text.
TEST(HttpTest, EscapeIsUtf8PercentEscaping) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"k=v&x?y#z/+%", "k%3Dv%26x%3Fy%23z%2F%2B%25"},
        {"\xE3\x82\xB9", "%E3%82%B9"},  // one katakana letter, three bytes
        {"\n\t\"'", "%0A%09%22%27"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::HttpRequest::escape(c.in), c.out) << c.in;
}

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

/// A real HTTP peer on 127.0.0.1 with a few fixed routes.
struct TestServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::string big;

    TestServer() {
        big.resize(rt::HttpRequest::PICTURE_CAP);  // exactly at the picture cap
        // Plain i * 7 would repeat after 26 bytes; adding i / 1000 shifts the pattern at each
        // thousand. Index 0 gives 'a', index 1 gives 'h', and index 1000 gives 7001 % 26 = 7,
        // again 'h'. A lost or misplaced block is thus likely to show in the comparison.
        for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + (i * 7 + i / 1000) % 26);
        server.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello there", "text/plain");
        });
        server.Get("/echo", [](const httplib::Request& q, httplib::Response& r) {
            std::string out;
            // The library keeps parameters in a multimap, so they come out sorted by name and not
            // in the order sent. Expected bodies must list them that way.
            for (const auto& [k, v] : q.params) out += k + "=" + v + ";";
            r.set_content(out, "text/plain");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(big, "application/octet-stream");
        });
        server.Get("/flood", [](const httplib::Request& q, httplib::Response& r) {
            // 50 MB in 64 KiB chunks, with or without a stated length.
            const size_t total = 50u * 1000 * 1000;
            // The content providers run after this handler has returned, so the chunk is shared
            // with them instead of living on the handler's stack.
            auto chunk = std::make_shared<std::string>(64 * 1024, 'x');
            auto provide = [chunk, total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // The last piece is trimmed to the total: 762 full chunks make 49,938,432 bytes,
                // and the 763rd carries the remaining 61,568. A failed write returns false, which
                // ends the reply.
                return sink.write(chunk->data(), std::min(chunk->size(), total - offset));
            };
            if (q.has_param("sized"))
                r.set_content_provider(total, "text/html",
                                       [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                           return provide(offset, sink);
                                       });
            else
                r.set_chunked_content_provider(
                    "text/html",
                    [provide, sent = std::make_shared<size_t>(0)](size_t, httplib::DataSink& sink) {
                        // The chunked form tracks its own position in sent. The count sits behind
                        // a shared pointer because the lambda is not mutable and copies of it must
                        // advance the same number.
                        bool ok = provide(*sent, sink);
                        *sent += 64 * 1024;
                        return ok;
                    });
        });
        server.Get("/after", [](const httplib::Request& q, httplib::Response& r) {
            // Answers after the stated milliseconds.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::stoi(q.get_param_value("ms"))));
            r.set_content(q.get_param_value("ms"), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // Answers after 5 s unless the server is being shut down.
            for (int i = 0; i < 500 && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& r) {
            r.set_content("no such page", "text/plain");
        });
        // Binding happens before the thread starts, so the port picked by the system is known by
        // the time url can be called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        // Must come before stop and join: a /slow handler still waiting sees the flag within about
        // 10 ms, whereas otherwise the join could last the rest of its 5 s.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

// Counts rather than flags, so that a handler called twice, or both handlers called for one
// request, makes a test fail.
struct Outcome {
    int completions = 0, errors = 0;
    int status = 0;
    std::string body, reason;
};

// The handlers keep a reference to o, so it has to be alive whenever one of them may still be
// called. Earlier handlers of the request are replaced.
void watch(rt::HttpRequest& r, Outcome& o) {
    r.onComplete = [&o](int status, const std::string& body) {
        ++o.completions;
        o.status = status;
        o.body = body;
    };
    r.onError = [&o](const std::string& why) {
        ++o.errors;
        o.reason = why;
    };
}

/// Runs frames until the outcome arrives (bounded wait; not a speed check).
void pump(TestRuntime& rt, const Outcome& o, int seconds = 20) {
    // Running out of time is not reported here; pump just returns, and the caller's check of the
    // counts fails.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (o.completions + o.errors == 0 && std::chrono::steady_clock::now() < giveUp) {
        rt.run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

// An HTTP error status is still a reply: the 404 goes to onComplete with its body, and onError
// stays silent. The /echo?x=1 case shows that variables are added to a query already in the
// address.
TEST(HttpTest, RepliesOfAnyStatusComplete) {
    TestServer server;
    TestRuntime rt(false);
    struct Case {
        std::string path;
        rt::HttpRequest::Vars vars;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/hello", {}, 200, "hello there"},
        {"/missing", {}, 404, "no such page"},
        {"/echo",
         {{"name", "a b&c=d"}, {"word", "\xE3\x82\xB9/?#"}},
         200,
         "name=a b&c=d;word=\xE3\x82\xB9/?#;"},
        {"/echo?x=1", {{"y", "2"}}, 200, "x=1;y=2;"},
        {"/big", {}, 200, server.big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rt::HttpRequest req;
        // The /big body is exactly this long, so the case proves that the limit itself is still
        // accepted.
        req.maxBodyBytes = rt::HttpRequest::PICTURE_CAP;
        Outcome o;
        watch(req, o);
        req.load(server.url(c.path), c.vars);
        EXPECT_TRUE(req.busy());
        EXPECT_EQ(o.completions, 0) << "never delivered inside load";
        pump(rt, o);
        EXPECT_EQ(o.errors, 0) << o.reason;
        ASSERT_EQ(o.completions, 1);
        EXPECT_EQ(o.status, c.status);
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not the whole
        // picture-sized body.
        EXPECT_TRUE(o.body == c.body) << "body of " << o.body.size() << " bytes";
        EXPECT_FALSE(req.busy());
    }
}

// A body over the limit ends in one error that names the limit, and no part of it is delivered as
// a completion.
TEST(HttpTest, RepliesOverTheCapFail) {
    TestServer server;
    TestRuntime rt(false);
    struct Case {
        std::string path;
        size_t cap;
    };
    const Case cases[] = {
        {"/big", rt::HttpRequest::PICTURE_CAP - 1},  // one byte over, length stated
        {"/flood", rt::HttpRequest::PAGE_CAP},       // 50 MB, chunked: cut off as it streams
        {"/flood?sized=1", rt::HttpRequest::TEXT_CAP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rt::HttpRequest req;
        req.maxBodyBytes = c.cap;
        Outcome o;
        watch(req, o);
        req.load(server.url(c.path));
        pump(rt, o);
        EXPECT_EQ(o.completions, 0);
        ASSERT_EQ(o.errors, 1);
        EXPECT_NE(o.reason.find("larger than " + std::to_string(c.cap)), std::string::npos)
            << o.reason;
    }
}

TEST(HttpTest, SettledFramesDeliverEveryReplyAtTheNextTick) {
    TestServer server;
    const TempDir tmp;
    rt::RuntimeConfig cfg;
    cfg.saveDir = tmp.path;
    cfg.mute = true;
    cfg.settleHttp = true;
    {
        rt::Runtime runtime(cfg);
        // Started in this order; the slowest answers first would be last in wall time.
        const int delays[] = {300, 0, 150};
        std::vector<std::string> arrived;
        std::vector<std::unique_ptr<rt::HttpRequest>> reqs;
        for (int ms : delays) {
            auto r = std::make_unique<rt::HttpRequest>();
            r->onComplete = [&arrived](int, const std::string& body) { arrived.push_back(body); };
            r->load(server.url("/after?ms=" + std::to_string(ms)));
            reqs.push_back(std::move(r));
        }
        // A single step, with no pump loop: with settleHttp set it has to wait for all three
        // replies. By wall time they would arrive as 0, 150, 300, so the expected order can only
        // come from the order of the loads.
        runtime.stepFrame();
        EXPECT_EQ(arrived, (std::vector<std::string>{"300", "0", "150"}))
            << "all delivered before the first tick, in the order started";
    }
}

TEST(HttpTest, NamesResolveOffTheMainThread) {
    // The HTTP library's resolver runs on its own thread, so an unresolvable or slow name
    // never stalls a frame.
    EXPECT_TRUE(rt::HttpEngine::asyncResolver());
}

TEST(HttpTest, FailuresArriveAsErrors) {
    TestServer server;
    TestRuntime rt(false);
    struct Case {
        std::string url;
        long totalTimeoutMs;
        const char* words;  ///< part of the reason
    };
    // The words leave out the first letter where it might be a capital, so "imed out" matches both
    // "Timed out" and "timed out". The 300 ms limit is far below the 5 s that /slow takes.
    const Case cases[] = {
        {server.url("/slow"), 300, "imed out"},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", 5000, "onnect"},
        {"", 5000, "empty address"},
        {"http:///nohost", 5000, "host"},
        {"no address at all", 5000, "address"},
        {"file:///etc/passwd", 5000, "http"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        rt::HttpRequest req;
        req.totalTimeoutMs = c.totalTimeoutMs;
        Outcome o;
        watch(req, o);
        EXPECT_NO_THROW(req.load(c.url));
        EXPECT_EQ(o.errors, 0) << "never delivered inside load";
        pump(rt, o);
        EXPECT_EQ(o.completions, 0);
        ASSERT_EQ(o.errors, 1);
        EXPECT_NE(o.reason.find(c.words), std::string::npos) << o.reason;
        EXPECT_FALSE(req.busy());
    }
}

TEST(HttpTest, CancelledRequestsCallNothing) {
    TestServer server;
    TestRuntime rt(false);
    // Declared ahead of the requests, so these outlive the handlers that refer to them.
    Outcome gone, replaced, closed;
    {
        // Destroyed in flight.
        auto req = std::make_unique<rt::HttpRequest>();
        watch(*req, gone);
        req->load(server.url("/slow"));
        rt.run(2);
        req.reset();
    }
    // A second load replaces the first: only the second answers.
    rt::HttpRequest again;
    watch(again, replaced);
    again.load(server.url("/slow"));
    rt.run(1);
    again.load(server.url("/hello"));
    pump(rt, replaced);
    EXPECT_EQ(replaced.completions, 1);
    EXPECT_EQ(replaced.body, "hello there");

    // Closed after its outcome was seen but before it was delivered.
    rt::HttpRequest late;
    watch(late, closed);
    late.load("");  // fails at once: the error is posted
    late.close();
    EXPECT_FALSE(late.busy());
    // Extra frames give a stray callback the chance to show up before the counts are checked. This
    // is also why replaced is counted again below.
    for (int i = 0; i < 20; ++i) rt.run(1);
    EXPECT_EQ(gone.completions + gone.errors, 0);
    EXPECT_EQ(replaced.completions + replaced.errors, 1);
    EXPECT_EQ(closed.completions + closed.errors, 0);
}

TEST(HttpTest, HandlerMayLoadAgainOrOutliveTheRuntime) {
    TestServer server;
    auto rt = std::make_unique<TestRuntime>(false);
    rt::HttpRequest req;
    Outcome second;
    int firstStatus = 0;
    req.onComplete = [&](int status, const std::string&) {
        firstStatus = status;
        // This replaces onComplete while that same handler is running, and the next line still
        // uses its captures. Delivery therefore has to keep the running closure alive until it
        // returns.
        watch(req, second);
        req.load(server.url("/hello"));
    };
    req.load(server.url("/missing"));
    // Waits on second, which is filled only by the request started inside the handler, so both
    // round trips are covered.
    pump(*rt, second);
    EXPECT_EQ(firstStatus, 404);
    EXPECT_EQ(second.body, "hello there");

    // A request in flight when the runtime goes is simply dropped.
    req.load(server.url("/slow"));
    rt->run(1);
    // The runtime is held by pointer so it can go first while req lives on. The request must then
    // report itself idle, and its own destructor runs later with no runtime left.
    rt.reset();
    EXPECT_FALSE(req.busy());
}
