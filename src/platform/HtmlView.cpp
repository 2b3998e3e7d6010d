#include "platform/HtmlView.h"

#include <gumbo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/PictureDecoder.h"

namespace rt {

namespace {

/// The defaults every page starts from: block elements, hidden head elements, heading and
/// list spacing, link colour.
const char* const kBaseStyle = R"css(
html, body, div, p, address, blockquote, center, dl, dd, dt, fieldset, form, h1, h2, h3, h4, h5,
h6, hr, ol, ul, pre, header, footer, nav, section, article, main, aside, figure, figcaption,
menu, dir { display: block; }
head, style, script, title, meta, link, base, template, noscript { display: none; }
body { margin: 8px; }
p, dl, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4, h5, h6 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; }
h6 { font-size: 0.67em; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
center { text-align: center; }
pre { white-space: pre; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
hr { border-style: inset; border-width: 1px; margin-top: 0.5em; margin-bottom: 0.5em; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
caption { display: table-caption; text-align: center; }
)css";

/// Largest text size in pixels: freetype refuses far larger faces, and no page needs them.
constexpr int kMaxFontPx = 1000;

/// A pango face at a pixel size, with the metrics litehtml lays lines out by.
struct Font {
    PangoFontDescription* desc = nullptr;
    int ascent = 0, descent = 0;
    bool underline = false, strike = false, overline = false;
};

/// A decoded picture, premultiplied for cairo.
struct Picture {
    cairo_surface_t* surface = nullptr;
    int width = 0, height = 0;
};

/// A cairo surface of a decoded picture; an empty picture when there is none.
Picture toPicture(const RasterImage& img) {
    Picture pic;
    if (img.empty()) return pic;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return pic;
    }
    cairo_surface_flush(surface);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * stride,
                    &img.pixels[static_cast<size_t>(y) * img.width],
                    static_cast<size_t>(img.width) * 4);
    cairo_surface_mark_dirty(surface);
    pic.surface = surface;
    pic.width = img.width;
    pic.height = img.height;
    return pic;
}

/// The number a browser reads from a colspan or rowspan value: the digits after optional
/// white space and "+", saturated at max; `fallback` when there are none.
long spanValue(const std::string& v, long fallback, long max) {
    size_t i = 0;
    while (i < v.size() &&
           (v[i] == ' ' || v[i] == '\t' || v[i] == '\n' || v[i] == '\f' || v[i] == '\r'))
        ++i;
    if (i < v.size() && v[i] == '+') ++i;
    long n = 0;
    bool digits = false;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        digits = true;
        n = std::min(max, n * 10 + (v[i] - '0'));
    }
    return digits ? n : fallback;
}

/// Runs of text litehtml makes of a text node: one per word, per white-space character and
/// per CJK ideograph (each a three-byte sequence led by 0xE4 to 0xE9, counted by its lead).
long textPieces(const char* t) {
    long n = 0;
    bool word = false;
    for (; t && *t; ++t) {
        const auto c = static_cast<unsigned char>(*t);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            ++n;
            word = false;
        } else if (c >= 0xE4 && c <= 0xE9) {
            ++n;
            word = false;
        } else if (!word) {
            ++n;
            word = true;
        }
    }
    return n;
}

/// The layout work a styled page asks for (HtmlView::kMaxLayoutWork), counted up to just
/// past `limit`.
long layoutWork(const litehtml::element::ptr& root, long limit) {
    long work = 0;
    std::vector<std::pair<litehtml::element::ptr, long>> todo;
    if (root) todo.emplace_back(root, 1);
    while (!todo.empty() && work <= limit) {
        auto [el, weight] = std::move(todo.back());
        todo.pop_back();
        work += weight;
        const auto display = el->get_display();
        if (display == litehtml::display_table_cell || display == litehtml::display_table_caption)
            weight = std::min(weight * HtmlView::kTableNestingCost, limit + 1);
        for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
            todo.emplace_back(el->get_child(static_cast<int>(i)), weight);
    }
    return work;
}

bool isTag(const GumboNode* n, GumboTag tag) {
    return n && n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == tag;
}

}  // namespace

bool HtmlView::boundPage(std::string& html) {
    // The layout reads the page as a C string: what follows a NUL is never seen.
    html.resize(std::strlen(html.c_str()));
    // The parser's own cost grows with tags times nesting before any count below is known.
    if (std::count(html.begin(), html.end(), '<') > kMaxTags) return false;
    // Each error the parser records keeps a copy of the open elements: none are recorded
    // until the nesting is known to be within bounds.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* out = gumbo_parse_with_options(&options, html.data(), html.size());
    if (!out) return false;
    bool ok = true;

    // Every element in document order, with what a table grid would make of it.
    struct Element {
        GumboTag tag;
        int parent;  ///< index of the parent element, -1 for the root
        long colspan, rowspan;
        long width = 0;    ///< columns its children take, as a table row
        long rows = 0;     ///< children (and grandchildren), as a table or row group
        long widest = 0;   ///< widest of those rows
        long spilled = 0;  ///< columns taken in lower rows by cells spanning rows
    };
    std::vector<Element> elements;
    struct Patch {
        size_t at, length;
        std::string text;
    };
    std::vector<Patch> patches;
    // CSS can make any element a table; when no style mentions tables only table markup is.
    bool cssTables = false;
    long nodes = 0;
    std::vector<std::pair<const GumboNode*, int>> todo{{out->root, -1}};
    std::vector<int> depthOf{0};  // parallel to todo: nesting of the node
    while (ok && !todo.empty()) {
        const auto [node, parent] = todo.back();
        const int depth = depthOf.back();
        todo.pop_back();
        depthOf.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
            if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
                nodes += textPieces(node->v.text.text);
                const GumboNode* up = node->parent;
                if (isTag(up, GUMBO_TAG_STYLE)) {
                    const std::string css = node->v.text.text;
                    cssTables = cssTables || css.find("table") != std::string::npos ||
                                css.find('\\') != std::string::npos;
                }
            } else {
                ++nodes;
            }
            ok = nodes <= kMaxNodes;
            continue;
        }
        ++nodes;
        ok = nodes <= kMaxNodes && depth <= kMaxDepth;
        const GumboElement& el = node->v.element;
        Element e{el.tag, parent, 1, 1};
        for (unsigned i = 0; i < el.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(el.attributes.data[i]);
            const std::string name = a->name;
            if (name == "style") {
                const std::string css = a->value;
                cssTables = cssTables || css.find("table") != std::string::npos ||
                            css.find('\\') != std::string::npos;
                continue;
            }
            const bool col = name == "colspan";
            if (!col && name != "rowspan") continue;
            long v =
                col ? spanValue(a->value, 1, kMaxColSpan) : spanValue(a->value, 1, kMaxRowSpan);
            if (col && v == 0) v = 1;
            (col ? e.colspan : e.rowspan) = v;
            const std::string text = std::to_string(v);
            if (text == a->value) continue;
            // Rewritten in the page from the name to the end of the value as written.
            const char* from = a->original_name.data;
            const char* to = a->original_value.length
                                 ? a->original_value.data + a->original_value.length
                                 : from + a->original_name.length;
            if (!from || from < html.data() || to > html.data() + html.size() || to < from) {
                ok = false;  // a span the page cannot be made to state
                break;
            }
            patches.push_back(
                {size_t(from - html.data()), size_t(to - from), name + "=\"" + text + "\""});
        }
        elements.push_back(e);
        const int self = static_cast<int>(elements.size()) - 1;
        // Children in reverse, so that they come off the stack in document order.
        for (unsigned i = el.children.length; i-- > 0;) {
            todo.emplace_back(static_cast<const GumboNode*>(el.children.data[i]), self);
            depthOf.push_back(depth + 1);
        }
    }
    gumbo_destroy_output(&options, out);
    if (!ok) return false;

    // The grid a table makes: its rows times its widest row, spanned cells included. With
    // table markup only, rows are the table's tr and cells their td and th; when CSS could
    // make anything a table, every element counts as a table of its children and
    // grandchildren.
    auto table = [&](int i) {  // the table element a row belongs to, or -1
        for (int up = elements[i].parent; up >= 0; up = elements[up].parent)
            if (elements[up].tag == GUMBO_TAG_TABLE) return up;
        return -1;
    };
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        const Element& c = elements[i];
        if (c.parent < 0) continue;
        const bool cell = c.tag == GUMBO_TAG_TD || c.tag == GUMBO_TAG_TH;
        if (cssTables || (cell && elements[c.parent].tag == GUMBO_TAG_TR))
            elements[c.parent].width += c.colspan;
        if (c.rowspan == 1) continue;
        const int t = cssTables ? elements[c.parent].parent : (cell ? table(c.parent) : -1);
        if (t >= 0) elements[t].spilled += c.colspan;
    }
    long cells = 0;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        const Element& r = elements[i];
        std::vector<int> owners;
        if (cssTables) {
            if (r.parent >= 0) owners.push_back(r.parent);
            if (r.parent >= 0 && elements[r.parent].parent >= 0)
                owners.push_back(elements[r.parent].parent);
        } else if (r.tag == GUMBO_TAG_TR) {
            const int t = table(i);
            if (t >= 0) owners.push_back(t);
        }
        for (int o : owners) {
            elements[o].rows += 1;
            elements[o].widest = std::max(elements[o].widest, r.width);
        }
    }
    for (const Element& t : elements) {
        cells += t.rows * (t.widest + t.spilled);
        if (cells > kMaxTableCells) return false;
    }

    // Repairs of broken markup, now that each costs at most kMaxDepth.
    options.max_errors = kMaxParseErrors;
    out = gumbo_parse_with_options(&options, html.data(), html.size());
    if (!out) return false;
    ok = out->errors.length < static_cast<unsigned>(kMaxParseErrors);
    gumbo_destroy_output(&options, out);
    if (!ok) return false;

    if (!patches.empty()) {
        std::sort(patches.begin(), patches.end(),
                  [](const Patch& a, const Patch& b) { return a.at < b.at; });
        std::string fixed;
        fixed.reserve(html.size() + patches.size() * 8);
        size_t done = 0;
        for (const Patch& p : patches) {
            if (p.at < done) continue;  // the same attribute, met again in a copied element
            fixed.append(html, done, p.at - done);
            fixed += p.text;
            done = p.at + p.length;
        }
        fixed.append(html, done, std::string::npos);
        html = std::move(fixed);
    }
    return true;
}

namespace {

void setColor(cairo_t* cr, const litehtml::web_color& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

class Container final : public litehtml::document_container {
  public:
    Container() { context_ = pango_font_map_create_context(pango_cairo_font_map_get_default()); }
    ~Container() {
        for (Font* f : fonts_) {
            pango_font_description_free(f->desc);
            delete f;
        }
        clearPictures();
        g_object_unref(context_);
    }

    int width = 0, height = 0;                ///< the viewport, page pixels
    std::string clicked;                      ///< href of the last link clicked ("" when none)
    std::vector<std::string> wanted;          ///< pictures the page asked for, in order
    std::map<std::string, Picture> pictures;  ///< decoded pictures by source as written
    long picturePixels = 0;                   ///< pixels of all decoded pictures

    void clearPictures() {
        for (auto& [src, pic] : pictures) cairo_surface_destroy(pic.surface);
        pictures.clear();
        wanted.clear();
        picturePixels = 0;
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        auto* f = new Font;
        f->desc = pango_font_description_new();
        // The first family of a CSS list, without quotes, is the face asked for.
        std::string family = faceName ? faceName : "";
        auto comma = family.find(',');
        if (comma != std::string::npos) family.erase(comma);
        family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
        family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
        while (!family.empty() && std::isspace(static_cast<unsigned char>(family.front())))
            family.erase(family.begin());
        while (!family.empty() && std::isspace(static_cast<unsigned char>(family.back())))
            family.pop_back();
        if (family.empty()) family = HtmlView::kDefaultFont;
        pango_font_description_set_family(f->desc, family.c_str());
        pango_font_description_set_absolute_size(f->desc,
                                                 std::clamp(size, 1, kMaxFontPx) * PANGO_SCALE);
        pango_font_description_set_weight(f->desc,
                                          static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
        pango_font_description_set_style(
            f->desc, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        f->underline = decoration & litehtml::font_decoration_underline;
        f->strike = decoration & litehtml::font_decoration_linethrough;
        f->overline = decoration & litehtml::font_decoration_overline;

        PangoFontMetrics* m = pango_context_get_metrics(context_, f->desc, nullptr);
        f->ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
        f->descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
        pango_font_metrics_unref(m);
        if (fm) {
            fm->ascent = f->ascent;
            fm->descent = f->descent;
            fm->height = f->ascent + f->descent;
            fm->x_height = std::max(1, inkHeight(f, "x"));
            fm->draw_spaces = f->underline || f->strike || f->overline;
        }
        fonts_.push_back(f);
        return reinterpret_cast<litehtml::uint_ptr>(f);
    }

    void delete_font(litehtml::uint_ptr hFont) override {
        auto* f = reinterpret_cast<Font*>(hFont);
        auto it = std::find(fonts_.begin(), fonts_.end(), f);
        if (it == fonts_.end()) return;
        fonts_.erase(it);
        pango_font_description_free(f->desc);
        delete f;
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        auto* f = reinterpret_cast<Font*>(hFont);
        if (!f || !text) return 0;
        PangoLayout* layout = makeLayout(context_, f, text);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        return w;
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        auto* cr = reinterpret_cast<cairo_t*>(hdc);
        auto* f = reinterpret_cast<Font*>(hFont);
        if (!cr || !f || !text) return;
        cairo_save(cr);
        applyClip(cr);
        setColor(cr, color);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, f->desc);
        pango_layout_set_text(layout, text, -1);
        // litehtml places the baseline `descent` above the box's bottom.
        const double baseline = pos.bottom() - f->descent;
        const double top = baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE);
        cairo_move_to(cr, pos.x, top);
        pango_cairo_show_layout(cr, layout);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        const double thick = std::max(1.0, f->ascent / 14.0);
        auto line = [&](double y) {
            cairo_rectangle(cr, pos.x, std::round(y), w, thick);
            cairo_fill(cr);
        };
        if (f->underline) line(baseline + thick);
        if (f->strike) line(baseline - f->ascent * 0.3);
        if (f->overline) line(baseline - f->ascent);
        cairo_restore(cr);
    }

    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override {
        return HtmlView::kDefaultFont;
    }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        auto* cr = reinterpret_cast<cairo_t*>(hdc);
        if (!cr || marker.pos.width <= 0 || marker.pos.height <= 0) return;
        if (marker.marker_type != litehtml::list_style_type_disc &&
            marker.marker_type != litehtml::list_style_type_circle &&
            marker.marker_type != litehtml::list_style_type_square)
            return;  // numbered markers are left out
        cairo_save(cr);
        applyClip(cr);
        setColor(cr, marker.color);
        const auto& p = marker.pos;
        if (marker.marker_type == litehtml::list_style_type_square) {
            cairo_rectangle(cr, p.x, p.y, p.width, p.height);
            cairo_fill(cr);
        } else {
            cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0,
                      std::min(p.width, p.height) / 2.0, 0, 2 * M_PI);
            if (marker.marker_type == litehtml::list_style_type_disc) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
    }

    // Pictures are fetched by the page's owner (wantedPictures); until one arrives it takes
    // the size the page states, or none.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override {
        if (!src || !*src) return;
        if (std::find(wanted.begin(), wanted.end(), src) != wanted.end()) return;
        if (wanted.size() < static_cast<size_t>(HtmlView::kMaxPictures)) wanted.emplace_back(src);
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*,
                        litehtml::size& sz) override {
        sz.width = sz.height = 0;
        auto it = src ? pictures.find(src) : pictures.end();
        if (it == pictures.end()) return;
        sz.width = it->second.width;
        sz.height = it->second.height;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        auto* cr = reinterpret_cast<cairo_t*>(hdc);
        if (!cr) return;
        if (bg.color.alpha != 0) {
            cairo_save(cr);
            applyClip(cr);
            roundedRect(cr, bg.clip_box, bg.border_radius);
            setColor(cr, bg.color);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        auto it = bg.image.empty() ? pictures.end() : pictures.find(bg.image);
        if (it == pictures.end() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        const Picture& pic = it->second;
        cairo_save(cr);
        applyClip(cr);
        roundedRect(cr, bg.clip_box, bg.border_radius);
        cairo_clip(cr);
        // The picture is scaled to image_size with its top-left at the stated position, and
        // repeated along the axes the page asks for.
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pic.surface);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, double(pic.width) / bg.image_size.width,
                                double(pic.height) / bg.image_size.height);
        cairo_matrix_translate(&m, -bg.position_x, -bg.position_y);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        const auto& c = bg.clip_box;
        const int iw = bg.image_size.width, ih = bg.image_size.height;
        switch (bg.repeat) {
            case litehtml::background_repeat_repeat:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                cairo_rectangle(cr, c.x, c.y, c.width, c.height);
                break;
            case litehtml::background_repeat_repeat_x:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                cairo_rectangle(cr, c.x, bg.position_y, c.width, ih);
                break;
            case litehtml::background_repeat_repeat_y:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                cairo_rectangle(cr, bg.position_x, c.y, iw, c.height);
                break;
            default:
                cairo_rectangle(cr, bg.position_x, bg.position_y, iw, ih);
                break;
        }
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                      const litehtml::position& p, bool) override {
        auto* cr = reinterpret_cast<cairo_t*>(hdc);
        if (!cr) return;
        auto shown = [](const litehtml::border& side) {
            return side.width > 0 && side.style != litehtml::border_style_none &&
                   side.style != litehtml::border_style_hidden && side.color.alpha > 0;
        };
        cairo_save(cr);
        applyClip(cr);
        // Each side is a band along its edge; corners go to the horizontal sides.
        if (shown(b.top)) {
            setColor(cr, b.top.color);
            cairo_rectangle(cr, p.x, p.y, p.width, b.top.width);
            cairo_fill(cr);
        }
        if (shown(b.bottom)) {
            setColor(cr, b.bottom.color);
            cairo_rectangle(cr, p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width);
            cairo_fill(cr);
        }
        if (shown(b.left)) {
            setColor(cr, b.left.color);
            cairo_rectangle(cr, p.x, p.y, b.left.width, p.height);
            cairo_fill(cr);
        }
        if (shown(b.right)) {
            setColor(cr, b.right.color);
            cairo_rectangle(cr, p.right() - b.right.width, p.y, b.right.width, p.height);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        clicked = url ? url : "";
    }
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        // ASCII only: other scripts have no case the page could ask for here.
        bool start = true;
        for (char& c : text) {
            auto u = static_cast<unsigned char>(c);
            if (tt == litehtml::text_transform_uppercase ||
                (tt == litehtml::text_transform_capitalize && start))
                c = static_cast<char>(std::toupper(u));
            else if (tt == litehtml::text_transform_lowercase)
                c = static_cast<char>(std::tolower(u));
            start = std::isspace(u);
        }
    }
    // Remote style sheets are not fetched.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}

    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                  bool) override {
        clips_.push_back(pos);
    }
    void del_clip() override {
        if (!clips_.empty()) clips_.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, width, height);
    }
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        return nullptr;  // litehtml's own elements
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = width;
        media.height = media.device_height = height;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

  private:
    PangoContext* context_ = nullptr;  ///< for measuring, apart from any drawing
    std::vector<Font*> fonts_;         ///< every font handed out and not yet deleted
    std::vector<litehtml::position> clips_;

    static PangoLayout* makeLayout(PangoContext* ctx, const Font* f, const char* text) {
        PangoLayout* layout = pango_layout_new(ctx);
        pango_layout_set_font_description(layout, f->desc);
        pango_layout_set_text(layout, text, -1);
        return layout;
    }

    int inkHeight(const Font* f, const char* text) {
        PangoLayout* layout = makeLayout(context_, f, text);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        g_object_unref(layout);
        return ink.height;
    }

    void applyClip(cairo_t* cr) const {
        for (const auto& c : clips_) {
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            cairo_clip(cr);
        }
    }

    static void roundedRect(cairo_t* cr, const litehtml::position& p,
                            const litehtml::border_radiuses& r) {
        if (r.top_left_x <= 0 && r.top_right_x <= 0 && r.bottom_right_x <= 0 &&
            r.bottom_left_x <= 0) {
            cairo_rectangle(cr, p.x, p.y, p.width, p.height);
            return;
        }
        const double half = std::min(p.width, p.height) / 2.0;
        auto rad = [half](int v) { return std::clamp(double(v), 0.0, half); };
        const double tl = rad(r.top_left_x), tr = rad(r.top_right_x), br = rad(r.bottom_right_x),
                     bl = rad(r.bottom_left_x);
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.right() - tr, p.y + tr, tr, -M_PI / 2, 0);
        cairo_arc(cr, p.right() - br, p.bottom() - br, br, 0, M_PI / 2);
        cairo_arc(cr, p.x + bl, p.bottom() - bl, bl, M_PI / 2, M_PI);
        cairo_arc(cr, p.x + tl, p.y + tl, tl, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }
};

}  // namespace

struct HtmlView::Impl {
    // Dropped in reverse order: the page first (its fonts go back to the container), then
    // the container, then the style context the page was styled with.
    litehtml::context context;
    Container container;
    litehtml::document::ptr doc;
    int scroll = 0;  ///< pixels of the page above the visible part

    Impl() { context.load_master_stylesheet(kBaseStyle); }

    int maxScroll() const { return std::max(0, (doc ? doc->height() : 0) - container.height); }

    void layout() {
        if (doc && container.width > 0) doc->render(container.width);
    }
};

HtmlView::HtmlView() : impl_(std::make_unique<Impl>()) {}

HtmlView::~HtmlView() {
    // The page hands its fonts back to the container as it goes.
    impl_->doc.reset();
}

bool HtmlView::setPage(const std::string& html) {
    impl_->doc.reset();
    impl_->container.clearPictures();
    impl_->scroll = 0;
    std::string bounded = html;
    if (!boundPage(bounded)) return false;
    auto doc =
        litehtml::document::createFromUTF8(bounded.c_str(), &impl_->container, &impl_->context);
    // Styles decide what is a table, so nested tables are only known once the page is styled.
    if (!doc || layoutWork(doc->root(), kMaxLayoutWork) > kMaxLayoutWork) return false;
    impl_->doc = std::move(doc);
    impl_->layout();
    return true;
}

void HtmlView::setSize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == impl_->container.width && h == impl_->container.height) return;
    const bool relayout = w != impl_->container.width;
    impl_->container.width = w;
    impl_->container.height = h;
    if (relayout) impl_->layout();
    impl_->scroll = std::min(impl_->scroll, impl_->maxScroll());
}

const std::vector<std::string>& HtmlView::wantedPictures() const { return impl_->container.wanted; }

bool HtmlView::wantsPicture(const std::string& src) const {
    const auto& c = impl_->container;
    return std::find(c.wanted.begin(), c.wanted.end(), src) != c.wanted.end() &&
           !c.pictures.count(src);
}

long HtmlView::pictureBudget() const {
    return std::min(kMaxPicturePixels, kMaxPagePixels - impl_->container.picturePixels);
}

bool HtmlView::setPicture(const std::string& src, const std::string& bytes) {
    if (!wantsPicture(src)) return false;
    return setPicture(src, PictureDecoder::decode(bytes, pictureBudget()));
}

bool HtmlView::setPicture(const std::string& src, const RasterImage& picture) {
    if (!wantsPicture(src) || picture.empty() ||
        long(picture.width) * picture.height > pictureBudget() ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        return false;
    Picture pic = toPicture(picture);
    if (!pic.surface) return false;
    auto& c = impl_->container;
    c.picturePixels += long(pic.width) * pic.height;
    c.pictures[src] = pic;
    impl_->layout();
    impl_->scroll = std::min(impl_->scroll, impl_->maxScroll());
    return true;
}

int HtmlView::scroll() const { return impl_->scroll; }

bool HtmlView::setScroll(int y) {
    const int s = std::clamp(y, 0, impl_->maxScroll());
    if (s == impl_->scroll) return false;
    impl_->scroll = s;
    return true;
}

int HtmlView::width() const { return impl_->container.width; }
int HtmlView::height() const { return impl_->container.height; }
int HtmlView::contentHeight() const { return impl_->doc ? impl_->doc->height() : 0; }

RasterImage HtmlView::draw() const {
    RasterImage img;
    const int w = std::min(width(), Rasterizer::kMaxSide);
    const int h = std::min(height(), Rasterizer::kMaxSide);
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, 0xffffffffu);  // white ground
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    if (impl_->doc) {
        litehtml::position clip(0, 0, w, h);
        impl_->doc->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -impl_->scroll, &clip);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return img;
}

bool HtmlView::click(int x, int y) {
    if (!impl_->doc) return false;
    litehtml::position::vector redraw;
    impl_->container.clicked.clear();
    const int py = y + impl_->scroll;  // the page's own coordinates
    impl_->doc->on_mouse_over(x, py, x, y, redraw);
    impl_->doc->on_lbutton_down(x, py, x, y, redraw);
    impl_->doc->on_lbutton_up(x, py, x, y, redraw);
    std::string href;
    href.swap(impl_->container.clicked);
    if (href.empty()) return false;
    if (onLink) onLink(href);
    return true;
}

}  // namespace rt
