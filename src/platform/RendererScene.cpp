#include "platform/RendererScene.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

namespace rt {

using Kind = DisplayObject::Kind;

namespace {

/// Raster scales are kept on steps of an eighth of an octave (about 9 percent), rounded up,
/// so a scale tween re-rasterises a few times rather than every frame.
constexpr double kScaleStepsPerOctave = 8;
/// Renders between sweeps of the raster cache, and how long an unused raster is kept.
constexpr uint64_t kSweepEvery = 120;
constexpr uint64_t kKeepUnused = 240;
/// Renders between sweeps of the rasters not drawn lately, and how much such a sweep frees
/// before the C heap is asked to hand its free pages back.
constexpr uint64_t kStaleSweepEvery = 12;
constexpr size_t kTrimAfterBytes = 1u << 20;
/// A drawing whose whole raster would be larger than the target is rasterised only where
/// the target can show it, on a grid of this many raster pixels (so that a small move
/// keeps the same part).
constexpr long kPartGrid = 16;

/// A colour transform that vertex colours cannot express (offsets, or a colour channel
/// brightened past its own value).
bool needsTint(const ColorTransform& ct) {
    return ct.hasOffsets() || ct.redMultiplier > 1 || ct.greenMultiplier > 1 ||
           ct.blueMultiplier > 1;
}

bool colourMultiplied(const ColorTransform& ct) {
    return ct.redMultiplier != 1 || ct.greenMultiplier != 1 || ct.blueMultiplier != 1;
}

void appendNum(std::string& s, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g,", v);
    s += buf;
}

void appendInt(std::string& s, long long v) {
    s += std::to_string(v);
    s += ',';
}

double rasterScale(const Matrix& m) {
    double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!(s > 1e-6)) return 0;
    double steps = std::ceil(std::log2(s) * kScaleStepsPerOctave - 1e-9);
    return std::exp2(steps / kScaleStepsPerOctave);
}

/// Target pixels that a w x h box drawn through m can touch (one pixel of filter margin).
PixelRect touched(const Matrix& m, double w, double h) {
    Rect r = m.mapRect({0, 0, w, h});
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return {};
    // Far outside any target: clamp before converting to int.
    constexpr double kFar = 1 << 24;
    double l = std::clamp(std::floor(r.x) - 1, -kFar, kFar);
    double t = std::clamp(std::floor(r.y) - 1, -kFar, kFar);
    double rr = std::clamp(std::ceil(r.right()) + 1, -kFar, kFar);
    double bb = std::clamp(std::ceil(r.bottom()) + 1, -kFar, kFar);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l),
            static_cast<int>(bb - t)};
}

/// A colour that a raster of it may keep as one pixel: opaque, or transparent nothing.
bool plainColour(uint32_t c) { return (c >> 24) == 0xff || c == 0; }

/// Whether every pixel is the same opaque colour (or the same transparent nothing).
bool oneColour(const RasterImage& img) {
    const auto& px = img.pixels;
    if (img.oneColour) return px.size() == 1 && plainColour(px[0]);
    if (px.size() < 2) return false;
    const uint32_t c = px[0];
    if (!plainColour(c)) return false;
    return std::all_of(px.begin(), px.end(), [c](uint32_t p) { return p == c; });
}

/// Drawings whose raster would be at least this large are first made band by band, to find
/// a one-colour one before its whole size is taken.
constexpr size_t kBandedBytes = 1u << 20;

long floorTo(double v, long grid) { return static_cast<long>(std::floor(v / grid)) * grid; }
long ceilTo(double v, long grid) { return static_cast<long>(std::ceil(v / grid)) * grid; }

}  // namespace

void RendererScene::render(Stage& stage) {
    damage_.clear();
    ++frame_;
    Rect shown = stage.displayRect;
    if (shown.width <= 0 || shown.height <= 0) shown = {0, 0, 640, 960};
    if (shown.x != shown_.x || shown.y != shown_.y || shown.width != shown_.width ||
        shown.height != shown_.height)
        fullDamage_ = true;
    shown_ = shown;
    int tw = std::max(1, static_cast<int>(std::lround(shown_.width)));
    int th = std::max(1, static_cast<int>(std::lround(shown_.height)));
    if (prepareTarget(tw, th) || tw != targetW_ || th != targetH_) fullDamage_ = true;
    targetW_ = tw;
    targetH_ = th;

    items_.clear();
    Matrix view{1, 0, 0, 1, -shown_.x, -shown_.y};
    walk(stage, view, ColorTransform{});
    computeDamage();
    if (!damage_.empty()) compose(items_, damage_);
    lastItems_.swap(items_);
    trimCache();
}

RendererScene::Memo& RendererScene::memoFor(const DisplayObject& d) {
    if (d.renderOwner_ == id_) {
        auto* m = static_cast<Memo*>(d.renderMemo_);
        if (m->object == &d) return *m;
    } else if (d.renderOwner_ != 0) {
        return otherMemos_[&d];
    }
    Memo* m = nullptr;
    if (!freeMemos_.empty()) {
        m = freeMemos_.back();
        freeMemos_.pop_back();
        *m = Memo{};
    } else {
        memos_.push_back(std::make_unique<Memo>());
        m = memos_.back().get();
    }
    m->object = &d;
    d.renderOwner_ = id_;
    d.renderMemo_ = m;
    return *m;
}

void RendererScene::walk(DisplayObject& d, const Matrix& parentM, const ColorTransform& parentCt) {
    if (!d.visible) return;
    Matrix m = parentM * d.localMatrix();
    ColorTransform own = d.colorTransform;
    own.alphaMultiplier *= d.alpha;
    ColorTransform ct = parentCt.concat(own);
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
    const PixelRect target{0, 0, targetW_, targetH_};

    if (d.isContainer()) {
        for (const auto& child : static_cast<DisplayObjectContainer&>(d).children())
            if (child) walk(*child, m, ct);
    } else if (d.kind() == DisplayObject::Kind::SHAPE) {
        auto* sh = static_cast<Shape*>(&d);
        if (!sh->data || sh->data->cmds.empty()) return;
        double s = rasterScale(m);
        if (s <= 0) return;
        const ShapeData* data = sh->data.get();
        Memo& memo = memoFor(d);
        if (memo.recipe.kind != d.kind() || memo.recipe.content != data ||
            memo.recipe.id != data->id || memo.recipe.scale != s)
            memo.layout = Rasterizer::shapeLayout(*data, s);
        ShapeLayout whole = memo.layout;
        if (whole.empty()) return;
        double ls = whole.scale;
        Matrix toTarget = m * Matrix{1 / ls, 0, 0, 1 / ls, whole.x0 / ls, whole.y0 / ls};
        double ww = static_cast<double>(whole.x1 - whole.x0);
        double wh = static_cast<double>(whole.y1 - whole.y0);
        if (!touched(toTarget, ww, wh).intersects(target)) return;
        ShapeLayout part = whole;
        if (ww * wh > static_cast<double>(targetW_) * targetH_) {
            // Only the part of the raster that the target shows (the loading cover's disc
            // is many times the screen).
            Matrix back = toTarget.inverted();
            Rect seen =
                back.mapRect({0, 0, static_cast<double>(targetW_), static_cast<double>(targetH_)});
            if (std::isfinite(seen.x) && std::isfinite(seen.y) && std::isfinite(seen.width) &&
                std::isfinite(seen.height)) {
                part.x0 = std::max(whole.x0, whole.x0 + floorTo(seen.x - 2, kPartGrid));
                part.y0 = std::max(whole.y0, whole.y0 + floorTo(seen.y - 2, kPartGrid));
                part.x1 = std::min(whole.x1, whole.x0 + ceilTo(seen.right() + 2, kPartGrid));
                part.y1 = std::min(whole.y1, whole.y0 + ceilTo(seen.bottom() + 2, kPartGrid));
                if (part.x1 <= part.x0 || part.y1 <= part.y0) return;
            }
        }
        auto same = [&](const Recipe& r) {
            return r.kind == Kind::SHAPE && r.content == data && r.id == data->id && r.scale == s &&
                   r.x0 == part.x0 && r.y0 == part.y0 && r.x1 == part.x1 && r.y1 == part.y1;
        };
        auto build = [&] {
            Recipe r;
            r.kind = Kind::SHAPE;
            r.content = data;
            r.id = data->id;
            r.scale = s;
            r.x0 = part.x0;
            r.y0 = part.y0;
            r.x1 = part.x1;
            r.y1 = part.y1;
            return r;
        };
        auto key = [&] {
            key_ = "S";
            key_ += std::to_string(data->id);
            key_ += '@';
            appendNum(key_, s);
            if (part.x0 != whole.x0 || part.y0 != whole.y0 || part.x1 != whole.x1 ||
                part.y1 != whole.y1) {
                key_ += '#';
                appendInt(key_, part.x0);
                appendInt(key_, part.y0);
                appendInt(key_, part.x1);
                appendInt(key_, part.y1);
            }
        };
        const size_t bytes =
            4 * static_cast<size_t>(part.x1 - part.x0) * static_cast<size_t>(part.y1 - part.y0);
        addItem(d, m, ct, true, memo, same, build, key, bytes, [data, whole, part, bytes] {
            return bytes >= kBandedBytes ? Rasterizer::shapeOrColour(*data, whole, part)
                                         : Rasterizer::shape(*data, whole, part);
        });
    } else if (d.kind() == DisplayObject::Kind::BITMAP) {
        auto* bm = static_cast<Bitmap*>(&d);
        const BitmapData* bd = bm->bitmapData.get();
        if (!bd || bd->width <= 0 || bd->height <= 0) return;
        if (!touched(m, bd->width, bd->height).intersects(target)) return;
        uint64_t drawingId = bd->drawing ? bd->drawing->id : 0;
        auto same = [&](const Recipe& r) {
            return r.kind == Kind::BITMAP && r.content == bd && r.id == drawingId &&
                   r.x1 == bd->width && r.y1 == bd->height && r.name == bd->name;
        };
        auto build = [&] {
            Recipe r;
            r.kind = Kind::BITMAP;
            r.content = bd;
            r.id = drawingId;
            r.name = bd->name;
            r.x1 = bd->width;
            r.y1 = bd->height;
            return r;
        };
        auto key = [&] {
            key_ = "P";
            key_ += std::to_string(bd->drawing ? bd->drawing->id : 0);
            key_ += ':';
            key_ += bd->name;
            key_ += ':';
            key_ += std::to_string(bd->width) + "x" + std::to_string(bd->height);
        };
        const size_t bytes = 4 * static_cast<size_t>(bd->width) * static_cast<size_t>(bd->height);
        addItem(d, m, ct, bm->smoothing, memoFor(d), same, build, key, bytes,
                [bd] { return Rasterizer::picture(*bd); });
    } else if (d.kind() == DisplayObject::Kind::TEXT) {
        auto* tf = static_cast<TextField*>(&d);
        if (tf->text.empty()) return;
        double s = rasterScale(m);
        if (s <= 0) return;
        if (!touched(m, tf->boxWidth, tf->boxHeight).intersects(target)) return;
        const TextFormat& f = tf->format;
        auto same = [&](const Recipe& r) {
            return r.kind == Kind::TEXT && r.content == tf && r.scale == s &&
                   r.boxWidth == tf->boxWidth && r.boxHeight == tf->boxHeight &&
                   r.wordWrap == tf->wordWrap && r.text == tf->text && r.format == f;
        };
        auto build = [&] {
            Recipe r;
            r.kind = Kind::TEXT;
            r.content = tf;
            r.scale = s;
            r.text = tf->text;
            r.format = f;
            r.boxWidth = tf->boxWidth;
            r.boxHeight = tf->boxHeight;
            r.wordWrap = tf->wordWrap;
            return r;
        };
        auto key = [&] {
            key_ = "T";
            appendNum(key_, s);
            appendNum(key_, tf->boxWidth);
            appendNum(key_, tf->boxHeight);
            appendNum(key_, f.size);
            appendInt(key_, f.color);
            appendInt(key_, f.outlineColor);
            appendNum(key_, f.outlineWidth);
            appendNum(key_, f.leading);
            key_ += f.bold ? 'b' : 'n';
            key_ += static_cast<char>('0' + f.align);
            key_ += tf->wordWrap ? 'w' : 'n';
            key_ += f.font;
            key_ += '\x1f';
            key_ += tf->text;
        };
        const size_t bytes = 4 * static_cast<size_t>(std::ceil(tf->boxWidth * s)) *
                             static_cast<size_t>(std::ceil(tf->boxHeight * s));
        addItem(d, m, ct, true, memoFor(d), same, build, key, bytes, [tf, s] {
            return Rasterizer::text(tf->text, tf->format, tf->boxWidth, tf->boxHeight, tf->wordWrap,
                                    s);
        });
    }
}

/// Adds the raster cached under key_ (made by `make` when missing, about `bytes` large),
/// drawn through m with the colour transform ct; `same` tells whether the memo's recipe
/// still holds, `build` makes the recipe anew. What the compositor cannot apply while
/// drawing goes into a tinted raster of its own.
template <class Same, class Build, class Key, class Make>
void RendererScene::addItem(const DisplayObject& d, const Matrix& m, const ColorTransform& ct,
                            bool smooth, Memo& memo, Same&& same, Build&& build, Key&& key,
                            size_t bytes, Make&& make) {
    bool tinted = needsTint(ct) || (bakesMultipliers() && colourMultiplied(ct));
    // With an alpha offset the alpha cannot be split off into a multiplier.
    bool bakeAlpha = tinted && ct.alphaOffset != 0;
    ColorTransform tint;
    if (tinted) {
        tint = ct;
        if (!bakeAlpha) tint.alphaMultiplier = 1;
    }
    memo.frame = frame_;
    // An unchanged object is compared with what its raster was made from, in place: the
    // recipe (strings and all) is built only when it changed.
    std::shared_ptr<CachedRaster> found =
        same(memo.recipe) && memo.recipe.tint == tint ? memo.entry.lock() : nullptr;
    if (!found) {
        std::shared_ptr<CachedRaster> was = memo.entry.lock();
        Recipe now = build();
        // The step of a scale tween its object has gone past goes at once, unless it was
        // drawn in this frame: a tween would otherwise fill the cache with steps that are
        // never drawn again (a screen sliding in, the loading cover's disc). It goes before
        // the next step is made, so that the two are never held at once.
        if (was && was->lastUsed != frame_ && memo.recipe.kind == now.kind &&
            memo.recipe.content == now.content && memo.recipe.scale != now.scale)
            dropRaster(was.get());
        was.reset();
        found = findOrMake(tinted, bakeAlpha, ct, key, bytes, make);
        memo.recipe = std::move(now);
        memo.recipe.tint = tint;
        memo.entry = found;
    }
    place(d, m, ct, smooth, tinted, bakeAlpha, *found);
}

template <class Key, class Make>
std::shared_ptr<CachedRaster> RendererScene::findOrMake(bool tinted, bool bakeAlpha,
                                                        const ColorTransform& ct, Key&& key,
                                                        size_t bytes, Make&& make) {
    key();
    if (tinted) {
        key_ += "|t";
        appendNum(key_, ct.redMultiplier);
        appendNum(key_, ct.greenMultiplier);
        appendNum(key_, ct.blueMultiplier);
        appendNum(key_, std::round(ct.redOffset));
        appendNum(key_, std::round(ct.greenOffset));
        appendNum(key_, std::round(ct.blueOffset));
        if (bakeAlpha) {
            appendNum(key_, ct.alphaMultiplier);
            appendNum(key_, std::round(ct.alphaOffset));
        }
    }
    auto it = cache_.find(key_);
    if (it == cache_.end()) {
        // Room is made as rasters come, not only after the frame (a new screen's rasters
        // would otherwise pile onto a full cache of the last one's), and before each is
        // made (the old ones' pages go back before the new one's are taken).
        freeUnused(bytes);
        auto e = std::make_shared<CachedRaster>();
        e->img = make();
        if (tinted && !e->img.empty()) {
            ColorTransform t = ct;
            t.redOffset = std::round(t.redOffset);
            t.greenOffset = std::round(t.greenOffset);
            t.blueOffset = std::round(t.blueOffset);
            t.alphaOffset = std::round(t.alphaOffset);
            Rasterizer::tint(e->img, t, bakeAlpha);
            // Tinted past a colour one pixel may stand for: all its pixels, as made whole.
            if (e->img.oneColour && !plainColour(e->img.pixels[0])) {
                e->img.pixels.assign(static_cast<size_t>(e->img.width) * e->img.height,
                                     e->img.pixels[0]);
                e->img.oneColour = false;
            }
        }
        e->serial = ++serials_;
        e->width = e->img.width;
        e->height = e->img.height;
        e->originX = e->img.originX;
        e->originY = e->img.originY;
        e->scale = e->img.scale;
        if (oneColour(e->img)) {
            e->uniform = true;
            e->colour = e->img.pixels[0];
            e->img.pixels = std::vector<uint32_t>{e->colour};  // the old buffer goes
            e->img.width = e->img.height = 1;
            e->img.oneColour = false;
        }
        e->bytes = e->img.pixels.size() * sizeof(uint32_t);
        freeUnused(e->bytes);
        if (!e->img.empty()) e->handle = makeHandle(*e);
        cacheBytes_ += e->bytes;
        it = cache_.emplace(key_, std::move(e)).first;
    }
    return it->second;
}

void RendererScene::place(const DisplayObject& d, const Matrix& m, const ColorTransform& ct,
                          bool smooth, bool tinted, bool bakeAlpha, CachedRaster& e) {
    e.lastUsed = frame_;
    if (e.width <= 0 || e.height <= 0 || !(e.scale > 0)) return;

    DrawItem item;
    item.object = &d;
    item.raster = e.serial;
    item.entry = &e;
    item.smooth = smooth;
    double alpha = bakeAlpha ? 1.0 : std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    if (std::lround(alpha * 255) == 0) return;
    item.a = static_cast<float>(alpha);
    if (!tinted) {
        item.r = static_cast<float>(std::clamp(ct.redMultiplier, 0.0, 1.0));
        item.g = static_cast<float>(std::clamp(ct.greenMultiplier, 0.0, 1.0));
        item.b = static_cast<float>(std::clamp(ct.blueMultiplier, 0.0, 1.0));
    }
    item.m = m * Matrix{1 / e.scale, 0, 0, 1 / e.scale, e.originX, e.originY};
    item.bounds = touched(item.m, e.width, e.height).intersected({0, 0, targetW_, targetH_});
    if (item.bounds.empty()) return;
    items_.push_back(item);
}

void RendererScene::computeDamage() {
    const PixelRect target{0, 0, targetW_, targetH_};
    if (fullDamage_) {
        fullDamage_ = false;
        damage_ = {target};
        return;
    }
    bool aligned = items_.size() == lastItems_.size();
    for (size_t i = 0; aligned && i < items_.size(); ++i)
        aligned = items_[i].object == lastItems_[i].object;
    if (aligned) {
        // The same objects in the same order (a frame in which things only move or turn):
        // each changed one damages where it was and where it is.
        std::vector<PixelRect> rects;
        for (size_t i = 0; i < items_.size(); ++i) {
            items_[i].fresh = !items_[i].drawsLike(lastItems_[i]);
            if (items_[i].fresh) {
                rects.push_back(items_[i].bounds.intersected(target));
                rects.push_back(lastItems_[i].bounds.intersected(target));
            }
        }
        if (!rects.empty()) damage_ = mergeDamage(std::move(rects), kMaxDamageRects);
        return;
    }

    std::unordered_map<const DisplayObject*, size_t> last;
    last.reserve(lastItems_.size());
    for (size_t j = 0; j < lastItems_.size(); ++j) last.emplace(lastItems_[j].object, j);
    std::vector<char> seen(lastItems_.size(), 0);
    std::vector<PixelRect> rects;
    // Unchanged items by their index in the last frame, in this frame's order.
    std::vector<size_t> kept;
    std::vector<size_t> keptNow;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& cur = items_[i];
        auto it = last.find(cur.object);
        if (it != last.end() && !seen[it->second] && lastItems_[it->second].drawsLike(cur)) {
            seen[it->second] = 1;
            items_[i].fresh = false;
            kept.push_back(it->second);
            keptNow.push_back(i);
            continue;
        }
        rects.push_back(cur.bounds);
        if (it != last.end() && !seen[it->second]) {
            seen[it->second] = 1;
            rects.push_back(lastItems_[it->second].bounds);
        }
    }
    for (size_t j = 0; j < lastItems_.size(); ++j)
        if (!seen[j]) rects.push_back(lastItems_[j].bounds);
    // Unchanged items whose order among themselves changed are drawn again where they stand.
    std::vector<size_t> order = kept;
    std::sort(order.begin(), order.end());
    for (size_t k = 0; k < kept.size(); ++k)
        if (kept[k] != order[k]) rects.push_back(items_[keptNow[k]].bounds);

    for (auto& r : rects) r = r.intersected(target);
    damage_ = mergeDamage(std::move(rects), kMaxDamageRects);
}

namespace {

/// Adds r to rects, folding in every rectangle it overlaps until it overlaps none.
void addFolded(std::vector<PixelRect>& rects, PixelRect r) {
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].intersects(r)) {
                r = r.united(rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

}  // namespace

std::vector<PixelRect> RendererScene::mergeDamage(std::vector<PixelRect> rects, int maxRects) {
    std::vector<PixelRect> out;
    for (const PixelRect& r : rects)
        if (!r.empty()) addFolded(out, r);
    while (static_cast<int>(out.size()) > std::max(1, maxRects)) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                long long waste = out[i].united(out[j]).area() - out[i].area() - out[j].area();
                if (best < 0 || waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        PixelRect u = out[bi].united(out[bj]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bi));
        addFolded(out, u);
    }
    return out;
}

void RendererScene::dropRaster(const CachedRaster* r) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.get() == r) {
            dropRaster(it);
            return;
        }
}

RendererScene::Cache::iterator RendererScene::dropRaster(Cache::iterator it) {
    if (it->second->handle) freeHandle(it->second->handle);
    cacheBytes_ -= it->second->bytes;
    return cache_.erase(it);
}

void RendererScene::trimCache() {
    if (frame_ % kSweepEvery == 0) {
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->second->lastUsed + kKeepUnused < frame_ ? dropRaster(it) : std::next(it);
        // Objects not drawn lately may be gone: their memos go.
        for (auto& m : memos_)
            if (m->object && m->frame + kKeepUnused < frame_) {
                m->object = nullptr;
                m->entry.reset();
                freeMemos_.push_back(m.get());
            }
        for (auto it = otherMemos_.begin(); it != otherMemos_.end();)
            it = it->second.frame + kKeepUnused < frame_ ? otherMemos_.erase(it) : std::next(it);
    }
    if (frame_ % kStaleSweepEvery == 0 && frame_ > kStaleFrames) {
        const size_t had = cacheBytes_;
        freeUnused(0, kStaleBudgetBytes, frame_ - kStaleFrames);
        // The heap's free pages among them go back as well.
        if (had - cacheBytes_ >= kTrimAfterBytes) malloc_trim(0);
    }
    freeUnused(0);
}

void RendererScene::freeUnused(size_t incoming, size_t budget, uint64_t before) {
    if (cacheBytes_ + incoming <= budget) return;
    if (before == 0) before = frame_;
    // Over budget: the largest rasters not drawn since `before` go first.
    // Erasing one entry leaves the iterators to the others valid.
    std::vector<Cache::iterator> unused;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second->lastUsed < before) unused.push_back(it);
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second->bytes > b->second->bytes; });
    for (auto it : unused) {
        if (cacheBytes_ + incoming <= budget) break;
        dropRaster(it);
    }
}

void RendererScene::releaseRasters() {
    for (auto it = cache_.begin(); it != cache_.end();) it = dropRaster(it);
    // The old screen's texts loaded fonts at every size and scale they were drawn at.
    Rasterizer::releaseFontCaches();
    // The last frame's items point at the rasters just freed.
    lastItems_.clear();
    fullDamage_ = true;
}

void RendererScene::releaseAll() {
    for (auto& [k, e] : cache_)
        if (e->handle) freeHandle(e->handle);
    cache_.clear();
    memos_.clear();
    freeMemos_.clear();
    id_ = ++renderers_;  // objects still pointing at the old memos no longer match
    otherMemos_.clear();
    cacheBytes_ = 0;
    lastItems_.clear();
    items_.clear();
    fullDamage_ = true;
}

}  // namespace rt
