#include "platform/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileRead.h"
#include "platform/HttpEngine.h"
#include "platform/Mixer.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Timer.h"

namespace rt {

namespace {
Runtime* current = nullptr;
// Headless runs start their wall clock here (2027-01-01 00:00:00 UTC) so that saved
// times are the same on every run.
constexpr int64_t HEADLESS_EPOCH_MS = 1798761600000LL;
}  // namespace

Runtime::Runtime(const RuntimeConfig& cfg) : cfg_(cfg), rng_(cfg.seed) {
    current = this;
    stage_ = std::make_shared<Stage>();
    device_.screenWidth = cfg.screenWidth;
    device_.screenHeight = cfg.screenHeight;
    stage_->fullScreenWidth = cfg.screenWidth;
    stage_->fullScreenHeight = cfg.screenHeight;
    if (!cfg.assetDir.empty()) library_.loadDirectory(cfg.assetDir);
    frameRate_ = cfg.frameRate > 0 ? cfg.frameRate : library_.frameRate;
    if (frameRate_ <= 0) frameRate_ = 24;
    startUnixMs_ = cfg.headless ? HEADLESS_EPOCH_MS
                                : std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    browser_ = Browser::create(cfg.headless);
    // The device opens beside the start-up, not in its way (it can take a tenth of a second).
    mixer_ = Mixer::create(!cfg.headless && !cfg.mute, true);
    http_ = HttpEngine::create();
}

Runtime::~Runtime() {
    // Tear the display down while the runtime still answers its objects' destructors.
    clips_.clear();
    stage_->removeChildren();
    stage_.reset();
    pending_.clear();
    if (mixer_) mixer_->stopAll();
    http_.reset();
    mixer_.reset();
    timers_.clear();
    frameListeners_.clear();
    appListeners_.clear();
    library_.clear();
    current = nullptr;
}

Runtime& Runtime::get() {
    if (!current) {
        std::fprintf(stderr, "kelvara: no runtime\n");
        std::abort();
    }
    return *current;
}

bool Runtime::exists() { return current != nullptr; }

double Runtime::randomUnit() {
    // 53 random bits: the same sequence on every platform for one seed.
    return double(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

std::string Runtime::appDescriptor() const {
    if (cfg_.assetDir.empty()) return "";
    // Read as every asset file is: a regular file of a bounded size only.
    std::string text, err;
    const std::string path = (std::filesystem::path(cfg_.assetDir) / "app.xml").string();
    return readRegularFile(path, Library::kMaxAssetFile, text, err) ? text : "";
}

void Runtime::setFrameRate(double fps) { frameRate_ = fps < 0 ? 0 : fps; }

int64_t Runtime::unixTimeMs() const { return startUnixMs_ + nowMs_; }

void Runtime::advanceClock(int64_t ms) {
    int64_t target = nowMs_ + (ms > 0 ? ms : 0);
    // Fire due timers in time order, each seeing the clock at its own due time.
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : timers_)
            if (t->running() && t->dueAt() <= target && (!next || t->dueAt() < next->dueAt()))
                next = t;
        if (!next) break;
        if (next->dueAt() > nowMs_) nowMs_ = next->dueAt();
        next->fireIfDue(nowMs_);
    }
    nowMs_ = target;
    if (virtualMs_ < double(nowMs_)) virtualMs_ = double(nowMs_);
    if (mixer_) mixer_->update(nowMs_);
    if (http_) http_->poll();
}

void Runtime::stepFrame() {
    if (cfg_.settleHttp && http_) http_->settle();
    // While the frame rate is 0 the virtual clock keeps the last period, so timers and
    // sounds go on as real time would.
    if (frameRate_ > 0) lastPeriodMs_ = 1000.0 / frameRate_;
    virtualMs_ += lastPeriodMs_;
    advanceClock(static_cast<int64_t>(std::floor(virtualMs_ + 1e-9)) - nowMs_);
    runPending();
    if (frameRate_ > 0) tick();
}

void Runtime::collectClips(DisplayObject* d, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (!d->isContainer()) return;
    auto* c = static_cast<DisplayObjectContainer*>(d);
    if (c->kind() == DisplayObject::Kind::CLIP) out.push_back(c->shared_from_this());
    for (auto& ch : c->children()) collectClips(ch.get(), out);
}

void Runtime::treeChanged() {
    // Between ticks a removed timeline is let go at once, as if no list held it.
    if (!inTick_) dropStaleClips();
}

void Runtime::dropStaleClips() {
    if (clipsValid_ && clipsRevision_ == DisplayObjectContainer::treeRevision()) return;
    clips_.clear();
    clipsValid_ = false;
}

void Runtime::tick() {
    ++ticks_;
    // 1. Playing timelines advance, parents before children. The list is walked again only
    // after the tree changed; until it changes again each of its clips is on the stage.
    dropStaleClips();
    if (!clipsValid_) {
        for (auto& ch : stage_->children()) collectClips(ch.get(), clips_);
        clipsRevision_ = DisplayObjectContainer::treeRevision();
        clipsValid_ = true;
    }
    struct TickScope {
        Runtime& r;
        explicit TickScope(Runtime& rt) : r(rt) { r.inTick_ = true; }
        ~TickScope() {
            r.inTick_ = false;
            r.dropStaleClips();
        }
    } scope(*this);
    for (size_t i = 0; i < clips_.size(); ++i) {
        auto* mc = static_cast<MovieClip*>(clips_[i].get());
        if (clipsRevision_ == DisplayObjectContainer::treeRevision() || mc->stage()) mc->advance();
    }
    // 2. Per-frame listeners in the order added; ones added now wait for the next tick. The
    // list stays in ascending id order (new ids are larger, removal keeps the order).
    std::vector<ListenerId> ids;
    ids.reserve(frameListeners_.size());
    for (auto& l : frameListeners_) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it =
            std::lower_bound(frameListeners_.begin(), frameListeners_.end(), id,
                             [](const FrameListener& l, ListenerId want) { return l.id < want; });
        if (it == frameListeners_.end() || it->id != id) continue;
        auto fn = it->fn;  // the listener may remove itself
        fn();
    }
}

ListenerId Runtime::addFrameListener(std::function<void()> fn) {
    ListenerId id = nextId_++;
    frameListeners_.push_back({id, std::move(fn)});
    return id;
}

void Runtime::removeFrameListener(ListenerId id) {
    for (auto it = frameListeners_.begin(); it != frameListeners_.end(); ++it)
        if (it->id == id) {
            frameListeners_.erase(it);
            return;
        }
}

void Runtime::post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }

void Runtime::runPending() {
    // Work posted while running waits for the next call, so a chain cannot spin.
    size_t n = pending_.size();
    for (size_t i = 0; i < n && !pending_.empty(); ++i) {
        auto fn = std::move(pending_.front());
        pending_.pop_front();
        if (fn) fn();
    }
}

namespace {

bool isInteractive(DisplayObject* d) {
    return dynamic_cast<DisplayObjectContainer*>(d) || dynamic_cast<TextField*>(d);
}

// The object that takes a hit on `leaf`, or nullptr when the hit is ignored (passes to
// what lies below).
DisplayObject* resolveTarget(DisplayObject* leaf, Stage* stage) {
    DisplayObject* cand = isInteractive(leaf) ? leaf : leaf->parent();
    // The outermost parent that keeps its children out of pointer input takes the hit.
    DisplayObject* closed = nullptr;
    for (DisplayObject* p = leaf->parent(); p && p != stage; p = p->parent())
        if (!static_cast<DisplayObjectContainer*>(p)->mouseChildren) closed = p;
    if (closed) return closed->mouseEnabled ? closed : nullptr;
    if (!cand) return nullptr;
    if (cand == stage) return stage;
    return cand->mouseEnabled ? cand : nullptr;
}

// Visits drawn leaves under the point from the top down; stops when visit returns true.
// Finding a target only reads the tree, so the child lists are walked in place.
bool visitHits(DisplayObject* d, double sx, double sy,
               const std::function<bool(DisplayObject*)>& visit) {
    if (!d->visible) return false;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(d)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (visitHits(it->get(), sx, sy, visit)) return true;
        return false;
    }
    if (d->hitTestPoint(sx, sy)) return visit(d);
    return false;
}

}  // namespace

DisplayObject* Runtime::hitTarget(double sx, double sy) {
    DisplayObject* found = nullptr;
    Stage* st = stage_.get();
    visitHits(st, sx, sy, [&](DisplayObject* leaf) {
        found = resolveTarget(leaf, st);
        return found != nullptr;
    });
    return found;
}

namespace {
void dispatchMouse(DisplayObject* target, const char* type, double sx, double sy, bool bubbles) {
    MouseEvent e(type, bubbles);
    e.stageX = sx;
    e.stageY = sy;
    e.target = target;
    target->dispatchEvent(e);
}
}  // namespace

void Runtime::pointerMove(double sx, double sy) {
    stage_->mouseX = sx;
    stage_->mouseY = sy;
    DisplayObject* now = hitTarget(sx, sy);
    if (!now) now = stage_.get();
    auto old = overTarget_.lock();
    if (old && old.get() != now) {
        // The pointer left the old object and every parent of it that does not hold the
        // new one.
        std::vector<std::shared_ptr<DisplayObject>> left;
        for (DisplayObject* p = old.get(); p; p = p->parent()) {
            auto* c = dynamic_cast<DisplayObjectContainer*>(p);
            if (p == now || (c && c->contains(now))) break;
            left.push_back(p->shared_from_this());
        }
        for (auto& p : left) dispatchMouse(p.get(), Event::ROLL_OUT, sx, sy, false);
    }
    overTarget_ = now->weak_from_this();
    dispatchMouse(now, Event::MOUSE_MOVE, sx, sy, true);
}

void Runtime::pointerWheel(double sx, double sy, double notches) {
    pointerMove(sx, sy);
    DisplayObject* t = hitTarget(sx, sy);
    if (!t) t = stage_.get();
    auto keep = t->shared_from_this();
    MouseEvent e(Event::MOUSE_WHEEL, true);
    e.stageX = sx;
    e.stageY = sy;
    e.target = t;
    e.delta = notches;
    t->dispatchEvent(e);
}

void Runtime::pointerDown(double sx, double sy) {
    pointerMove(sx, sy);
    DisplayObject* t = hitTarget(sx, sy);
    if (!t) t = stage_.get();
    auto keep = t->shared_from_this();
    pressTarget_ = keep;
    dispatchMouse(t, Event::MOUSE_DOWN, sx, sy, true);
}

void Runtime::pointerUp(double sx, double sy) {
    pointerMove(sx, sy);
    DisplayObject* t = hitTarget(sx, sy);
    if (!t) t = stage_.get();
    auto keep = t->shared_from_this();
    dispatchMouse(t, Event::MOUSE_UP, sx, sy, true);
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    if (pressed && pressed.get() == t && t->stage()) dispatchMouse(t, Event::CLICK, sx, sy, true);
}

ListenerId Runtime::addAppListener(const std::string& type, std::function<void()> fn) {
    ListenerId id = nextId_++;
    appListeners_.push_back({id, type, std::move(fn)});
    return id;
}

void Runtime::removeAppListener(ListenerId id) {
    for (auto it = appListeners_.begin(); it != appListeners_.end(); ++it)
        if (it->id == id) {
            appListeners_.erase(it);
            return;
        }
}

void Runtime::dispatchApp(const std::string& type) {
    std::vector<std::function<void()>> fns;
    for (auto& l : appListeners_)
        if (l.type == type) fns.push_back(l.fn);
    for (auto& fn : fns) fn();
}

void Runtime::exit(int status) {
    exitRequested_ = true;
    exitStatus_ = status;
}

void Runtime::addTimer(Timer* t) {
    for (Timer* x : timers_)
        if (x == t) return;
    timers_.push_back(t);
}

void Runtime::removeTimer(Timer* t) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (*it == t) {
            timers_.erase(it);
            return;
        }
}

}  // namespace rt
