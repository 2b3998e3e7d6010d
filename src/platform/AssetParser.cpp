/*
 * Turns the library's line-based text formats into Library entries, refusing bad input with an
 * AssetError that names file and line. A text is read line by line; line_ advances before the line
 * is looked at, so that fail() points at the right place, and tokenize() splits it. Symbols and
 * pictures need state: the open definition, its current layer and its current keyframe decide what
 * a line may mean. Item lines are tried as shapes first, then as placements. A definition enters
 * the library only at its 'end', so a failure leaves no half-read one there, while those finished
 * earlier stay.
 */
#include "platform/AssetParser.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace rt {

namespace {
// Accepts a token only when strtod consumes it to the end, so "12px" is no number. A quoted text
// is refused by its leading mark, even when digits follow. strtod also takes "inf" and "nan",
// which is why values still have to pass inRange().
bool isNumber(const std::string& s) {
    if (s.empty() || s[0] == '"') return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}
// Drops the mark tokenize() leaves in front of a quoted text. The caller must have seen the mark
// first, since the first character goes whatever it is.
std::string unquote(const std::string& t) { return t.substr(1); }
}  // namespace

// Callers rely on this never returning: after a failed check they go on to use the index or value
// without an else.
void AssetParser::fail(const std::string& what) const {
    throw AssetError(file_ + ":" + std::to_string(line_) + ": " + what);
}

// Tokens are never empty: a plain one has at least one character and a quoted one at least its
// mark, so callers may read t[i][0] once the index is checked. A quote opens a text only at the
// start of a token; inside a plain token it is an ordinary character. An unclosed quote clears
// `ok` but still yields the text read so far.
std::vector<std::string> AssetParser::tokenize(const std::string& line, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' opens a comment only before a blank or at the end of the line; otherwise colours
        // such as #336699 would be swallowed.
        if (c == '#' && (i + 1 >= n || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
        if (c == '"') {
            std::string s = "\"";
            ++i;
            bool closed = false;
            while (i < n) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // The escaped character is consumed here, so \" does not close the text. Both \n
                // and \r become a carriage return, and other characters stand for themselves. A
                // backslash that ends the line has nothing to escape and is kept.
                if (d == '\\' && i < n) {
                    char e = line[i++];
                    if (e == 'n' || e == 'r')
                        s += '\r';
                    else
                        s += e;
                } else {
                    s += d;
                }
            }
            if (!closed) ok = false;
            out.push_back(s);
            continue;
        }
        size_t j = i;
        while (j < n && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool AssetParser::parseColor(const std::string& tok, Rgba& out) {
    if (tok.size() != 7 && tok.size() != 9) return false;
    if (tok[0] != '#') return false;
    // strtoul would stop quietly at the first bad digit, so each one is checked beforehand.
    for (size_t i = 1; i < tok.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(tok[i]))) return false;
    unsigned long v = std::strtoul(tok.c_str() + 1, nullptr, 16);
    // Rgba keeps alpha in the low byte, and the short form gets full alpha: #336699 becomes
    // 0x336699ff, while #33669980 is taken as it is.
    out = tok.size() == 7 ? static_cast<Rgba>((v << 8) | 0xff) : static_cast<Rgba>(v);
    return true;
}

// The index is checked before the token is read, so callers can pass i++ without testing for the
// end of the line. `t` must hold at least the keyword, which the message quotes.
double AssetParser::num(const std::vector<std::string>& t, size_t i) const {
    if (i >= t.size()) fail("'" + t[0] + "' needs more values");
    if (!isNumber(t[i])) fail("'" + t[i] + "' is not a number");
    return inRange(std::strtod(t[i].c_str(), nullptr), t[i]);
}

// The comparison is negated on purpose: with NaN it is false, so `fabs(d) > kMaxMagnitude` would
// let NaN through.
double AssetParser::inRange(double d, const std::string& tok) const {
    // Checked before anything converts it: NaN and values past the limit are refused.
    if (!(std::fabs(d) <= kMaxMagnitude)) fail("'" + tok + "' is out of range");
    return d;
}

// The cast is defined for the values that reach it because num() has already limited them to a
// range an int can hold. 3.0 passes as 3, and 3.5 is refused.
int AssetParser::integer(const std::vector<std::string>& t, size_t i) const {
    double d = num(t, i);
    if (d != static_cast<int>(d)) fail("'" + t[i] + "' is not a whole number");
    return static_cast<int>(d);
}

// `i` must be at least 1, since the message names the token before the missing colour.
Rgba AssetParser::color(const std::vector<std::string>& t, size_t i) const {
    if (i >= t.size()) fail("a colour is missing after '" + t[i - 1] + "'");
    Rgba c;
    if (!parseColor(t[i], c)) fail("'" + t[i] + "' is not a colour (#RRGGBB or #RRGGBBAA)");
    return c;
}

// Returns false only for an unknown keyword, before `out` is touched, so the caller can try the
// same line as something else. A known shape with bad values fails outright. Points and sizes are
// appended to out.v, so `out` must come in fresh.
bool AssetParser::parseShapeItem(const std::vector<std::string>& t, ShapeCmd& out) const {
    const std::string& k = t[0];
    size_t i = 1;
    if (k == "rect") {
        out.kind = ShapeCmd::RECT;
        for (int j = 0; j < 4; ++j) out.v.push_back(num(t, i++));
    } else if (k == "ellipse") {
        out.kind = ShapeCmd::ELLIPSE;
        for (int j = 0; j < 4; ++j) out.v.push_back(num(t, i++));
    } else if (k == "circle") {
        out.kind = ShapeCmd::ELLIPSE;
        // Declarators are evaluated left to right, so the three i++ read the values in file order.
        // "circle 10 20 5" is stored as the ellipse 10, 20, 5, 5.
        double cx = num(t, i++), cy = num(t, i++), r = num(t, i++);
        out.v = {cx, cy, r, r};
    } else if (k == "poly" || k == "line") {
        out.kind = k == "poly" ? ShapeCmd::POLY : ShapeCmd::POLYLINE;
        // The point list ends at the first token without a comma, which is then read as an option.
        while (i < t.size() && t[i].find(',') != std::string::npos) {
            auto comma = t[i].find(',');
            std::string a = t[i].substr(0, comma), b = t[i].substr(comma + 1);
            if (!isNumber(a) || !isNumber(b)) fail("'" + t[i] + "' is not a point X,Y");
            out.v.push_back(inRange(std::strtod(a.c_str(), nullptr), t[i]));
            out.v.push_back(inRange(std::strtod(b.c_str(), nullptr), t[i]));
            ++i;
        }
        size_t need = k == "poly" ? 3 : 2;
        if (out.v.size() < need * 2)
            fail("'" + k + "' needs at least " + std::to_string(need) + " points");
    } else {
        return false;
    }
    while (i < t.size()) {
        const std::string& o = t[i++];
        if (o == "fill") {
            out.fill.on = true;
            out.fill.color = color(t, i++);
        } else if (o == "grad") {
            out.fill.on = true;
            out.fill.gradient = true;
            out.fill.color = color(t, i++);
            out.fill.color2 = color(t, i++);
        } else if (o == "stroke") {
            out.stroke.on = true;
            out.stroke.color = color(t, i++);
            out.strokeWidth = num(t, i++);
        } else if (o == "radius") {
            out.radius = num(t, i++);
        } else {
            fail("unknown option '" + o + "' of '" + k + "'");
        }
    }
    // A shape with no paint at all is refused here, and a line with only a fill just below.
    if (!out.fill.on && !out.stroke.on) fail("'" + k + "' has neither fill nor stroke");
    if (out.kind == ShapeCmd::POLYLINE && !out.stroke.on) fail("'line' needs a stroke");
    return true;
}

// Reads a line that parseShapeItem() did not recognise; an unknown keyword is an error here. The
// file and line are stored in the placement, so the item can be traced to its source later.
Placement AssetParser::parsePlacement(const std::vector<std::string>& t) const {
    Placement p;
    p.file = file_;
    p.line = line_;
    const std::string& k = t[0];
    size_t i = 1;
    // Shares `i` with the loop that calls it: a recognised option moves `i` past its values, while
    // an unknown one returns false with `i` unmoved, so the caller can still try its own options.
    auto transformOpt = [&](const std::string& o) {
        if (o == "at") {
            p.x = num(t, i++);
            p.y = num(t, i++);
        } else if (o == "rot") {
            p.rotation = num(t, i++);
        } else if (o == "scale") {
            p.scaleX = p.scaleY = num(t, i++);
            // The second factor is optional, and looking ahead for a number tells it from the next
            // option: "scale 2 rot 90" sets both axes to 2, "scale 2 3" sets x to 2 and y to 3.
            if (i < t.size() && isNumber(t[i])) p.scaleY = num(t, i++);
        } else if (o == "alpha") {
            p.alpha = num(t, i++);
        } else if (o == "hidden") {
            p.visible = false;
        } else if (o == "noinput") {
            p.noInput = true;
        } else if (o == "as") {
            if (i >= t.size()) fail("'as' needs a name");
            p.name = t[i++];
        } else {
            return false;
        }
        return true;
    };
    if (k == "place" || k == "pic") {
        p.kind = k == "place" ? Placement::INSTANCE : Placement::PICTURE;
        if (i >= t.size()) fail("'" + k + "' needs a name");
        p.ref = t[i++];
        while (i < t.size()) {
            std::string o = t[i++];
            if (transformOpt(o)) continue;
            // Only an instance takes a start frame; on a 'pic' the same word falls through to the
            // error.
            if (o == "frame" && k == "place") {
                p.frame = integer(t, i++);
                continue;
            }
            fail("unknown option '" + o + "' of '" + k + "'");
        }
    } else if (k == "text") {
        p.kind = Placement::TEXT;
        if (i >= t.size()) fail("'text' needs a name (or -)");
        p.name = t[i] == "-" ? "" : t[i];
        ++i;
        p.x = num(t, i++);
        p.y = num(t, i++);
        p.boxWidth = num(t, i++);
        p.boxHeight = num(t, i++);
        while (i < t.size()) {
            std::string o = t[i++];
            // A quoted token is the text itself and may stand anywhere among the options; a second
            // one replaces the first.
            if (o[0] == '"') {
                p.text = unquote(o);
            } else if (o == "size") {
                p.format.size = num(t, i++);
            } else if (o == "color") {
                p.format.color = color(t, i++);
            } else if (o == "bold") {
                p.format.bold = true;
            } else if (o == "align") {
                if (i >= t.size()) fail("'align' needs left, center or right");
                std::string a = t[i++];
                if (a == "left")
                    p.format.align = TextFormat::LEFT;
                else if (a == "center")
                    p.format.align = TextFormat::CENTER;
                else if (a == "right")
                    p.format.align = TextFormat::RIGHT;
                else
                    fail("'align' needs left, center or right, not '" + a + "'");
            } else if (o == "font") {
                if (i >= t.size() || t[i][0] != '"') fail("'font' needs a quoted family name");
                p.format.font = unquote(t[i++]);
            } else if (o == "outline") {
                p.format.outlineColor = color(t, i++);
                p.format.outlineWidth = num(t, i++);
            } else if (o == "leading") {
                p.format.leading = num(t, i++);
            } else if (o == "ref") {
                if (i >= t.size()) fail("'ref' needs a text name");
                p.ref = t[i++];
            } else if (o == "rot") {
                p.rotation = num(t, i++);
            } else if (o == "alpha") {
                p.alpha = num(t, i++);
            } else if (o == "hidden") {
                p.visible = false;
            } else if (o == "noinput") {
                p.noInput = true;
            } else {
                fail("unknown option '" + o + "' of 'text'");
            }
        }
    } else {
        fail("unknown item '" + k + "'");
    }
    return p;
}

// At most one of `sym` and `pic` is set at a time. `layer` and `key` point into the open symbol's
// vectors, so they are set anew after each push_back that could move the elements, and cleared
// when their parent changes.
void AssetParser::parseSymbols(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    std::unique_ptr<Symbol> sym;
    std::shared_ptr<BitmapData> pic;
    std::shared_ptr<ShapeData> picShape;
    Layer* layer = nullptr;
    Keyframe* key = nullptr;
    std::shared_ptr<ShapeData> run;  // shape items being gathered into one drawing
    int symLine = 0;
    auto endRun = [&]() { run.reset(); };
    line_ = 0;
    while (std::getline(in, raw)) {
        ++line_;
        bool ok;
        auto t = tokenize(raw, ok);
        if (!ok) fail("a quoted text is not closed");
        if (t.empty()) continue;
        const std::string& k = t[0];
        if (k == "symbol") {
            if (sym || pic) fail("'symbol' inside another definition (missing 'end'?)");
            if (t.size() < 2) fail("'symbol' needs a name");
            sym = std::make_unique<Symbol>();
            sym->name = t[1];
            sym->file = file_;
            sym->line = symLine = line_;
            // 0 means that no frame count was given; 'end' then works it out.
            sym->frames = 0;
            for (size_t i = 2; i < t.size(); ++i) {
                if (t[i] == "frames") {
                    sym->frames = integer(t, ++i);
                    if (sym->frames < 1) fail("a symbol needs at least one frame");
                } else {
                    fail("unknown option '" + t[i] + "' of 'symbol'");
                }
            }
            // Looked up in the shared library, so a name defined by an earlier parse into it is
            // refused too.
            if (lib_.symbols_.count(sym->name)) fail("symbol '" + sym->name + "' defined twice");
            layer = nullptr;
            key = nullptr;
            endRun();
        } else if (k == "picture") {
            if (sym || pic) fail("'picture' inside another definition (missing 'end'?)");
            if (t.size() != 4) fail("'picture' needs a name, a width and a height");
            pic = std::make_shared<BitmapData>();
            pic->name = t[1];
            pic->width = integer(t, 2);
            pic->height = integer(t, 3);
            if (pic->width < 1 || pic->height < 1) fail("a picture needs a positive size");
            if (lib_.pictures_.count(pic->name)) fail("picture '" + pic->name + "' defined twice");
            picShape = std::make_shared<ShapeData>();
            picShape->id = ShapeData::nextId();
        } else if (k == "end") {
            if (sym) {
                // Starts at 1 so that an empty symbol still has a frame. Keyframes are kept in
                // rising order, so the last one of a layer is its highest. With keys at 1 and 12
                // and an action at 20, a symbol without a stated count gets 20 frames; one that
                // states 15 is refused.
                int last = 1;
                for (auto& l : sym->layers)
                    if (!l.keys.empty()) last = std::max(last, l.keys.back().start);
                for (auto& [f, a] : sym->actions) last = std::max(last, f);
                if (sym->frames == 0) sym->frames = last;
                if (last > sym->frames)
                    throw AssetError(file_ + ":" + std::to_string(symLine) + ": symbol '" +
                                     sym->name + "' uses frame " + std::to_string(last) +
                                     " but has " + std::to_string(sym->frames) + " frames");
                lib_.symbols_[sym->name] = std::move(sym);
                sym.reset();
            } else if (pic) {
                pic->drawing = picShape;
                lib_.pictures_[pic->name] = pic;
                pic.reset();
                picShape.reset();
            } else {
                fail("'end' without a definition");
            }
        } else if (pic) {
            // Picture items need no layer or key; their commands go straight into one drawing,
            // attached to the picture at 'end'.
            ShapeCmd cmd;
            if (!parseShapeItem(t, cmd)) fail("a picture holds shape items only, not '" + k + "'");
            picShape->cmds.push_back(std::move(cmd));
        } else if (!sym) {
            fail("'" + k + "' outside a symbol or picture");
        } else if (k == "layer") {
            sym->layers.push_back({});
            layer = &sym->layers.back();
            layer->name = t.size() > 1 ? t[1] : "";
            // The old key belongs to another layer, so items are refused until this layer has a
            // key of its own.
            key = nullptr;
            endRun();
        } else if (k == "key") {
            if (!layer) fail("'key' before any 'layer'");
            int f = integer(t, 1);
            if (f < 1) fail("frames count from 1");
            // Strictly rising: after a key at 5, another at 5 is refused and 6 is accepted. The
            // frame count worked out at 'end' depends on this order.
            if (!layer->keys.empty() && f <= layer->keys.back().start)
                fail("keyframes of a layer must be in frame order");
            layer->keys.push_back({});
            key = &layer->keys.back();
            key->start = f;
            for (size_t i = 2; i < t.size(); ++i) {
                if (t[i] == "tween")
                    key->tween = true;
                else
                    fail("unknown option '" + t[i] + "' of 'key'");
            }
            endRun();
        } else if (k == "action") {
            int f = integer(t, 1);
            if (f < 1) fail("frames count from 1");
            if (t.size() < 3) fail("'action' needs stop, play, goto N or gotoplay N");
            FrameAction a;
            if (t[2] == "stop") {
                a.kind = FrameAction::STOP;
            } else if (t[2] == "play") {
                a.kind = FrameAction::PLAY;
            } else if (t[2] == "goto" || t[2] == "gotoplay") {
                a.kind = t[2] == "goto" ? FrameAction::GOTO_AND_STOP : FrameAction::GOTO_AND_PLAY;
                a.target = integer(t, 3);
            } else {
                fail("unknown action '" + t[2] + "'");
            }
            // Several actions on one frame are kept in file order. An action belongs to the
            // symbol, so it needs no layer and does not break a run of shapes.
            sym->actions[f].push_back(a);
        } else {
            if (!key) fail("'" + k + "' before any 'key' (items belong to a keyframe)");
            ShapeCmd cmd;
            if (parseShapeItem(t, cmd)) {
                // The first shape of a run adds the placement, and later ones only extend the
                // drawing it shares. The placement therefore carries the line of the run's first
                // shape.
                if (!run) {
                    run = std::make_shared<ShapeData>();
                    run->id = ShapeData::nextId();
                    Placement p;
                    p.kind = Placement::SHAPE;
                    p.shape = run;
                    p.file = file_;
                    p.line = line_;
                    key->items.push_back(p);
                }
                run->cmds.push_back(std::move(cmd));
            } else {
                // Closing the run keeps the stacking order: rect, circle, place, rect gives three
                // items, a shape of two commands, an instance and another shape. Without this the
                // last rect would join the drawing below the instance.
                endRun();
                key->items.push_back(parsePlacement(t));
            }
        }
    }
    if (sym || pic) fail("definition not closed with 'end'");
}

// Collects the body lines of each sound unparsed; only 'sound' and 'end' are interpreted here.
// `cur` is either null or points at `def`, and so tells whether a sound is open.
void AssetParser::parseSounds(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    SoundDef* cur = nullptr;
    SoundDef def;
    line_ = 0;
    while (std::getline(in, raw)) {
        ++line_;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool ok;
        // `ok` is ignored because body lines are not held to this tokenizer's quoting rules.
        auto t = tokenize(raw, ok);
        if (!t.empty() && t[0] == "sound") {
            if (cur) fail("'sound' inside another sound (missing 'end'?)");
            if (t.size() != 2) fail("'sound' needs one name");
            if (lib_.sounds_.count(t[1])) fail("sound '" + t[1] + "' defined twice");
            def = SoundDef{};
            def.name = t[1];
            def.file = file_;
            def.line = line_;
            cur = &def;
        } else if (!t.empty() && t[0] == "end" && t.size() == 1) {
            if (!cur) fail("'end' without a sound");
            lib_.sounds_[def.name] = def;
            cur = nullptr;
        } else if (cur) {
            cur->lines.push_back(raw);
        } else if (!t.empty()) {
            fail("'" + t[0] + "' outside a sound");
        }
    }
    if (cur) fail("sound not closed with 'end'");
}

// Stores each pair as text, a repeated key replacing the earlier value. The frame rate is also
// kept as a number, above 0 and up to 240 inclusive; it must be written without quotes, since
// num() refuses a quoted token.
void AssetParser::parseDescriptor(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    line_ = 0;
    while (std::getline(in, raw)) {
        ++line_;
        bool ok;
        auto t = tokenize(raw, ok);
        if (t.empty()) continue;
        if (t.size() != 2) fail("descriptor lines are 'key value'");
        std::string v = t[1][0] == '"' ? unquote(t[1]) : t[1];
        lib_.descriptor[t[0]] = v;
        if (t[0] == "frameRate") {
            double fps = num(t, 1);
            if (fps <= 0 || fps > 240) fail("frameRate must be between 0 and 240");
            lib_.frameRate = fps;
        }
    }
}

}  // namespace rt
