/*
 * Clones the symbol's text field eight times, then lets _set spread and colour the clones and
 * _wirte put one text into all nine fields. Until _set runs, the copies lie exactly on the field
 * and above it, because they are added later.
 */
#include "common/BorderText.h"

BorderText::BorderText(const std::string& symbolName) : rt::MovieClip(symbolName) {
    setClassName("BorderText");
    build();
}

void BorderText::build() {
    // With several text fields in the symbol, the last child found is used.
    for (const auto& c : children())
        if (auto tf = std::dynamic_pointer_cast<rt::TextField>(c)) txt = tf;
    if (!txt)
        throw BorderTextError("★ERROR:BorderText ダイナミックテキストをひとつ配置してください");
    textArr.push_back(txt);
    for (int i = 1; i <= 8; ++i) {
        auto copy = std::make_shared<rt::TextField>();
        copy->text = txt->text;
        copy->format = txt->format;
        copy->boxWidth = txt->boxWidth;
        copy->boxHeight = txt->boxHeight;
        copy->multiline = txt->multiline;
        copy->wordWrap = txt->wordWrap;
        copy->x = txt->x;
        copy->y = txt->y;
        copy->scaleX = txt->scaleX;
        copy->scaleY = txt->scaleY;
        copy->setRotation(txt->rotation());
        copy->alpha = txt->alpha;
        copy->mouseEnabled = txt->mouseEnabled;
        addChild(copy);
        textArr.push_back(copy);
    }
}

void BorderText::_set(int w, unsigned color) {
    addChild(txt);  // the field above all its copies
    // Offsets of copies 1..8: up, down, up-left, up-right, down-left, down-right, left, right.
    static const int dx[9] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
    static const int dy[9] = {0, -1, 1, -1, -1, 1, 1, 0, 0};
    for (int i = 1; i <= 8; ++i) {
        auto& c = textArr[i];
        // Shifts RGB up to make room for a full alpha byte: 0x112233 becomes 0x112233ff.
        c->format.color = (static_cast<rt::Rgba>(color & 0xffffff) << 8) | 0xff;
        c->x = txt->x + dx[i] * w;
        c->y = txt->y + dy[i] * w;
    }
}

void BorderText::_wirte(const std::string& v) {
    if (v == value) return;
    value = v;
    for (auto& f : textArr) f->text = v;
}
