// Pixels of rendered frames, composed by GL and by cairo, and what each frame repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TestRuntime.h"
#include "platform/Bitmap.h"
#include "platform/OffscreenView.h"
#include "platform/Rasterizer.h"
#include "platform/RendererScene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

namespace {

using Backend = rt::OffscreenView::Backend;

constexpr uint32_t RED = 0xff0000, WHITE = 0xffffff, BLACK = 0x000000;

/// A text field at (x, y) whose box is w by h, in type of `size` pixels.
std::shared_ptr<rt::TextField> textBox(double x, double y, double w, double h, double size,
                                       const std::string& text) {
    auto t = std::make_shared<rt::TextField>();
    t->x = x;
    t->y = y;
    t->boxWidth = w;
    t->boxHeight = h;
    t->format.size = size;
    t->text = text;
    return t;
}

rt::ShapeDataPtr rectData(double x, double y, double w, double h, rt::Rgba color) {
    auto d = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd c;
    c.kind = rt::ShapeCmd::RECT;
    c.v = {x, y, w, h};
    c.fill.on = true;
    c.fill.color = color;
    d->cmds.push_back(c);
    d->id = rt::ShapeData::nextId();
    return d;
}

std::shared_ptr<rt::Shape> rect(double x, double y, double w, double h,
                                rt::Rgba color = 0xff0000ff) {
    return std::make_shared<rt::Shape>(rectData(x, y, w, h, color));
}

std::shared_ptr<rt::Sprite> sprite(double x, double y, double rot = 0, double sx = 1,
                                   double sy = 1) {
    auto s = std::make_shared<rt::Sprite>();
    s->x = x;
    s->y = y;
    s->setRotation(rot);
    s->scaleX = sx;
    s->scaleY = sy;
    return s;
}

/// A rendered frame read back from the target.
struct Frame {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    uint32_t rgb(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xffffff; }
    int darkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (((rgb(x, y) >> 8) & 0xff) < 128) ++n;
        return n;
    }
    double darkCentreX(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (((rgb(x, y) >> 8) & 0xff) < 128) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n : -1;
    }
};

::testing::AssertionResult near(uint32_t got, uint32_t want, int tol = 3) {
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xff, w = (want >> shift) & 0xff;
        if (std::abs(g - w) > tol) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "got %06x, want %06x", got, want);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

class RenderFixture {
  public:
    TestRuntime rt{false};
    std::unique_ptr<rt::OffscreenView> view;
    std::string err;
    rt::Stage& stage() { return rt->stage(); }
    bool open(Backend b, int w = 640, int h = 960) {
        view = rt::OffscreenView::open(w, h, err, b);
        return view != nullptr;
    }
    Frame render() {
        Frame f;
        view->renderer().render(stage());
        std::string e;
        EXPECT_TRUE(view->renderer().readPixels(f.px, f.w, f.h, e)) << e;
        return f;
    }
};

const char* backendName(Backend b) { return b == Backend::ACCELERATED ? "gl" : "software"; }

struct Probe {
    int x, y;
    uint32_t rgb;
};

struct TreeCase {
    const char* name;
    std::function<void(rt::Stage&)> build;
    std::vector<Probe> probes;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

const TreeCase kTrees[] = {
    {"RectWhereExpected",
     [](rt::Stage& s) {
         auto r = rect(0, 0, 100, 100);
         r->x = 50;
         r->y = 50;
         s.addChild(r);
     },
     {{51, 51, RED}, {148, 148, RED}, {151, 100, WHITE}, {100, 48, WHITE}, {300, 300, WHITE}}},
    {"RotatedChild",
     // A quarter turn clockwise maps the bar's local +x onto the stage's +y.
     [](rt::Stage& s) {
         auto p = sprite(320, 480, 90);
         p->addChild(rect(0, 0, 100, 20));
         s.addChild(p);
     },
     {{310, 530, RED}, {310, 575, RED}, {325, 530, WHITE}, {370, 490, WHITE}}},
    {"ParentScaleAndRotationCompose",
     // Scaled 2 x 0.5 inside the turned parent, inside a moved grandparent: 10 wide, 200 tall.
     [](rt::Stage& s) {
         auto g = sprite(-100, 0);
         auto p = sprite(420, 480, 90, 2, 0.5);
         p->addChild(rect(0, 0, 100, 20));
         g->addChild(p);
         s.addChild(g);
     },
     {{315, 490, RED}, {315, 670, RED}, {305, 600, WHITE}, {315, 690, WHITE}}},
    {"AlphaZeroIsNotDrawn",
     [](rt::Stage& s) {
         auto r = rect(0, 0, 100, 100);
         r->alpha = 0;
         s.addChild(r);
     },
     {{50, 50, WHITE}}},
    {"HiddenSubtreeIsNotDrawn",
     [](rt::Stage& s) {
         auto p = sprite(0, 0);
         p->visible = false;
         p->addChild(rect(0, 0, 100, 100));
         s.addChild(p);
         s.addChild(rect(200, 0, 100, 100));
     },
     {{50, 50, WHITE}, {250, 50, RED}}},
    {"AlphaMultipliesDownTheTree",
     [](rt::Stage& s) {
         auto p = sprite(0, 0);
         p->alpha = 0.5;
         auto r = rect(0, 0, 100, 100);
         r->colorTransform.alphaMultiplier = 0.5;
         p->addChild(r);
         s.addChild(p);
     },
     {{50, 50, 0xffbfbf}}},
    {"ColourOffsetTintsTheRaster",
     [](rt::Stage& s) {
         auto r = rect(0, 0, 100, 100, 0x000000ff);
         r->colorTransform.redOffset = 255;
         s.addChild(r);
     },
     {{50, 50, RED}}},
    {"ColourMultiplierDarkensAChannel",
     [](rt::Stage& s) {
         auto p = sprite(0, 0);
         p->colorTransform.redMultiplier = 0;
         auto r = rect(0, 0, 100, 100, 0xffffffff);
         p->addChild(r);
         s.addChild(p);
         s.addChild(rect(200, 0, 100, 100, 0x000000ff));
     },
     {{50, 50, 0x00ffff}, {250, 50, BLACK}}},
    {"PictureTopLeftAtOrigin",
     [](rt::Stage& s) {
         auto bd = std::make_shared<rt::BitmapData>();
         bd->name = "TestPic";
         bd->width = 40;
         bd->height = 30;
         bd->drawing = rectData(0, 0, 40, 30, 0xff0000ff);
         auto b = std::make_shared<rt::Bitmap>(bd);
         b->x = 200;
         b->y = 300;
         s.addChild(b);
     },
     {{202, 302, RED}, {238, 328, RED}, {243, 310, WHITE}, {220, 333, WHITE}}},
};

class TreeRender : public ::testing::TestWithParam<std::tuple<Backend, TreeCase>> {};

TEST_P(TreeRender, Pixels) {
    const auto& [backend, c] = GetParam();
    RenderFixture fx;
    if (!fx.open(backend)) GTEST_SKIP() << fx.err;
    c.build(fx.stage());
    Frame f = fx.render();
    ASSERT_EQ(f.w, 640);
    ASSERT_EQ(f.h, 960);
    for (const auto& p : c.probes) EXPECT_TRUE(near(f.rgb(p.x, p.y), p.rgb)) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Render, TreeRender,
                         ::testing::Combine(::testing::Values(Backend::ACCELERATED,
                                                              Backend::SOFTWARE),
                                            ::testing::ValuesIn(kTrees)),
                         [](const auto& p) {
                             return std::string(backendName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

TEST(Render, CachedRasterFollowsChangedContent) {
    RenderFixture fx;
    if (!fx.open(Backend::ACCELERATED)) GTEST_SKIP() << fx.err;
    auto r = rect(0, 0, 100, 100);
    fx.stage().addChild(r);
    EXPECT_TRUE(near(fx.render().rgb(50, 50), RED));
    r->data = rectData(0, 0, 100, 100, 0x0000ffff);
    EXPECT_TRUE(near(fx.render().rgb(50, 50), 0x0000ff));
    // A scale change re-rasterises instead of stretching the old raster's edge.
    r->scaleX = r->scaleY = 3;
    Frame f = fx.render();
    EXPECT_TRUE(near(f.rgb(290, 290), 0x0000ff));
    EXPECT_TRUE(near(f.rgb(305, 150), WHITE));
    // Tinted rasters are kept per colour transform: each change shows.
    r->colorTransform.redOffset = 255;
    EXPECT_TRUE(near(fx.render().rgb(50, 50), 0xff00ff));
    r->colorTransform.redOffset = 0;
    r->colorTransform.greenOffset = 255;
    EXPECT_TRUE(near(fx.render().rgb(50, 50), 0x00ffff));
    r->colorTransform = rt::ColorTransform{};
    EXPECT_TRUE(near(fx.render().rgb(50, 50), 0x0000ff));

    auto t = textBox(400, 0, 200, 40, 30, "WWW");
    fx.stage().addChild(t);
    EXPECT_GT(fx.render().darkIn(400, 0, 600, 40), 100);
    t->text = ".";
    EXPECT_LT(fx.render().darkIn(400, 0, 600, 40), 60);
}

TEST(Render, TextLinesAlignmentAndBox) {
    RenderFixture fx;
    if (!fx.open(Backend::ACCELERATED)) GTEST_SKIP() << fx.err;
    double centre[3];
    for (int align : {rt::TextFormat::LEFT, rt::TextFormat::CENTER, rt::TextFormat::RIGHT}) {
        SCOPED_TRACE(align);
        fx.stage().removeChildren();
        // Two lines, then a third that the box cuts off.
        auto t = textBox(100, 100, 400, 56, 24, "Kelvara\rテスト\nhidden");
        t->format.align = align;
        fx.stage().addChild(t);
        Frame f = fx.render();
        EXPECT_GT(f.darkIn(100, 100, 500, 128), 40);
        EXPECT_GT(f.darkIn(100, 128, 500, 156), 40);
        EXPECT_EQ(f.darkIn(0, 156, 640, 300), 0);
        EXPECT_EQ(f.darkIn(0, 0, 640, 100), 0);
        centre[align] = f.darkCentreX(100, 100, 500, 156);
    }
    EXPECT_LT(centre[0] + 50, centre[1]);
    EXPECT_LT(centre[1] + 50, centre[2]);
    EXPECT_NEAR(centre[1], 300, 20);
}

/// Both compositors map the display rect onto the window, each in its own code.
class Letterbox : public ::testing::TestWithParam<Backend> {};

TEST_P(Letterbox, TargetCoversTheDisplayRect) {
    struct Case {
        rt::Rect display;
        int w, h;
        Probe inside, outside;
    };
    const Case cases[] = {
        // Wider screen: the display reaches 40 units left of the design area.
        {{-40, 0, 720, 960}, 720, 960, {45, 5, RED}, {35, 5, WHITE}},
        // Taller screen: the design area at the top, spare height below.
        {{0, 0, 640, 1136}, 640, 1136, {5, 5, RED}, {5, 1100, WHITE}},
    };
    RenderFixture fx;
    if (!fx.open(GetParam())) GTEST_SKIP() << fx.err;
    fx.stage().addChild(rect(0, 0, 20, 20));
    for (const auto& c : cases) {
        fx.stage().displayRect = c.display;
        Frame f = fx.render();
        ASSERT_EQ(f.w, c.w);
        ASSERT_EQ(f.h, c.h);
        EXPECT_TRUE(near(f.rgb(c.inside.x, c.inside.y), c.inside.rgb));
        EXPECT_TRUE(near(f.rgb(c.outside.x, c.outside.y), c.outside.rgb));
    }
}

TEST_P(Letterbox, WindowToStageFollowsTheLetterbox) {
    struct Case {
        int winW, winH;
        rt::Rect display;
        double wx, wy, sx, sy;
    };
    const Case cases[] = {
        {640, 960, {0, 0, 640, 960}, 320, 480, 320, 480},
        // Wide window: bars left and right, 320 pixels each.
        {1280, 960, {0, 0, 640, 960}, 320, 0, 0, 0},
        {1280, 960, {0, 0, 640, 960}, 960, 960, 640, 960},
        // Tall window: bars above and below.
        {640, 1920, {0, 0, 640, 960}, 0, 480, 0, 0},
        {640, 1920, {0, 0, 640, 960}, 640, 1440, 640, 960},
        // Half size: every window pixel is two design units.
        {320, 480, {0, 0, 640, 960}, 100, 50, 200, 100},
        // A widened display starts left of the design area.
        {720, 960, {-40, 0, 720, 960}, 0, 0, -40, 0},
    };
    RenderFixture fx;
    if (!fx.open(GetParam())) GTEST_SKIP() << fx.err;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy);
        fx.view->resize(c.winW, c.winH);
        fx.stage().displayRect = c.display;
        fx.view->renderer().render(fx.stage());
        double sx = 0, sy = 0;
        fx.view->renderer().windowToStage(c.wx, c.wy, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1e-6);
        EXPECT_NEAR(sy, c.sy, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Render, Letterbox,
                         ::testing::Values(Backend::ACCELERATED, Backend::SOFTWARE),
                         [](const auto& p) { return std::string(backendName(p.param)); });

/// A small tree of every kind of drawn object.
struct DamageScene {
    std::shared_ptr<rt::Shape> box;
    std::shared_ptr<rt::Sprite> group;
    std::shared_ptr<rt::TextField> text;
    std::shared_ptr<rt::Bitmap> picture;
    explicit DamageScene(rt::Stage& s) {
        box = rect(0, 0, 100, 100);
        box->x = box->y = 50;
        s.addChild(box);
        group = sprite(300, 300);
        group->addChild(rect(0, 0, 80, 40, 0x0000ffff));
        s.addChild(group);
        text = std::make_shared<rt::TextField>();
        text->x = 100;
        text->y = 600;
        text->boxWidth = 300;
        text->boxHeight = 40;
        text->text = "Kelvara";
        s.addChild(text);
        picture = std::make_shared<rt::Bitmap>(pictureData("pic#1", 0x00ff00ff));
        picture->x = 400;
        picture->y = 700;
        s.addChild(picture);
    }
    static rt::BitmapDataPtr pictureData(const std::string& name, rt::Rgba color) {
        auto bd = std::make_shared<rt::BitmapData>();
        bd->name = name;
        bd->width = 60;
        bd->height = 50;
        bd->drawing = rectData(0, 0, 60, 50, color);
        return bd;
    }
};

struct DamageCase {
    const char* name;
    std::function<void(rt::Stage&, DamageScene&)> change;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kChanges[] = {
    {"Move", [](rt::Stage&, DamageScene& d) { d.box->x += 30; }},
    {"Turn", [](rt::Stage&, DamageScene& d) { d.group->setRotation(30); }},
    {"Hide", [](rt::Stage&, DamageScene& d) { d.group->visible = false; }},
    {"Alpha", [](rt::Stage&, DamageScene& d) { d.box->alpha = 0.5; }},
    {"Colour", [](rt::Stage&, DamageScene& d) { d.picture->colorTransform.redOffset = 200; }},
    {"Text", [](rt::Stage&, DamageScene& d) { d.text->text = "Turn"; }},
    // As the web view shows a new page: a new picture under a new name.
    {"NewPicture",
     [](rt::Stage&, DamageScene& d) {
         d.picture->bitmapData = DamageScene::pictureData("pic#2", 0xff00ffff);
     }},
    {"Reorder", [](rt::Stage& s, DamageScene& d) { s.setChildIndex(d.box.get(), 3); }},
    {"Remove", [](rt::Stage& s, DamageScene& d) { s.removeChild(d.text.get()); }},
    {"Add", [](rt::Stage& s, DamageScene&) { s.addChild(rect(500, 100, 40, 40)); }},
};

/// How many pixels of `got` differ by more than one from the stage rendered afresh by a new
/// compositor of the kind (cairo's rounding of a faded, turned raster varies by one with the
/// clip that frames it); -1 when none opens.
int differFromFresh(Backend b, rt::Stage& stage, const Frame& got) {
    RenderFixture fresh;
    if (!fresh.open(b)) return -1;
    fresh.view->renderer().render(stage);
    Frame want;
    std::string e;
    if (!fresh.view->renderer().readPixels(want.px, want.w, want.h, e) ||
        got.px.size() != want.px.size())
        return -1;
    int differ = 0;
    for (size_t i = 0; i < got.px.size(); ++i)
        if (!near(got.px[i] & 0xffffff, want.px[i] & 0xffffff, 1)) ++differ;
    return differ;
}

class DamageRender : public ::testing::TestWithParam<std::tuple<Backend, DamageCase>> {};

TEST_P(DamageRender, RepaintsOnlyTheChangeAndMatchesAFreshFrame) {
    const auto& [backend, c] = GetParam();
    RenderFixture fx;
    if (!fx.open(backend)) GTEST_SKIP() << fx.err;
    DamageScene scene(fx.stage());
    fx.render();
    fx.render();
    EXPECT_TRUE(fx.view->renderer().lastDamage().empty()) << "nothing changed, nothing drawn";
    c.change(fx.stage(), scene);
    Frame got = fx.render();
    const auto& damage = fx.view->renderer().lastDamage();
    ASSERT_FALSE(damage.empty());
    long long area = 0;
    for (const auto& r : damage) area += r.area();
    EXPECT_LT(area, 640 * 960 / 8) << "a small change repaints a small part";

    EXPECT_EQ(differFromFresh(backend, fx.stage(), got), 0);
}

INSTANTIATE_TEST_SUITE_P(Render, DamageRender,
                         ::testing::Combine(::testing::Values(Backend::ACCELERATED,
                                                              Backend::SOFTWARE),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& p) {
                             return std::string(backendName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

namespace {

/// A disc of radius 1400 at the origin, of one colour; with `ring`, a stroke of another
/// colour round it.
rt::ShapeDataPtr discData(bool ring) {
    auto d = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd c;
    c.kind = rt::ShapeCmd::ELLIPSE;
    c.v = {0, 0, 1400, 1400};
    c.fill.on = true;
    c.fill.color = 0x2040a0ff;
    if (ring) {
        c.stroke.on = true;
        c.stroke.color = 0xe0c020ff;
        c.strokeWidth = 6;
    }
    d->cmds.push_back(c);
    d->id = rt::ShapeData::nextId();
    return d;
}

}  // namespace

TEST(Render, RastersStayWithinWhatTheViewShowsAndTheBudget) {
    RenderFixture fx;
    if (!fx.open(Backend::SOFTWARE)) GTEST_SKIP() << fx.err;
    // The loading cover's disc: a radius many times the screen, its centre on screen.
    auto disc = std::make_shared<rt::Shape>(discData(false));
    disc->x = 320;
    disc->y = 480;
    fx.stage().addChild(disc);
    Frame f = fx.render();
    EXPECT_TRUE(near(f.rgb(5, 5), 0x2040a0));
    EXPECT_TRUE(near(f.rgb(635, 955), 0x2040a0));
    // The whole disc's raster would be some 31 MB.
    EXPECT_LT(fx.view->renderer().cacheBytes(), 8u << 20);

    // A scale tween through many steps keeps the cache near its budget.
    for (int i = 0; i < 40; ++i) {
        disc->scaleX = disc->scaleY = 0.3 + 0.05 * i;
        fx.render();
        EXPECT_LE(fx.view->renderer().cacheBytes(),
                  rt::RendererScene::kCacheBudgetBytes + (8u << 20));
    }
}

TEST(Render, DamageMergesIntoFewRectangles) {
    using R = rt::PixelRect;
    struct Case {
        std::vector<R> in;
        int max;
        std::vector<R> out;
    };
    const Case cases[] = {
        {{}, 4, {}},
        {{{0, 0, 10, 10}, {5, 5, 10, 10}}, 4, {{0, 0, 15, 15}}},
        {{{0, 0, 10, 10}, {100, 100, 10, 10}}, 4, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        // Over the limit: the two nearest merge first.
        {{{0, 0, 10, 10}, {20, 0, 10, 10}, {300, 300, 10, 10}},
         2,
         {{300, 300, 10, 10}, {0, 0, 30, 10}}},
        {{{0, 0, 0, 10}, {3, 3, 4, 4}}, 4, {{3, 3, 4, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::RendererScene::mergeDamage(c.in, c.max), c.out);
}

}  // namespace

namespace {

/// A drawing of filled rectangles {x, y, w, h, colour}, painted in order.
rt::ShapeDataPtr rectsData(
    std::initializer_list<std::tuple<double, double, double, double, rt::Rgba>> rs) {
    auto d = std::make_shared<rt::ShapeData>();
    for (const auto& [x, y, w, h, c] : rs) d->cmds.push_back(rectData(x, y, w, h, c)->cmds[0]);
    d->id = rt::ShapeData::nextId();
    return d;
}

struct Placing {
    const char* name;
    double x, y, rot, scale, alpha;
};

// Pixel-exact, fractional, scaled, turned and faded placings of a raster.
const Placing kPlacings[] = {
    {"Plain", 20, 20, 0, 1, 1},     {"HalfPixel", 20.5, 20.25, 0, 1, 1},
    {"Scaled", 20, 20, 0, 1.37, 1}, {"Turned", 60, 10, 30, 1.1, 1},
    {"Faded", 20, 20, 0, 1, 0.5},   {"ScaledFaded", 20.5, 20, 0, 0.8, 0.35},
};

/// Renders a sheet larger than the view, placed as p, with an odd spot (8 pixels of another
/// colour, in view but away from the top left) or without, and returns the frame.
Frame sheetFrame(Backend b, const Placing& p, bool oddCorner, size_t& cacheBytes) {
    RenderFixture fx;
    if (!fx.open(b)) return {};
    auto sheet = std::make_shared<rt::Shape>(
        oddCorner
            ? rectsData({{-1000, -1000, 3000, 3000, 0x3050a0ff}, {380, 560, 8, 8, 0xe0c020ff}})
            : rectsData({{-1000, -1000, 3000, 3000, 0x3050a0ff}}));
    auto s = sprite(p.x, p.y, p.rot, p.scale, p.scale);
    s->alpha = p.alpha;
    s->addChild(sheet);
    fx.stage().addChild(s);
    Frame f = fx.render();
    cacheBytes = fx.view->renderer().cacheBytes();
    return f;
}

}  // namespace

// A raster of one colour (the part of the loading cover's disc over the screen is one) keeps
// a single pixel, and every placing of it shows the pixels the whole raster would: compared
// with the same sheet with an odd spot, away from the spot.
TEST(Render, OneColourRasterKeepsOnePixelAndShowsTheSamePixels) {
    for (Backend b : {Backend::SOFTWARE, Backend::ACCELERATED}) {
        for (const auto& p : kPlacings) {
            SCOPED_TRACE(std::string(backendName(b)) + " " + p.name);
            size_t oneBytes = 0, wholeBytes = 0;
            Frame one = sheetFrame(b, p, false, oneBytes);
            Frame whole = sheetFrame(b, p, true, wholeBytes);
            if (one.px.empty()) break;  // no such compositor here
            EXPECT_LE(oneBytes, 16u);
            EXPECT_GT(wholeBytes, 400u * 400u);
            int differ = 0;
            // Far from the odd spot.
            for (int y = 0; y < 260; ++y)
                for (int x = 0; x < 260; ++x) differ += one.rgb(x, y) != whole.rgb(x, y);
            EXPECT_EQ(differ, 0);
        }
    }
}

// Rasters a screen no longer draws go once they have not been drawn for a while, and a
// scale tween keeps only the step it is on: the cache holds about what is on the screen.
TEST(Render, CacheLetsGoOfWhatIsNoLongerDrawn) {
    RenderFixture fx;
    if (!fx.open(Backend::SOFTWARE)) GTEST_SKIP() << fx.err;
    auto& r = fx.view->renderer();
    // Two colours, so that it is kept whole: 2.4 MB.
    auto old = std::make_shared<rt::Shape>(
        rectsData({{0, 0, 640, 960, 0x3050a0ff}, {100, 100, 50, 50, 0xe0c020ff}}));
    fx.stage().addChild(old);
    fx.render();
    const size_t screen = r.cacheBytes();
    EXPECT_GE(screen, 640u * 960u * 4u);

    // The next screen: a card that zooms in through many scale steps, then rests.
    old->visible = false;
    auto card = std::make_shared<rt::Shape>(
        rectsData({{-100, -60, 200, 120, 0xe0c020ff}, {-20, -20, 40, 40, 0x3050a0ff}}));
    card->x = 320;
    card->y = 480;
    fx.stage().addChild(card);
    for (int i = 1; i <= 20; ++i) {
        card->scaleX = card->scaleY = 0.1 * i;
        fx.render();
    }
    size_t resting = 0;
    for (uint64_t i = 0; i < rt::RendererScene::kStaleFrames + 24; ++i) {
        fx.render();
        if (i == 0) resting = r.cacheBytes();
    }
    // Of the tween, only the last step was left once it ended; and the old screen's raster
    // is gone now that it has not been drawn for a while.
    EXPECT_LT(resting, screen + 2 * 200 * 120 * 4 * 4);
    EXPECT_LT(r.cacheBytes(), 200u * 120u * 4u * 4u * 2u);
}

// Freeing every raster and font when a screen has gone changes no pixel: the next frame shows
// the same picture, and a change after it is drawn as a renderer that never freed draws it.
TEST(Render, ReleasedRastersAreMadeAgainWithTheSamePixels) {
    for (Backend b : {Backend::SOFTWARE, Backend::ACCELERATED}) {
        SCOPED_TRACE(backendName(b));
        auto scene = [](RenderFixture& fx) {
            auto back = std::make_shared<rt::Shape>(
                rectsData({{0, 0, 640, 960, 0x3050a0ff}, {100, 100, 50, 50, 0xe0c020ff}}));
            auto card = std::make_shared<rt::Shape>(rectsData({{-60, -40, 120, 80, 0xc03020ff}}));
            card->x = 200.5;
            card->y = 300;
            fx.stage().addChild(back);
            fx.stage().addChild(card);
            // Its fonts are let go of with the rasters.
            auto text = textBox(40.5, 700, 400, 60, 36, "Kelvara 123");
            text->format.outlineWidth = 2;
            fx.stage().addChild(text);
            return card;
        };
        RenderFixture kept, freed;
        if (!kept.open(b) || !freed.open(b)) break;  // no such compositor here
        auto keptCard = scene(kept), freedCard = scene(freed);
        Frame before = freed.render();
        freed.view->renderer().releaseRasters();
        EXPECT_EQ(freed.view->renderer().cacheBytes(), 0u);
        EXPECT_EQ(freed.render().px, before.px);
        EXPECT_GT(freed.view->renderer().cacheBytes(), 640u * 960u * 4u);
        kept.render();
        keptCard->x = freedCard->x = 410;
        keptCard->setRotation(20);
        freedCard->setRotation(20);
        EXPECT_EQ(freed.render().px, kept.render().px);
    }
}

// A large part made band by band is one pixel only when the whole part is that one colour,
// and otherwise the very raster shape() makes: parts inside the disc, across its rim, outside
// it, and ending in a band of a few rows.
TEST(Render, BandedPartIsOnePixelOnlyWhenAllOneColour) {
    struct Case {
        const char* name;
        bool ring;
        long x0, y0, x1, y1;  ///< the part, in raster pixels at scale 1
        bool one;
    };
    const Case cases[] = {
        {"Inside", false, -320, -480, 320, 480, true},
        {"InsideShortLastBand", true, -300, -200, 340, 203, true},
        {"AcrossTheRim", false, 700, -480, 1340, 480, false},
        {"RimInTheLastRows", true, -320, 900, 320, 1394, false},
        {"Outside", false, 1100, 1100, 1400, 1402, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = discData(c.ring);
        rt::ShapeLayout whole = rt::Rasterizer::shapeLayout(*data, 1);
        rt::ShapeLayout part = whole;
        part.x0 = c.x0;
        part.y0 = c.y0;
        part.x1 = c.x1;
        part.y1 = c.y1;
        rt::RasterImage made = rt::Rasterizer::shape(*data, whole, part);
        rt::RasterImage banded = rt::Rasterizer::shapeOrColour(*data, whole, part);
        EXPECT_EQ(banded.oneColour, c.one);
        EXPECT_EQ(banded.width, made.width);
        EXPECT_EQ(banded.height, made.height);
        EXPECT_EQ(banded.originX, made.originX);
        EXPECT_EQ(banded.originY, made.originY);
        if (banded.oneColour) {
            ASSERT_EQ(banded.pixels.size(), 1u);
            EXPECT_EQ(std::count(made.pixels.begin(), made.pixels.end(), banded.pixels[0]),
                      static_cast<long>(made.pixels.size()));
        } else {
            EXPECT_EQ(banded.pixels, made.pixels);
        }
    }
}

// A place changed frame after frame over unchanged rasters is drawn from the small backdrop
// kept under it, with the pixels a fresh frame has: at the edges of the target too, where the
// backdrop's area is cut short.
TEST(Render, BackdropFramesMatchFreshFrames) {
    RenderFixture fx;
    if (!fx.open(Backend::SOFTWARE)) GTEST_SKIP() << fx.err;
    auto back = std::make_shared<rt::Shape>(rectsData({{0, 0, 640, 960, 0x3050a0ff},
                                                       {100, 100, 400, 700, 0xe0c020ff},
                                                       {0, 900, 640, 60, 0x208040ff}}));
    // A faded, turned sheet over all of it, so that every place has rasters under it.
    auto under = sprite(-60.5, -40.25, 3, 1.3);
    under->addChild(rect(0, 0, 600, 800, 0xc03020ff));
    under->alpha = 0.6;
    fx.stage().addChild(back);
    fx.stage().addChild(under);
    auto piece = sprite(300, 500);
    piece->addChild(rect(-40, -30, 80, 60, 0x101010ff));
    fx.stage().addChild(piece);
    fx.render();
    const std::pair<double, double> places[] = {{300, 500}, {60, 40}, {600, 930}, {5, 950}};
    for (const auto& [x, y] : places) {
        piece->x = x;
        piece->y = y;
        for (int turn = 1; turn <= 4; ++turn) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " turn " +
                         std::to_string(turn));
            piece->setRotation(turn * 7.5);
            Frame got = fx.render();
            EXPECT_EQ(differFromFresh(Backend::SOFTWARE, fx.stage(), got), 0);
        }
    }
}
