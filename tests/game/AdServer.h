#pragma once
// A stand-in app server on 127.0.0.1 for the ad layer's tests: ad pages with a title the
// test chooses, the ad address list, the install report, and a route that never answers
// until the server shuts down. Each path counts its hits.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "ClosedPort.h"
#include "TestRuntime.h"

struct AdServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::mutex mu;
    std::map<std::string, std::string> titles;  ///< page title per path (default "Top")
    std::map<std::string, std::string> bodies;  ///< plain reply per path
    std::map<std::string, int> statuses;        ///< reply status per path (default 200)
    std::map<std::string, int> delays;          ///< milliseconds before the reply, per path
    std::map<std::string, int> hits;
    std::map<std::string, std::string> lastQuery;
    std::string silentPath;  ///< this path answers only at shutdown

    AdServer() {
        server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
            std::string query;
            for (const auto& [k, v] : q.params) query += k + "=" + v + ";";
            bool silent = false;
            int delay = 0;
            {
                std::lock_guard<std::mutex> lock(mu);
                ++hits[q.path];
                lastQuery[q.path] = query;
                silent = q.path == silentPath;
                delay = delays.count(q.path) ? delays[q.path] : 0;
            }
            while (silent && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            std::lock_guard<std::mutex> lock(mu);
            r.status = statuses.count(q.path) ? statuses[q.path] : 200;
            if (bodies.count(q.path)) {
                const std::string& b = bodies[q.path];
                r.set_content(b, b.rfind("<", 0) == 0 ? "text/html; charset=utf-8" : "text/plain");
                return;
            }
            const std::string title = titles.count(q.path) ? titles[q.path] : "Top";
            r.set_content("<html><head><title>" + title +
                              "</title></head><body><a href=\"http://adv.example/land\">ad</a>"
                              "</body></html>",
                          "text/html; charset=utf-8");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~AdServer() {
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    std::string url(const std::string& path) const { return "http://" + host() + path; }
    int hitsOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mu);
        return hits[path];
    }
    std::string queryOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mu);
        return lastQuery[path];
    }
    void setTitle(const std::string& path, const std::string& t) {
        std::lock_guard<std::mutex> lock(mu);
        titles[path] = t;
    }
    void setStatus(const std::string& path, int status) {
        std::lock_guard<std::mutex> lock(mu);
        statuses[path] = status;
    }
    void setDelay(const std::string& path, int ms) {
        std::lock_guard<std::mutex> lock(mu);
        delays[path] = ms;
    }
    void setBody(const std::string& path, const std::string& b, int status = 200) {
        std::lock_guard<std::mutex> lock(mu);
        bodies[path] = b;
        statuses[path] = status;
    }
};

/// Delivers HTTP outcomes without moving the virtual clock until done() holds (a bounded
/// real-time wait for the local server, not a speed check). False when it never held.
inline bool pumpUntil(TestRuntime& rt, const std::function<bool()>& done, int seconds = 10) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        rt->advanceClock(0);
        rt->runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Lets in-flight requests of the local server settle: pumps for a short real time.
inline void settle(TestRuntime& rt, int ms = 150) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        rt->advanceClock(0);
        rt->runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
