/*
 * Plays a symbol's timeline, keeping a clip's children in step with the keyframes of its layers
 * and running the actions of the frame it lands on. Moves of the playhead go through enterFrame,
 * which first lets syncTimeline bring the children up to date and then runs the symbol's actions
 * and the added script, so these see the new frame's children. syncTimeline compares each layer's
 * keyframe with live_, its record of the objects the timeline placed, keeps the instances that
 * carry over and has makeItem build the rest. Placed symbols are made through the library, so
 * building one clip can build others inside it.
 */
#include "platform/MovieClip.h"

#include "platform/Runtime.h"
#include "platform/Shape.h"

namespace rt {

namespace {

// Whether item b (of a later keyframe) is the same instance as item a (of the previous
// keyframe of the same layer): same kind and reference, and the same name, or both
// unnamed at the same position among their unnamed siblings of that reference.
int ordinalOf(const std::vector<Placement>& items, size_t i) {
    // Named siblings are not counted: of three items with one reference, the second of them named,
    // the third gets 1.
    int n = 0;
    for (size_t j = 0; j < i; ++j)
        if (items[j].kind == items[i].kind && items[j].ref == items[i].ref && items[j].name.empty())
            ++n;
    return n;
}

bool sameInstance(const std::vector<Placement>& as, size_t ai, const std::vector<Placement>& bs,
                  size_t bi) {
    const Placement& a = as[ai];
    const Placement& b = bs[bi];
    // Shapes never carry over, so each new keyframe builds its own.
    if (a.kind != b.kind || a.kind == Placement::SHAPE) return false;
    if (a.ref != b.ref) return false;
    // Unnamed text is static art of its keyframe: a new keyframe shows its own.
    if (a.kind == Placement::TEXT && (a.name.empty() || b.name.empty())) return false;
    // A named item never matches an unnamed one, since the names then differ.
    if (!a.name.empty() || !b.name.empty()) return a.name == b.name;
    return ordinalOf(as, ai) == ordinalOf(bs, bi);
}

bool sameTransform(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.alpha == b.alpha;
}

void applyTransform(DisplayObject& o, double x, double y, double rot, double sx, double sy,
                    double a) {
    o.x = x;
    o.y = y;
    o.setRotation(rot);
    o.scaleX = sx;
    o.scaleY = sy;
    o.alpha = a;
}

DisplayObjectPtr makeItem(const Placement& p) {
    DisplayObjectPtr obj;
    Library& lib = Runtime::get().library();
    switch (p.kind) {
        case Placement::SHAPE:
            obj = std::make_shared<Shape>(p.shape);
            break;
        case Placement::INSTANCE: {
            obj = lib.create(p.ref);
            // The clip has already entered frame 1 in its constructor; a frame of 0 leaves it as
            // that left it. The cast is needed because a registered class may make something other
            // than a clip.
            if (auto mc = std::dynamic_pointer_cast<MovieClip>(obj); mc && p.frame > 0)
                mc->gotoAndStop(p.frame);
            break;
        }
        case Placement::PICTURE: {
            auto pic = lib.picture(p.ref);
            if (!pic)
                throw AssetError(p.file + ":" + std::to_string(p.line) + ": no picture named '" +
                                 p.ref + "'");
            obj = std::make_shared<Bitmap>(pic);
            break;
        }
        case Placement::TEXT: {
            auto tf = std::make_shared<TextField>();
            tf->text = p.text;
            tf->format = p.format;
            tf->boxWidth = p.boxWidth;
            tf->boxHeight = p.boxHeight;
            obj = tf;
            break;
        }
    }
    obj->name = p.name;
    applyTransform(*obj, p.x, p.y, p.rotation, p.scaleX, p.scaleY, p.alpha);
    obj->visible = p.visible;
    // Clearing mouseEnabled covers the object itself, so a container has its children switched off
    // as well.
    if (p.noInput) {
        obj->mouseEnabled = false;
        if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(obj))
            c->mouseChildren = false;
    }
    return obj;
}

}  // namespace

MovieClip::MovieClip() { kind_ = Kind::CLIP; }

MovieClip::MovieClip(const std::string& symbolName) : className_(symbolName) {
    kind_ = Kind::CLIP;
    symbol_ = Runtime::get().library().symbol(symbolName);
    if (!symbol_) throw AssetError("no symbol named '" + symbolName + "' in the library");
    // Set before frame 1 is entered, so that a stop action there has the last word.
    playing_ = symbol_->frames > 1;
    enterFrame(1, true);
}

MovieClip::~MovieClip() = default;

std::string MovieClip::className() const {
    return className_.empty() ? std::string("MovieClip") : className_;
}

// The target is clamped: in a clip of 10 frames, 15 lands on 10 and 0 on 1. Going to the current
// frame only stops the clip; its actions and script do not run again.
void MovieClip::gotoAndStop(int f) {
    playing_ = false;
    f = std::clamp(f, 1, totalFrames());
    if (f != frame_) enterFrame(f, true);
}

void MovieClip::gotoAndPlay(int f) {
    // Set before the frame is entered, so a stop action on the target frame still halts the clip.
    playing_ = true;
    f = std::clamp(f, 1, totalFrames());
    if (f != frame_) enterFrame(f, true);
}

void MovieClip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames()) enterFrame(frame_ + 1, true);
}

void MovieClip::prevFrame() {
    playing_ = false;
    if (frame_ > 1) enterFrame(frame_ - 1, true);
}

void MovieClip::addFrameScript(int frame, std::function<void()> fn) {
    if (fn)
        scripts_[frame] = std::move(fn);
    else
        scripts_.erase(frame);
}

void MovieClip::advance() {
    if (!playing_ || totalFrames() <= 1) return;
    enterFrame(frame_ < totalFrames() ? frame_ + 1 : 1, true);
}

void MovieClip::enterFrame(int f, bool runActions) {
    // Updated before any action or script runs, so a goto from one of them to this same frame
    // finds nothing to enter and does not recurse.
    frame_ = f;
    syncTimeline(f);
    if (!runActions) return;
    if (symbol_) {
        auto it = symbol_->actions.find(f);
        if (it != symbol_->actions.end()) {
            for (const FrameAction& a : it->second) {
                switch (a.kind) {
                    case FrameAction::STOP:
                        playing_ = false;
                        break;
                    case FrameAction::PLAY:
                        playing_ = true;
                        break;
                    case FrameAction::GOTO_AND_STOP:
                        // The goto has already run the target frame's actions and script, so the
                        // rest of this frame's actions and its script are skipped, even when the
                        // target is this frame.
                        gotoAndStop(a.target);
                        return;
                    case FrameAction::GOTO_AND_PLAY:
                        gotoAndPlay(a.target);
                        return;
                }
            }
        }
    }
    auto s = scripts_.find(f);
    if (s != scripts_.end()) {
        auto fn = s->second;  // the script may replace itself
        fn();
    }
}

void MovieClip::syncTimeline(int f) {
    if (!symbol_) return;
    std::vector<Live> next;
    for (int li = 0; li < static_cast<int>(symbol_->layers.size()); ++li) {
        const Layer& layer = symbol_->layers[li];
        int k = layer.keyAt(f);
        // What this layer shows now.
        std::vector<Live> old;
        for (auto& l : live_)
            if (l.layer == li) old.push_back(l);
        // A layer's live objects all come from one keyframe, so the first one's key speaks for
        // them all.
        int oldKey = old.empty() ? -2 : old.front().key;
        if (old.empty()) {
            // Empty layers remember nothing; treat as a different keyframe.
            oldKey = -2;
        }
        // Within one keyframe the objects are left alone, so changes made by code last unless the
        // tween below overwrites them.
        if (k == oldKey || (k < 0 && old.empty())) {
            next.insert(next.end(), old.begin(), old.end());
        } else {
            // Each old object can be claimed once, so two matching placements never share one.
            std::vector<bool> kept(old.size(), false);
            if (k >= 0) {
                const Keyframe& key = layer.keys[k];
                for (size_t i = 0; i < key.items.size(); ++i) {
                    DisplayObjectPtr obj;
                    for (size_t j = 0; j < old.size() && !obj; ++j) {
                        if (kept[j]) continue;
                        // The old keyframe is looked up by its stored index, so matching also
                        // works for jumps backwards or over several keyframes.
                        const auto& oldItems = layer.keys[old[j].key].items;
                        if (sameInstance(oldItems, old[j].item, key.items, i)) {
                            kept[j] = true;
                            obj = old[j].obj;
                            const Placement& was = oldItems[old[j].item];
                            const Placement& now = key.items[i];
                            // An unchanged placement leaves the object's current transform as it
                            // is.
                            if (!sameTransform(was, now))
                                applyTransform(*obj, now.x, now.y, now.rotation, now.scaleX,
                                               now.scaleY, now.alpha);
                        }
                    }
                    if (!obj) obj = makeItem(key.items[i]);
                    next.push_back({li, k, static_cast<int>(i), obj});
                }
            }
            for (size_t j = 0; j < old.size(); ++j)
                if (!kept[j]) removeChild(old[j].obj.get());
        }
        // Tweens: move toward the next keyframe of the layer.
        if (k >= 0 && layer.keys[k].tween && k + 1 < static_cast<int>(layer.keys.size())) {
            const Keyframe& a = layer.keys[k];
            const Keyframe& b = layer.keys[k + 1];
            // With keyframes starting at 10 and 20, frame 15 gives 0.5, so an x going from 100 to
            // 200 is set to 150.
            double t = double(f - a.start) / double(b.start - a.start);
            for (auto& l : next) {
                // The list also holds the objects of the layers already handled.
                if (l.layer != li) continue;
                for (size_t bi = 0; bi < b.items.size(); ++bi) {
                    if (!sameInstance(a.items, l.item, b.items, bi)) continue;
                    const Placement& p = a.items[l.item];
                    const Placement& q = b.items[bi];
                    auto lerp = [t](double u, double v) { return u + (v - u) * t; };
                    // Rotation follows the plain difference, not the shortest way round: from 0 to
                    // 720, a quarter of the way is 180.
                    double dr = q.rotation - p.rotation;
                    applyTransform(*l.obj, lerp(p.x, q.x), lerp(p.y, q.y), p.rotation + dr * t,
                                   lerp(p.scaleX, q.scaleX), lerp(p.scaleY, q.scaleY),
                                   lerp(p.alpha, q.alpha));
                    break;
                }
            }
        }
    }
    // Place new objects right after the timeline object before them, keeping code-added
    // children where they are.
    DisplayObject* prev = nullptr;
    for (auto& l : next) {
        // With children A and X, where code added X, a new timeline object B that follows A goes
        // in at index 1, giving A, B, X. A kept object that code moved to another parent is
        // brought back here.
        if (l.obj->parent() != this) {
            int idx = prev ? getChildIndex(prev) + 1 : 0;
            addChildAt(l.obj, idx);
        }
        prev = l.obj.get();
    }
    live_ = std::move(next);
}

}  // namespace rt
