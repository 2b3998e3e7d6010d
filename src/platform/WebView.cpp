#include "platform/WebView.h"

#include <cctype>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Event.h"
#include "platform/HtmlView.h"
#include "platform/Http.h"
#include "platform/PictureDecoder.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"

namespace rt {

namespace {

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isPlainHttp(const std::string& url) {
    if (lower(url.substr(0, 7)) != "http://" || url.size() <= 7) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Decodes the character references HTML text commonly carries; unknown ones stay as
/// written.
std::string decodeEntities(const std::string& s) {
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits = name.substr(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (char c : digits)
                ok = ok && (hex ? std::isxdigit(static_cast<unsigned char>(c))
                                : std::isdigit(static_cast<unsigned char>(c)));
            if (ok) {
                appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
                done = true;
            }
        } else {
            for (const auto& [n, v] : named)
                if (name == n) {
                    out += v;
                    done = true;
                }
        }
        if (done)
            i = semi;
        else
            out += s[i];
    }
    return out;
}

std::string foldSpace(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

/// "http://host" of an absolute address, or "".
std::string origin(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    auto slash = url.find_first_of("/?#", scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

std::string resolve(const std::string& href, const std::string& base) {
    std::string l = lower(href.substr(0, 8));
    if (l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0) return href;
    if (href.find(':') != std::string::npos &&
        href.find(':') < href.find_first_of("/?#"))  // another scheme (mailto:, javascript:)
        return href;
    if (href.rfind("//", 0) == 0) return "http:" + href;
    std::string o = origin(base);
    if (o.empty()) return href;
    if (href.rfind('/', 0) == 0) return o + href;
    std::string dir = base;
    auto cut = dir.find_first_of("?#", o.size());
    if (cut != std::string::npos) dir.erase(cut);
    if (href.rfind('?', 0) == 0 || href.rfind('#', 0) == 0) return dir + href;
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos || slash < o.size() ? o + "/" : dir.substr(0, slash + 1);
    return dir + href;
}

}  // namespace

struct WebView::Impl {
    HttpRequest request;
    std::string pendingUrl;
};

WebView::WebView() : impl_(std::make_unique<Impl>()) {}
WebView::~WebView() = default;

bool WebView::loadURL(const std::string& url) {
    stop();
    if (!isPlainHttp(url)) return false;
    impl_->pendingUrl = url;
    impl_->request.maxBodyBytes = HttpRequest::PAGE_CAP;
    impl_->request.onComplete = [this, url](int status, const std::string& body) {
        // Any reply is a page: a server's error page has its own title and status.
        arrived(url, status, body);
    };
    impl_->request.onError = [this](const std::string& why) {
        impl_->pendingUrl.clear();
        if (onError) onError(why);
    };
    impl_->request.load(url);
    return true;
}

void WebView::stop() {
    impl_->request.close();
    impl_->pendingUrl.clear();
}

bool WebView::loading() const { return !impl_->pendingUrl.empty(); }

void WebView::arrived(const std::string& url, int status, const std::string& body) {
    impl_->pendingUrl.clear();
    std::string page = body;
    if (!HtmlView::boundPage(page)) {
        // No page, as when none came: the page on show stays.
        if (onError) onError("the page builds more than a page may (tags, nesting or tables)");
        return;
    }
    location_ = url;
    status_ = status;
    html_ = std::move(page);
    ++pageCount_;
    title_ = parseTitle(body);
    links_ = parseLinks(body, url);
    changed();
    if (onComplete) onComplete();
}

void WebView::followLink(const std::string& url) {
    LocationChangeEvent e;
    e.location = url;
    if (onLocationChanging) onLocationChanging(e);
    if (!e.cancelled) loadURL(url);
}

void WebView::setViewport(const Rect& r) {
    viewport_ = r;
    changed();
}

void WebView::attach() {
    attached_ = true;
    changed();
}

void WebView::detach() {
    attached_ = false;
    changed();
}

std::string WebView::parseTitle(const std::string& html) {
    std::string l = lower(html);
    size_t open = 0;
    for (;;) {
        open = l.find("<title", open);
        if (open == std::string::npos) return "";
        char after = open + 6 < l.size() ? l[open + 6] : '\0';
        if (after == '>' || std::isspace(static_cast<unsigned char>(after))) break;
        open += 6;
    }
    size_t start = l.find('>', open);
    if (start == std::string::npos) return "";
    ++start;
    size_t end = l.find("</title", start);
    if (end == std::string::npos) end = l.size();
    return foldSpace(decodeEntities(html.substr(start, end - start)));
}

std::string WebView::absoluteUrl(const std::string& href, const std::string& base) {
    return resolve(foldSpace(href), base);
}

std::vector<std::string> WebView::parseLinks(const std::string& html, const std::string& base) {
    std::vector<std::string> out;
    std::string l = lower(html);
    size_t pos = 0;
    while ((pos = l.find("<a", pos)) != std::string::npos) {
        size_t tagEnd = l.find('>', pos);
        if (tagEnd == std::string::npos) break;
        char after = pos + 2 < l.size() ? l[pos + 2] : '\0';
        if (!std::isspace(static_cast<unsigned char>(after))) {
            pos += 2;
            continue;
        }
        size_t h = l.find("href", pos);
        while (h != std::string::npos && h < tagEnd &&
               !std::isspace(static_cast<unsigned char>(l[h - 1])))
            h = l.find("href", h + 4);
        if (h != std::string::npos && h < tagEnd) {
            size_t i = h + 4;
            while (i < tagEnd && std::isspace(static_cast<unsigned char>(l[i]))) ++i;
            if (i < tagEnd && l[i] == '=') {
                ++i;
                while (i < tagEnd && std::isspace(static_cast<unsigned char>(l[i]))) ++i;
                std::string value;
                if (i < tagEnd && (l[i] == '"' || l[i] == '\'')) {
                    size_t close = html.find(html[i], i + 1);
                    if (close != std::string::npos) {
                        value = html.substr(i + 1, close - i - 1);
                        tagEnd = std::max(tagEnd, l.find('>', close));
                    }
                } else {
                    size_t e = i;
                    while (e < tagEnd && !std::isspace(static_cast<unsigned char>(l[e]))) ++e;
                    value = html.substr(i, e - i);
                }
                value = foldSpace(decodeEntities(value));
                if (!value.empty()) out.push_back(resolve(value, base));
            }
        }
        pos = tagEnd == std::string::npos ? l.size() : tagEnd;
    }
    return out;
}

namespace {

/// Moves of the pointer up to this many stage units between press and release still make a
/// tap; a longer move is a drag that scrolls the page.
constexpr double kDragSlop = 6;
/// Stage units scrolled by one notch of the mouse wheel.
constexpr double kWheelStep = 40;
/// Longest a headless run waits at a tick for one picture's decode; the decode's work is
/// bounded far below this, so only a machine stalled for seconds gives up a picture.
constexpr int kHeadlessDecodeWaitMs = 10000;

/// Draws the laid-out page as a picture of the viewport's size on top of the stage; a tap on
/// a link follows it, a wheel or a drag scrolls it.
class PageWebView : public WebView {
  public:
    PageWebView() {
        // The sprite takes the taps (a bitmap alone passes them to its parent).
        panel_ = std::make_shared<Sprite>();
        panel_->name = "webView";
        picture_ = std::make_shared<Bitmap>();
        panel_->addChild(picture_);
        page_.onLink = [this](const std::string& href) {
            followLink(absoluteUrl(href, location_));
        };
        downId_ = panel_->addEventListener(Event::MOUSE_DOWN, [this](Event& e) {
            auto* me = dynamic_cast<MouseEvent*>(&e);
            if (!me) return;
            pressed_ = true;
            dragged_ = false;
            pressY_ = me->stageY;
            pressScroll_ = page_.scroll();
        });
        moveId_ = panel_->addEventListener(Event::MOUSE_MOVE, [this](Event& e) {
            auto* me = dynamic_cast<MouseEvent*>(&e);
            if (!me || !pressed_) return;
            const double dy = me->stageY - pressY_;
            if (std::fabs(dy) > kDragSlop) dragged_ = true;
            if (dragged_) scrollTo(pressScroll_ - static_cast<int>(std::lround(dy)));
        });
        upId_ = panel_->addEventListener(Event::MOUSE_UP, [this](Event&) { pressed_ = false; });
        wheelId_ = panel_->addEventListener(Event::MOUSE_WHEEL, [this](Event& e) {
            auto* me = dynamic_cast<MouseEvent*>(&e);
            if (!me) return;
            scrollTo(page_.scroll() - static_cast<int>(std::lround(me->delta * kWheelStep)));
        });
        if (Runtime::exists())
            frameId_ = Runtime::get().addFrameListener([this] { takeDecodedPictures(); });
        clickId_ = panel_->addEventListener(Event::CLICK, [this](Event& e) {
            auto* me = dynamic_cast<MouseEvent*>(&e);
            if (!me || dragged_) return;  // the end of a drag is not a tap
            Point p = panel_->globalToLocal({me->stageX, me->stageY});
            page_.click(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
        });
    }
    ~PageWebView() override {
        panel_->removeEventListener(Event::MOUSE_DOWN, downId_);
        panel_->removeEventListener(Event::MOUSE_MOVE, moveId_);
        panel_->removeEventListener(Event::MOUSE_UP, upId_);
        panel_->removeEventListener(Event::MOUSE_WHEEL, wheelId_);
        panel_->removeEventListener(Event::CLICK, clickId_);
        if (frameId_ && Runtime::exists()) Runtime::get().removeFrameListener(frameId_);
        if (Runtime::exists() && panel_->parent()) panel_->parent()->removeChild(panel_.get());
    }

    int decodingPictures() const override { return static_cast<int>(decoding_.size()); }

  protected:
    void changed() override {
        if (!Runtime::exists()) return;
        const int w = static_cast<int>(std::lround(viewport_.width));
        const int h = static_cast<int>(std::lround(viewport_.height));
        if (w > 0 && h > 0 &&
            (shownPage_ != pageCount_ || w != page_.width() || h != page_.height())) {
            // Laid out (and its pictures asked for) as soon as it arrives, shown or not, so a
            // page loaded ahead shows complete.
            page_.setSize(w, h);
            if (shownPage_ != pageCount_) {
                page_.setPage(html_);
                shownPage_ = pageCount_;
                fetchPictures();
            }
            stale_ = true;
        }
        const bool show = attached_ && !location_.empty() && w > 0 && h > 0;
        if (!show) {
            if (panel_->parent()) panel_->parent()->removeChild(panel_.get());
            return;
        }
        if (stale_) redraw();
        panel_->x = viewport_.x;
        panel_->y = viewport_.y;
        // Over the app's art: the topmost child of the stage.
        Runtime::get().stage().addChild(panel_);
    }

  private:
    HtmlView page_;
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<Bitmap> picture_;  ///< the page, drawn at the panel's origin
    unsigned shownPage_ = 0;           ///< pageCount_ of the page laid out (0: none yet)
    unsigned drawings_ = 0;            ///< pictures made so far, for their names
    bool stale_ = false;               ///< the drawing no longer shows the page
    std::vector<std::unique_ptr<HttpRequest>> fetches_;  ///< the page's pictures
    bool pressed_ = false, dragged_ = false;
    double pressY_ = 0;
    int pressScroll_ = 0;
    ListenerId downId_ = 0, moveId_ = 0, upId_ = 0, wheelId_ = 0, clickId_ = 0, frameId_ = 0;
    /// Pictures of the page on show being decoded on workers, in the order they arrived.
    struct Decoding {
        std::string src;
        std::shared_ptr<PictureDecoder::Job> job;
    };
    std::vector<Decoding> decoding_;

    void redraw() {
        stale_ = false;
        RasterImage img = page_.draw();
        auto data = std::make_shared<BitmapData>();
        // A new name for new pixels: the renderer keeps textures by name.
        data->name = "webView#" + std::to_string(++drawings_);
        data->width = img.width;
        data->height = img.height;
        data->pixels = std::move(img.pixels);
        picture_->bitmapData = std::move(data);
    }

    /// Lays in the pictures whose decode is done, at a tick. A headless run waits for each
    /// (its pictures then land at the tick after their reply, whatever the machine's speed),
    /// bounded by the decode's own bounded work and kHeadlessDecodeWaitMs.
    void takeDecodedPictures() {
        if (decoding_.empty()) return;
        const bool wait = Runtime::exists() && Runtime::get().config().headless;
        bool laid = false;
        for (size_t i = 0; i < decoding_.size();) {
            auto& d = decoding_[i];
            if (!(wait ? d.job->wait(kHeadlessDecodeWaitMs) : d.job->done())) {
                if (wait) {
                    decoding_.erase(decoding_.begin() + static_cast<long>(i));  // stays empty
                    continue;
                }
                ++i;
                continue;
            }
            laid = page_.setPicture(d.src, d.job->take()) || laid;
            decoding_.erase(decoding_.begin() + static_cast<long>(i));
        }
        if (!laid) return;
        stale_ = true;
        changed();
    }

    void scrollTo(int y) {
        if (!page_.setScroll(y)) return;
        stale_ = true;
        changed();
    }

    /// Asks for every picture of the page on show, relative to its address; a picture that
    /// arrives is laid in and the page drawn again. A new page drops the old page's fetches.
    void fetchPictures() {
        fetches_.clear();
        decoding_.clear();  // their workers finish on their own
        const unsigned page = pageCount_;
        for (const std::string& src : page_.wantedPictures()) {
            const std::string url = absoluteUrl(src, location_);
            auto req = std::make_unique<HttpRequest>();
            req->maxBodyBytes = HttpRequest::PICTURE_CAP;
            req->onComplete = [this, page, src](int status, const std::string& body) {
                if (page != shownPage_ || status < 200 || status > 299) return;
                if (!page_.wantsPicture(src)) return;
                // Decoded on a worker: a picture can take far longer than a frame.
                decoding_.push_back({src, PictureDecoder::start(body, page_.pictureBudget())});
            };
            req->onError = [](const std::string&) {};  // the picture stays empty
            req->load(url);
            fetches_.push_back(std::move(req));
        }
    }
};

}  // namespace

std::unique_ptr<WebView> WebView::create() { return std::unique_ptr<WebView>(new PageWebView); }

}  // namespace rt
