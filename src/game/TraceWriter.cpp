#include "game/TraceWriter.h"

#include <cstdio>

#include "game/Main.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "platform/Runtime.h"
#include "system/SceneController.h"

namespace {
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}
}  // namespace

TraceWriter::~TraceWriter() {
    if (listener_ && rt::Runtime::exists()) rt::Runtime::get().removeFrameListener(listener_);
}

bool TraceWriter::open(const std::string& path, std::string& err) {
    path_ = path;
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        err = "cannot write the trace file '" + path + "'";
        return false;
    }
    return true;
}

void TraceWriter::start() {
    if (!listener_) listener_ = rt::Runtime::get().addFrameListener([this] { onTick(); });
}

void TraceWriter::onTick() {
    // Move to the end of the per-frame list, so that from the next tick on the line shows
    // the state after every handler of its tick (handlers added during a tick wait).
    rt::Runtime& r = rt::Runtime::get();
    r.removeFrameListener(listener_);
    listener_ = r.addFrameListener([this] { onTick(); });
    if (failed_) return;
    out_ << line(static_cast<long>(r.ticks())) << '\n';
    out_.flush();
    if (!out_) {
        // A trace with holes would pass for a whole one: the run ends here, with an error.
        failed_ = true;
        std::fprintf(stderr, "kelvara: cannot write the trace file '%s'; stopping the run\n",
                     path_.c_str());
        r.exit(1);
    }
}

std::string TraceWriter::line(long tick) {
    std::string s = "{\"tick\":" + std::to_string(tick);
    SlideScene* game = nullptr;
    std::string scene;
    if (Main* m = Main::getInstance(); m && m->sceneController) {
        IFScene* cur = m->sceneController->currentScene();
        game = dynamic_cast<SlideScene*>(cur);
        if (auto* d = dynamic_cast<rt::DisplayObject*>(cur)) scene = d->className();
    }
    s += ",\"scene\":\"" + scene + "\"";
    if (game && game->player) {
        const Player& p = *game->player;
        s += ",\"gameStat\":" + std::to_string(game->gameStat) +
             ",\"time\":" + std::to_string(game->time_max_byou) + ",\"x\":" + number(p.x) +
             ",\"y\":" + number(p.y) + ",\"hitFlg\":" + std::to_string(p.hitFlg) +
             ",\"clearFlg\":" + std::to_string(p.clearFlg);
    } else {
        s += ",\"gameStat\":null,\"time\":null,\"x\":null,\"y\":null,\"hitFlg\":null,"
             "\"clearFlg\":null";
    }
    return s + "}";
}
