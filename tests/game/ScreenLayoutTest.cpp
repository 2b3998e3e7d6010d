// What lies on top of what, on every screen and pop-up, on the screen shapes players bring:
// no button may cover a label, another button or the part of a board that is still played.
// Bounds are taken once each screen has finished coming in.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "SceneFlow.h"
#include "game/ClearPop.h"
#include "game/Player.h"
#include "game/PousePop.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TitleScene.h"
#include "game/TutorialPop.h"
#include "gimim/Gim.h"
#include "lib/Pro.h"
#include "system/AdManager.h"

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{640, 960}, {640, 1136}, {768, 1024}, {1080, 2340}, {1920, 1080}};

std::string str(const rt::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

/// Overlap of more than a pixel each way (touching edges and antialiased rims are fine).
bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    const double m = 1;
    return a.x + m < b.x + b.width && b.x + m < a.x + a.width && a.y + m < b.y + b.height &&
           b.y + m < a.y + a.height;
}

rt::DisplayObject* at(rt::DisplayObject* root, const std::vector<std::string>& path) {
    rt::DisplayObject* o = root;
    for (const auto& n : path) {
        auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o);
        o = c ? c->getChildByName(n).get() : nullptr;
    }
    return o;
}

/// Shown: the object and its parents up to `root` are visible and not fully transparent.
bool shown(rt::DisplayObject* o, rt::DisplayObject* root) {
    for (; o && o != root; o = o->parent())
        if (!o->visible || o->alpha <= 0) return false;
    return o == root;
}

struct Item {
    std::string name;
    rt::Rect r;
};

/// The named parts of one screen in one space: buttons, labels and the board still in play.
struct Layout {
    explicit Layout(rt::DisplayObject* in) : space(in) {}
    rt::DisplayObject* space;
    std::vector<Item> buttons, labels, play;
    std::vector<Item> bars;  ///< art behind buttons: may hold them, must not hide the board

    void add(std::vector<Item>& to, rt::DisplayObject* root, const std::vector<std::string>& path,
             bool required = true) {
        rt::DisplayObject* o = at(root, path);
        std::string name;
        for (const auto& n : path) name += (name.empty() ? "" : ".") + n;
        if (!o) {
            if (required) ADD_FAILURE() << "no " << name;
            return;
        }
        if (!shown(o, root)) return;
        to.push_back({name, o->getBounds(space)});
    }
    void button(rt::DisplayObject* root, const std::vector<std::string>& path) {
        add(buttons, root, path);
    }
    void label(rt::DisplayObject* root, const std::vector<std::string>& path) {
        add(labels, root, path);
    }
    void bar(rt::DisplayObject* root, const std::vector<std::string>& path) {
        add(bars, root, path);
    }
    void board(rt::DisplayObject* o, const char* name) {
        if (o) play.push_back({name, o->getBounds(space)});
    }

    /// Every cover found, one line each.
    std::vector<std::string> covers() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Item& b = buttons[i];
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (overlaps(b.r, buttons[j].r))
                    out.push_back(b.name + " " + str(b.r) + " covers button " + buttons[j].name +
                                  " " + str(buttons[j].r));
            for (const Item& l : labels)
                if (overlaps(b.r, l.r))
                    out.push_back(b.name + " " + str(b.r) + " covers label " + l.name + " " +
                                  str(l.r));
            for (const Item& p : play)
                if (overlaps(b.r, p.r))
                    out.push_back(b.name + " " + str(b.r) + " covers the board " + str(p.r));
        }
        for (const Item& b : bars)
            for (const Item& p : play)
                if (overlaps(b.r, p.r))
                    out.push_back(b.name + " " + str(b.r) + " covers " + p.name + " " + str(p.r));
        return out;
    }
};

void expectNoCovers(const Layout& l, const std::string& screen, int& found) {
    for (const auto& c : l.covers()) {
        ADD_FAILURE() << screen << ": " << c;
        ++found;
    }
}

std::string shapeName(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

/// A game scene on `stage` with its count-down over.
SlideScene* playing(SceneFlow& g, int stage) {
    g.main->pro->nextStage = stage;
    g.main->sceneController->toScene(SlideScene::sceneClass());
    auto* scene = g.runUntil<SlideScene>(400);
    if (!scene) return nullptr;
    for (int i = 0; i < 200 && scene->gameStat != SlideScene::STAT_PLAY; ++i) g.rt.run(1);
    return scene;
}

void headerLabels(Layout& l, SlideScene* scene) {
    l.label(scene, {"hedder", "stageNum"});
    l.label(scene, {"hedder", "time_hun"});
    l.label(scene, {"hedder", "time_byou"});
}

int checkTitleAndSelect(const Shape& s) {
    int found = 0;
    SceneFlow g([](rt::Value& v) { progressSave(v, 4, 1, 1); }, s.w, s.h);
    auto* title = g.runUntil<TitleScene>();
    if (!title) {
        ADD_FAILURE() << "no title";
        return 1;
    }
    g.rt.run(60);
    {
        Layout l{title};
        for (const char* b : {"toSelect", "sound_btn", "jisha_btn", "review_btn"})
            l.button(title, {b});
        l.label(title, {"logo"});
        l.board(at(title, {"panelBack"}), "demo board");
        expectNoCovers(l, "title", found);
    }
    g.main->sceneController->toScene(SelectScene::sceneClass());
    auto* select = g.runUntil<SelectScene>();
    if (!select) {
        ADD_FAILURE() << "no select screen";
        return found + 1;
    }
    for (int page = 1; page <= 2; ++page) {
        g.rt.run(40);  // the cards come in and the arrows show
        Layout l{select};
        for (const char* b : {"toTitle", "jisha", "nanido_down_btn", "nanido_up_btn"})
            l.button(select, {b});
        for (int k = 1; k <= 6; ++k) {
            const std::string card = "stage" + std::to_string(k) + "_back";
            if (page == 1) l.label(select, {"stageAnim", card});
        }
        l.label(select, {"nanido_back"});
        l.label(select, {"scoreHyou"});
        l.label(select, {"newGim"});
        l.label(select, {"pageNum"});
        if (page == 2) l.label(select, {"rockAnim", "bar"});  // what opens the page
        expectNoCovers(l, "select page " + std::to_string(page), found);
        if (page == 1) g.tap(select->nanido_up_btn);
    }
    return found;
}

int checkGamePops(const Shape& s) {
    int found = 0;
    // stage 13: a 2x2 board at scale 1.5; stage 50: 6x5 at 0.8; stage 49: 5x6, the tallest
    for (int stage : {13, 50, 49}) {
        const std::string at_ = " (stage " + std::to_string(stage) + ")";
        {
            SceneFlow g([](rt::Value& v) { progressSave(v, 54, 9, 1); }, s.w, s.h);
            SlideScene* scene = playing(g, stage);
            if (!scene || !scene->pouse_pop) {
                ADD_FAILURE() << "no game scene" << at_;
                return found + 1;
            }
            const rt::Rect playing = scene->panelBack->getBounds(scene);
            scene->_chudan();  // the pause pop-up, as when the app goes to the background
            g.rt.run(2);
            Layout l{scene};
            PousePop* p = scene->pouse_pop;
            for (const char* b : {"play_btn", "retry_btn", "select_btn"}) l.button(p, {b});
            l.bar(p, {"btn_bar"});
            l.label(p, {"title"});
            headerLabels(l, scene);
            l.board(scene->panelBack, "board");
            expectNoCovers(l, "pause" + at_, found);
            // resuming puts the board back where it is played
            scene->pouse_pop->onResume();
            const rt::Rect back = scene->panelBack->getBounds(scene);
            EXPECT_EQ(str(back), str(playing)) << "the board after a resume" << at_;
        }
        for (int clear : {1, 0}) {
            SceneFlow g([](rt::Value& v) { progressSave(v, 54, 9, 1); }, s.w, s.h);
            SlideScene* scene = playing(g, stage);
            if (!scene || !scene->clear_pop) {
                ADD_FAILURE() << "no game scene" << at_;
                return found + 1;
            }
            ClearPop* c = scene->clear_pop;
            c->x = 0;
            c->_start();
            for (int i = 0; i < 160; ++i) c->play_loop(clear, 20);
            Layout l{scene};
            l.button(c, {"btn", "retry_btn"});
            l.button(c, {"btn", "play_btn"});
            l.button(c, {"btn_select", "select_btn"});
            l.button(c, {"btn_select_over", "select_btn"});
            l.button(c, {"kekkaAnim", "hedder_right", "twitter_btn"});
            l.label(c, {"kekkaAnim", "hedder_right", "time_text"});
            l.label(c, {clear ? "rogoAnim" : "gameOver"});
            headerLabels(l, scene);
            expectNoCovers(l, std::string(clear ? "result" : "game over") + at_, found);
            c->_remove();
        }
    }
    {
        SceneFlow g(nullptr, s.w, s.h);  // a fresh installation: stage 1 runs the tutorial
        g.main->pro->nextStage = 1;
        g.main->sceneController->toScene(SlideScene::sceneClass());
        auto* scene = g.runUntil<SlideScene>(400);
        if (!scene || !scene->tutorial_pop) {
            ADD_FAILURE() << "no tutorial";
            return found + 1;
        }
        TutorialPop* t = scene->tutorial_pop;
        auto* btn = dynamic_cast<rt::MovieClip*>(at(t, {"btn"}));
        if (btn) btn->visible = true;  // as after a death
        if (auto* r = dynamic_cast<rt::MovieClip*>(at(t, {"btn", "retry_btn"}))) r->visible = true;
        Layout l{scene};
        l.button(t, {"btn", "retry_btn"});
        l.bar(t, {"btn", "btn_bar"});
        l.board(scene->panelBack, "board");
        headerLabels(l, scene);
        expectNoCovers(l, "tutorial retry", found);

        // The highlights over the panels to turn leave their walls and the walker in view.
        Layout lights(scene);
        for (const char* n : {"light_panel_1", "light_panel_2"}) {
            if (auto* o = at(t, {n})) o->visible = true;
            lights.bar(t, {n});
        }
        if (scene->player) lights.board(scene->player.get(), "walker");
        for (auto& row : scene->instancesGimObj)
            for (auto& c : row)
                if (c && (c->shurui == 2 || c->shurui == 3 || c->shurui == 4)) {
                    // the drawn wall: 4 px thick across its length (its bounds also hold
                    // the end effects)
                    rt::Rect r = c->getBounds(scene);
                    const double thick = 4 * scene->playScale;
                    if (r.width < r.height) {
                        r.x += (r.width - thick) / 2;
                        r.width = thick;
                    } else {
                        r.y += (r.height - thick) / 2;
                        r.height = thick;
                    }
                    lights.play.push_back({"wall", r});
                }
        expectNoCovers(lights, "tutorial highlight", found);
    }
    return found;
}

}  // namespace

TEST(ScreenLayout, NoButtonCoversALabelAButtonOrTheBoard) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(shapeName(s));
        const int found = checkTitleAndSelect(s) + checkGamePops(s);
        std::printf("%s: %d covers\n", shapeName(s).c_str(), found);
    }
}

namespace {

/// Bottom edge of the game scene's top bar (stage name, clock, pause button).
double topBarBottom(SlideScene* scene) {
    rt::DisplayObject* h = at(scene, {"hedder"});
    if (!h) return 0;
    const rt::Rect r = h->getBounds(scene);
    return r.y + r.height;
}

bool inside(const rt::Rect& in, const rt::Rect& out) {
    const double m = 1;
    return in.x + m >= out.x && in.y + m >= out.y && in.x + in.width <= out.x + out.width + m &&
           in.y + in.height <= out.y + out.height + m;
}

}  // namespace

// The pause pop-up's parts stack from the top bar down, each clear of the next, with the
// rectangle ad up or not; with the ad up the board lies wholly behind it, so no strip of it
// shows between the ad and the parts above.
TEST(ScreenLayout, PausePartsStackClearOfTheTopBarAndEachOther) {
    for (const Shape& s : kShapes)
        for (bool ads : {true, false})
            for (int stage : {13, 49, 50}) {
                SCOPED_TRACE(shapeName(s) + (ads ? " with the ad" : " without ads") + " stage " +
                             std::to_string(stage));
                SceneFlow g([](rt::Value& v) { progressSave(v, 54, 9, 1); }, s.w, s.h);
                SlideScene* scene = playing(g, stage);
                ASSERT_TRUE(scene && scene->pouse_pop);
                g.main->adManager->checkOKFlg = ads ? 1 : 0;
                scene->_chudan();
                g.rt.run(2);
                PousePop* p = scene->pouse_pop;
                ASSERT_EQ(at(p, {"ad_pop"})->visible, ads);
                const double top = topBarBottom(scene);
                std::vector<Item> parts;
                for (const char* n : {"title", "select_btn", "ad_pop", "btn_bar"}) {
                    rt::DisplayObject* o = at(p, {n});
                    ASSERT_NE(o, nullptr) << n;
                    if (shown(o, p)) parts.push_back({n, o->getBounds(scene)});
                }
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_GE(parts[i].r.y, top) << parts[i].name << " " << str(parts[i].r);
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(overlaps(parts[i].r, parts[j].r))
                            << parts[i].name << " " << str(parts[i].r) << " and " << parts[j].name
                            << " " << str(parts[j].r);
                }
                const rt::Rect bar = at(p, {"btn_bar"})->getBounds(scene);
                for (const char* n : {"retry_btn", "play_btn"})
                    EXPECT_TRUE(inside(at(p, {n})->getBounds(scene), bar)) << n;
                const rt::Rect board = scene->panelBack->getBounds(scene);
                if (ads) {
                    const rt::Rect ad = at(p, {"ad"})->getBounds(scene);
                    EXPECT_TRUE(inside(ad, at(p, {"ad_pop"})->getBounds(scene)));
                    EXPECT_TRUE(inside(board, ad)) << "board " << str(board) << " ad " << str(ad);
                } else {
                    for (const Item& part : parts)
                        EXPECT_FALSE(overlaps(part.r, board))
                            << part.name << " " << str(part.r) << " board " << str(board);
                }
            }
}

// After a game over the two buttons stand where RETRY and NEXT stand after a clear, mirrored
// about the screen's centre line, both on the bar behind them.
TEST(ScreenLayout, GameOverButtonsMirrorAboutTheCentre) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(shapeName(s));
        SceneFlow g([](rt::Value& v) { progressSave(v, 54, 9, 1); }, s.w, s.h);
        SlideScene* scene = playing(g, 13);
        ASSERT_TRUE(scene && scene->clear_pop);
        ClearPop* c = scene->clear_pop;
        c->x = 0;
        c->_start();
        for (int i = 0; i < 160; ++i) c->play_loop(0);
        const rt::Rect retry = at(c, {"btn", "retry_btn"})->getBounds(scene);
        const rt::Rect menu = at(c, {"btn_select_over", "select_btn"})->getBounds(scene);
        const rt::Rect bar = at(c, {"btn", "btn_bar"})->getBounds(scene);
        const double centre = Main::stageWidth / 2.0;
        EXPECT_NEAR(retry.x + retry.width / 2 - centre, centre - (menu.x + menu.width / 2), 2)
            << "retry " << str(retry) << " menu " << str(menu);
        EXPECT_NEAR(retry.y + retry.height / 2, menu.y + menu.height / 2, 2);
        EXPECT_TRUE(inside(retry, bar) && inside(menu, bar))
            << "retry " << str(retry) << " menu " << str(menu) << " bar " << str(bar);
        c->_remove();
    }
}
